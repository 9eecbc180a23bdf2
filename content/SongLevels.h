#pragma once
// The gain that brings each song to the common loudness (kSongLoudnessLufs, measured as EBU R128
// integrated loudness). The levels are measured from the rendered songs and kept in
// SongLevels.inc; `content_check --levels content/SongLevels.inc` measures them again and
// rewrites the file whenever the composer or the synthesiser changes how loud a song comes out.
constexpr double kSongLoudnessLufs = -14.0;

// Linear master gain of song `number` (0 is the tutorial); 1 for a number the table does not know.
float SongLevel(int number);
// The same in hundredths of a dB, as stored.
int SongLevelCentiDb(int number);
