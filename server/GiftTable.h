#pragma once
// A deployment's gift table: one line per public code, "public,private,group[,limit]",
// line-feed separated; blank lines are skipped (there are no comment lines). `limit` is how
// many devices may claim the code (absent or 0: the server's default). The game's client reads the
// same file (its first two fields), so both sides hash the same private code. Group 1 pays
// 5000 coins, 2 pays 3000, 3 pays 1000.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct GiftCode {
  std::string privateCode;
  int group = 0;
  int64_t limit = 0;
};

class GiftTable {
 public:
  // Parses the text; a line with fewer than two fields, an empty code or a limit that is not a
  // whole number is skipped and counted in `skipped`.
  static GiftTable Parse(const std::string& text, int* skipped = nullptr);
  // Reads a file; nothing when it cannot be read.
  static std::optional<GiftTable> Load(const std::string& path, int* skipped = nullptr);

  const GiftCode* Find(const std::string& publicCode) const;
  size_t size() const { return codes_.size(); }

 private:
  std::map<std::string, GiftCode> codes_;
};
