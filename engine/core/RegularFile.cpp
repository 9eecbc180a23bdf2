/*
 * Opens and reads files without letting a FIFO or a device stall the caller. Open checks the type
 * on the descriptor it already holds, so the file checked is the file used; Read builds on Open
 * and adds a byte limit, while AbsentOrRegular looks only at the path.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

int RegularFile::Open(const std::string& path, int flags, std::string* why, unsigned mode) {
  // O_NONBLOCK: opening a FIFO without a writer (or a reader) returns at once instead of
  // waiting for one; O_NOCTTY: a terminal never becomes the process's.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    if (why) *why = errno == ENXIO ? kNotRegular : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = kNotRegular;
    ::close(fd);
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> RegularFile::Read(const std::string& path, size_t maxBytes, std::string* why) {
  const int fd = Open(path, O_RDONLY, why);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(std::min<size_t>(size_t(st.st_size), maxBytes));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (why) *why = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    // The limit counts bytes really read, since the file may grow after fstat. With maxBytes 4096,
    // a file of 4096 bytes passes and one of 4097 is refused.
    if (text.size() + size_t(n) > maxBytes) {
      if (why) *why = "larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return std::nullopt;
    }
    text.append(buf, size_t(n));
  }
  ::close(fd);
  return text;
}

bool RegularFile::AbsentOrRegular(const std::string& path) {
  struct stat st {};
  // stat follows links, so a dangling link gives ENOENT and counts as absent; other errors answer
  // false.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}
