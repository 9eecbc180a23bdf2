/*
 * Turns comma-separated text into rows of strings and reads single cells back by line and column.
 * A load replaces the whole table; the cell readers go through Field(), whose null answer means a
 * missing cell, and turn that into a log entry and a fallback value. The song getters build on
 * getString() and getInt() and use the song number directly as the line number. Until a load
 * succeeds, every lookup fails.
 */
#include "data/CSV.h"

#include <charconv>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

// The pieces are views into `text`, so they must not outlive it. There is one piece more than
// there are separators: "a,,b" gives "a", "" and "b", "a," gives "a" and "", and an empty text
// gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t begin = 0;
  while (true) {
    const size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(begin));
      return pieces;
    }
    pieces.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Parses a whole field as a 32-bit decimal integer with an optional sign and white space around.
const char* ParseInt(std::string_view field, int32_t& out) {
  while (!field.empty() && IsSpace(field.front())) field.remove_prefix(1);
  while (!field.empty() && IsSpace(field.back())) field.remove_suffix(1);
  if (field.empty()) return "empty field";
  if (field.front() == '+') {
    // std::from_chars takes a minus sign but no plus, so the plus is removed here. The check below
    // then refuses "+-5", which would otherwise be read as -5.
    field.remove_prefix(1);
    if (!field.empty() && field.front() == '-') return "not a decimal integer";
  }
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
  if (ec == std::errc::result_out_of_range) return "number out of the 32-bit range";
  // Parsing stops at the first character that is not a digit, so "12a" succeeds with `end` on the
  // "a"; comparing `end` with the field's end refuses it.
  if (ec != std::errc() || end != field.data() + field.size()) return "not a decimal integer";
  return nullptr;
}

}  // namespace

CSV* CSV::GetInstance() {
  World& world = World::Current();
  if (CSV* csv = world.GetService<CSV>()) return csv;
  world.SetService(std::make_shared<CSV>());
  return world.GetService<CSV>();
}

void CSV::loadFile() {
  std::optional<std::string> text = Resources::LoadText("music");
  if (!text) {
    Log::Error("CSV: the song table resource \"music\" was not found in " + Resources::Root());
    m_ArrayData.clear();
    return;
  }
  LoadFromText(*text);
}

void CSV::LoadFromText(std::string_view text) {
  m_ArrayData.clear();
  for (std::string_view line : Split(text, '\n')) {
    std::vector<std::string>& row = m_ArrayData.emplace_back();
    for (std::string_view field : Split(line, ',')) row.emplace_back(field);
  }
}

const std::string* CSV::Field(int row, int col) const {
  if (row < 0 || size_t(row) >= m_ArrayData.size()) return nullptr;
  const std::vector<std::string>& line = m_ArrayData[size_t(row)];
  if (col < 0 || size_t(col) >= line.size()) return nullptr;
  // The pointer refers into the table and is good only until the next load.
  return &line[size_t(col)];
}

std::string CSV::getString(int row, int col) const {
  if (const std::string* field = Field(row, col)) return *field;
  Log::Error("getString fail,row:" + std::to_string(row) + ",col:" + std::to_string(col));
  return {};
}

int32_t CSV::getInt(int row, int col) const {
  if (row == 0) {
    Log::Error("注意，row不要取0，0是标题");
    row = 1;
  }
  const char* failure = nullptr;
  int32_t value = 0;
  // The cases run from the widest to the narrowest, so the logged reason names the first thing
  // that is missing.
  if (m_ArrayData.empty()) {
    failure = "the song table is not loaded";
  } else if (row < 0 || size_t(row) >= m_ArrayData.size()) {
    failure = "no such line";
  } else if (const std::string* field = Field(row, col)) {
    failure = ParseInt(*field, value);
  } else {
    failure = "no such column";
  }
  if (!failure) return value;
  Log::Error("getInt fail,row:" + std::to_string(row) + ",col:" + std::to_string(col));
  Log::Error(std::string("getInt: ") + failure);
  return 0;
}

std::string CSV::GetName(int ID) const { return getString(ID, 1); }

std::string CSV::GetResourceName(int ID) const {
  const std::string name = getString(ID, 2);
  bool plain = !name.empty() && name != "." && name != "..";
  // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there and
  // count as control characters.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) plain = false;
  if (plain) return name;
  Log::Error("CSV: song " + std::to_string(ID) + " has an unusable resource name '" + name + "'");
  return {};
}

int CSV::GetSceneIndex(int ID) const {
  // Widened before subtracting, because the lowest 32-bit value minus 1 would overflow. A stored 3
  // gives 2; a failed read gives 0 and so -1.
  const int64_t index = int64_t(getInt(ID, 5)) - 1;
  return index < 0 ? -1 : int(index);
}
