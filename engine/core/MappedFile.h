#pragma once
// A whole file mapped read-only into memory. Only the pages that are read take resident
// memory, and the system may drop them again at any time (they are the file's own), so a
// large font or table costs what is used of it rather than its size. Empty when the file
// cannot be opened or is empty. Movable, not copyable; any thread.
#include <cstddef>
#include <string>

class MappedFile {
 public:
  MappedFile() = default;
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Reset();
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};
