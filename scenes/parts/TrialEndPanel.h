#pragma once
// The end of a trial play ("tryEndUI"): the trial's progress towards unlocking the song, what
// it came to ("unlock" or "lock"), and the diamonds it earned ("tryCoin"), handed to the flow.
class GameCenter;
class GameObject;

// Built on; the caller switches it off.
GameObject* BuildTrialEndPanel(GameObject* ui, GameCenter* center);
