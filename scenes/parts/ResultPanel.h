#pragma once
// The result panel at the end of the result chain: under `chain` the top bar ("Top": stars and
// diamonds, shown with the player's totals), the panel ("JieSuan", with its UIJeiSuan: the
// song, its cover and tier, stars, grade, percentage, score and best, the grade counts, the
// hit errors, how much of the song was played, the diamonds won and the buttons to collect
// them), the buttons after it ("returnBTN": MENU and REPLAY) and the song's rank board.
class GameObject;
class RhythmGameController;

// Returns "JieSuan"; everything is built on, the chain switches it off.
GameObject* BuildResultPanel(GameObject* chain, RhythmGameController* controller);
