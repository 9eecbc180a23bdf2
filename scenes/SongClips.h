#pragma once
// Makes the game's songs playable as audio clips by name: a chart's clip name ("aurora") or
// a preview ("Music/aurora") gives a clip that fills while the song is synthesised, ready
// from its start within a few tens of milliseconds. Only the two songs asked for last stay in
// memory. Call once at start-up.
void InstallSongClips();
