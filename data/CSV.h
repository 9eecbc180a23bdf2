#pragma once
// The song table: the comma-separated text resource "music", held in memory as rows of
// fields, indexed [line][column] exactly as split (line 0 is the header, line n is song n).
// No quoting and no trimming: a carriage return before a line feed stays at the end of the
// line's last field.
//
// One instance per World (a World service), made empty by GetInstance() on first use and
// filled by loadFile() when the start-up FileController starts. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSV {
 public:
  static CSV* GetInstance();

  // Loads the text resource "music" and splits it into m_ArrayData. A missing resource logs
  // an error and leaves the table empty.
  void loadFile();
  // Splits `text` into m_ArrayData: one row per line-feed-separated piece, one field per
  // comma-separated piece, empty pieces kept.
  void LoadFromText(std::string_view text);

  // The field as stored. A line or column that is not there logs
  // "getString fail,row:<row>,col:<col>" and gives "".
  std::string getString(int row, int col) const;
  // The field as a decimal 32-bit integer; white space around it is allowed. Row 0 logs
  // "注意，row不要取0，0是标题" and reads row 1. A field that is missing or not a number logs
  // "getInt fail,row:<row>,col:<col>", then the reason, and gives 0.
  int32_t getInt(int row, int col) const;
  // Column 1 of line ID: the song's name shown to the player.
  std::string GetName(int ID) const;
  // Column 2 of line ID, the song's resource name (its chart, cover and preview are found by
  // it), when it is a plain name: not empty, no path separator, not "." or "..", no control
  // character. Anything else logs "CSV: song <ID> has an unusable resource name ..." and gives "",
  // so that no file outside the resource folder is ever read for a song.
  std::string GetResourceName(int ID) const;
  // The 0-based index of the scenery of song ID (column 5 is 1-based); -1 when the number is
  // below 1 or unreadable, so no scenery is switched on.
  int GetSceneIndex(int ID) const;
  // The number of songs the game works with: always 152.
  int getMusicClount() const { return 152; }

  std::vector<std::vector<std::string>> m_ArrayData;

 private:
  const std::string* Field(int row, int col) const;
};
