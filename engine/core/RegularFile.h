#pragma once
// Opening the game's own files (its resources and its data folder) so that no thread ever
// waits on a file without bound: a FIFO, a device or a folder put where a file is expected is
// refused instead of opened for good. The path is opened non-blocking, checked to be a regular
// file, and only then switched back to ordinary blocking reads and writes (which a regular
// file answers at once). Any thread.
#include <cstddef>
#include <optional>
#include <string>

class RegularFile {
 public:
  // The descriptor (close-on-exec) of the regular file at `path` opened with the open(2)
  // `flags` (O_CREAT makes it with `mode`); -1 otherwise, and `why` says why ("not a regular
  // file", or the system's reason).
  static int Open(const std::string& path, int flags, std::string* why = nullptr, unsigned mode = 0644);
  // The whole file when it is a regular file of at most `maxBytes`; nullopt otherwise (and why).
  static std::optional<std::string> Read(const std::string& path, size_t maxBytes = kDefaultMaxBytes,
                                         std::string* why = nullptr);
  // Whether nothing is at `path`, or a regular file is (a symbolic link counts as what it
  // points to). What a store that opens the file through another library checks first.
  static bool AbsentOrRegular(const std::string& path);

  static constexpr size_t kDefaultMaxBytes = size_t(256) << 20;
  static constexpr const char* kNotRegular = "not a regular file";
};
