#pragma once
// The song list's item template ("Item", with its MusicItem and MedalControl): the frame, the
// cover, the spinning disc with the song's number, the lock with what opens it (stars, a trial's
// progress, diamonds) and the medal badges. Made switched off.
class GameObject;

GameObject* BuildSongListItem(GameObject* parent);
