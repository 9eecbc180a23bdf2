/*
 * Turns gift table text into a map from public code to private code, group and limit. Load reads
 * the file and hands its text to Parse, which judges each line by itself, so a bad line does not
 * spoil the rest.
 */
#include "server/GiftTable.h"

#include <sstream>

#include "engine/core/RegularFile.h"

GiftTable GiftTable::Parse(const std::string& text, int* skipped) {
  GiftTable table;
  if (skipped) *skipped = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // With CRLF line ends the carriage return would otherwise become part of the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t first = line.find(',');
    if (first == std::string::npos) {
      if (skipped) ++*skipped;
      continue;
    }
    const size_t second = line.find(',', first + 1);
    GiftCode code;
    // The line "abc,xyz,2,50" gives private code "xyz", group 2 and limit 50. Without a second
    // comma the private code runs to the end of the line and the group stays 0.
    code.privateCode = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) code.group = std::atoi(line.c_str() + second + 1);
    const size_t third = second == std::string::npos ? std::string::npos : line.find(',', second + 1);
    bool ok = first > 0 && !code.privateCode.empty();
    if (third != std::string::npos) {
      const std::string limit = line.substr(third + 1);
      // Digits only, and at most 11 of them, so stoll below can neither fail nor overflow. A third
      // comma with nothing after it rejects the line.
      ok = ok && !limit.empty() && limit.size() < 12 &&
           limit.find_first_not_of("0123456789") == std::string::npos;
      if (ok) code.limit = std::stoll(limit);
    }
    if (!ok) {
      if (skipped) ++*skipped;
      continue;
    }
    // The first line of a code wins, as on the client.
    table.codes_.emplace(line.substr(0, first), std::move(code));
  }
  return table;
}

std::optional<GiftTable> GiftTable::Load(const std::string& path, int* skipped) {
  // Never waits on a FIFO or a device given as the table.
  const std::optional<std::string> text = RegularFile::Read(path);
  if (!text) return std::nullopt;
  return Parse(*text, skipped);
}

// The result points into the table's own map and must not be used after the table is gone.
const GiftCode* GiftTable::Find(const std::string& publicCode) const {
  auto it = codes_.find(publicCode);
  return it == codes_.end() ? nullptr : &it->second;
}
