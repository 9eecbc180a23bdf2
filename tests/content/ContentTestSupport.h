/*
 * Takes a test from the resource folder's path to a file's raw bytes to its separated pieces.
 */
#pragma once
// Helpers shared by the content tests: the generated resource folder and file reading.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// An SB_RES_DIR that is set but empty counts as unset.
inline std::filesystem::path ResDir() {
  const char* dir = std::getenv("SB_RES_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(SB_RES_DIR_DEFAULT);
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Empty pieces are kept: "a,,b" gives three, and an empty string gives one.
inline std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}
