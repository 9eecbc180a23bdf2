#pragma once
// Makes the game's songs playable as audio clips by name: a chart's clip name ("aurora") or
// a preview ("Music/aurora") gives a 16-bit clip read in place from the song while it is
// synthesised, ready from its start (a preview: its chorus) within a few tens of milliseconds
// and kept rendered a few seconds ahead of where it plays; a seek asks for its new position. Only the two songs asked
// for last stay in memory. Call once at start-up (it builds the song catalog).
void InstallSongClips();
