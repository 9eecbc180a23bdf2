#pragma once
// Small helpers of the platform tests: a temporary directory and log searches by part of a line.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sb-platform-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// How many kept log lines of `level` contain `part`.
inline int LogLinesWith(const std::string& part, LogLevel level = LogLevel::Error) {
  int n = 0;
  for (const LogLine& line : Log::Lines())
    if (line.level == level && line.text.find(part) != std::string::npos) ++n;
  return n;
}
