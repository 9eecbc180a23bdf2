/*
 * Stores a finished song as header, checksum table and samples, and reads it back one chunk at a
 * time. Write computes the sums and fills a temporary file that is then renamed into place. Open
 * checks header, key, table and file size in that order and keeps the table in memory. ReadChunk
 * later compares each chunk's samples with its table entry, so opening a long song doesn't read
 * its audio.
 */
#include "content/SongFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "content/SongCatalog.h"
#include "content/SongRenderer.h"

namespace {

constexpr char kMagic[8] = {'S', 'B', 'S', 'O', 'N', 'G', '1', '\n'};
constexpr int64_t kChunk = SongRenderer::kChunkFrames;

// The fixed part of a file; all numbers in the machine's byte order (little-endian on every
// device the game ships on).
struct Header {
  // The fields fill 56 bytes with no padding, so the struct is written and read as raw bytes.
  // Changing the layout changes the format on disk.
  char magic[8];
  uint32_t generator;
  uint32_t chunkFrames;
  uint64_t row;
  int64_t frames;
  int64_t chunks;
  uint64_t tableSum;   // Checksum of the chunk checksums
  uint64_t headerSum;  // Checksum of everything above
};
static_assert(sizeof(Header) == 56);

// Rounds up, so a partial last chunk counts. If a chunk were 100 frames, 250 frames would give 3
// chunks, the last holding 50 frames or 200 bytes.
int64_t ChunksOf(int64_t frames) { return (frames + kChunk - 1) / kChunk; }
int64_t ChunkBytes(int64_t chunk, int64_t frames) {
  return std::min(kChunk, frames - chunk * kChunk) * 2 * int64_t(sizeof(int16_t));
}

bool ReadAll(int fd, void* out, size_t bytes, off_t at) {
  auto* p = static_cast<char*>(out);
  while (bytes > 0) {
    // pread may return fewer bytes than asked, hence the loop. A return of 0 is the end of the
    // file and counts as failure.
    const ssize_t n = ::pread(fd, p, bytes, at);
    if (n <= 0) return false;
    p += n;
    at += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t bytes) {
  const auto* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::write(fd, p, bytes);
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

// Stops before headerSum, so the sum never covers itself.
uint64_t HeaderSum(const Header& h) { return SongFile::Checksum(&h, offsetof(Header, headerSum)); }

}  // namespace

uint64_t SongFile::Checksum(const void* data, size_t bytes) {
  // FNV-1a over 8-byte words, then a final mix: quick, and any changed byte changes it.
  const auto* p = static_cast<const unsigned char*>(data);
  // Mixing in the length makes inputs of different sizes start from different states.
  uint64_t h = 0xcbf29ce484222325ull ^ bytes;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    // Multiplication carries changes only towards higher bits; this shift brings them back down.
    h ^= h >> 29;
  }
  // The bytes left after the last full word: 20 bytes make two words and four single steps.
  for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

uint64_t SongFile::RowFingerprint(const SongInfo& info) {
  // The tabs keep neighbouring fields apart. Adding, dropping or reordering a field changes the
  // fingerprints and makes stored songs stale.
  const std::string row = std::to_string(info.number) + '\t' + info.title + '\t' + info.resource + '\t' +
                          std::to_string(info.stars) + '\t' + std::to_string(info.previewSecond) + '\t' +
                          std::to_string(info.scene) + '\t' + std::to_string(info.effect) + '\t' +
                          std::to_string(info.effectSecond) + '\t' + std::to_string(info.starThreshold) + '\t' +
                          std::to_string(info.unlockType) + '\t' + std::to_string(info.seed);
  return Checksum(row.data(), row.size());
}

SongFile::Key SongFile::KeyFor(const SongInfo& info, int64_t frames) {
  return Key{static_cast<uint32_t>(kSongGeneratorVersion), RowFingerprint(info), frames};
}

std::unique_ptr<SongFile> SongFile::Open(const std::string& path, const Key& key, std::string* why) {
  // Non-blocking: a FIFO (or any file that waits on open) in the folder must not hold the
  // render worker, which the frame waits on; only a regular file is read, and anything else
  // is left where it is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (why) *why = errno == ENOENT ? "none" : errno == ENXIO ? kNotRegular : "unreadable";
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why) *why = kNotRegular;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From here the object owns the descriptor, so each early return closes it through the
  // destructor.
  auto file = std::unique_ptr<SongFile>(new SongFile());
  file->path_ = path;
  file->fd_ = fd;
  file->key_ = key;
  const auto reject = [&](const char* reason) -> std::unique_ptr<SongFile> {
    if (why) *why = reason;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return nullptr;
  };
  Header h{};
  if (!ReadAll(fd, &h, sizeof h, 0) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.headerSum != HeaderSum(h))
    return reject("corrupt");
  // Compared only after the header sum has matched, so a damaged header is reported as corrupt,
  // not stale.
  if (h.generator != key.generator || h.row != key.row || h.frames != key.frames || h.chunkFrames != kChunk)
    return reject("stale");
  // Checked before the resize, so the table's size follows from the frame count the caller
  // expects.
  if (h.chunks != ChunksOf(h.frames)) return reject("corrupt");
  file->sums_.resize(static_cast<size_t>(h.chunks));
  const size_t tableBytes = file->sums_.size() * sizeof(uint64_t);
  if (!ReadAll(fd, file->sums_.data(), tableBytes, sizeof h) || Checksum(file->sums_.data(), tableBytes) != h.tableSum)
    return reject("corrupt");
  file->payload_ = static_cast<int64_t>(sizeof h + tableBytes);
  // The size must match exactly, at 4 bytes per stereo frame, which catches a file cut short
  // without reading its samples.
  if (::fstat(fd, &st) != 0 || st.st_size != file->payload_ + h.frames * 4) return reject("corrupt");
  if (why) *why = "ok";
  return file;
}

SongFile::~SongFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool SongFile::ReadChunk(int64_t chunk, int16_t* out) {
  if (chunk < 0 || chunk >= static_cast<int64_t>(sums_.size())) return false;
  const int64_t bytes = ChunkBytes(chunk, key_.frames);
  // Only the last chunk can be short, so each chunk starts at a multiple of the full chunk size.
  const bool ok = ReadAll(fd_, out, static_cast<size_t>(bytes), static_cast<off_t>(payload_ + chunk * kChunk * 4)) &&
                  Checksum(out, static_cast<size_t>(bytes)) == sums_[static_cast<size_t>(chunk)];
  // Deletes once only: a later bad chunk must not remove a new file written at the same path
  // since.
  if (!ok && !damaged_) {
    damaged_ = true;
    std::error_code ec;
    std::filesystem::remove(path_, ec);  // the open descriptor still reads the good chunks
  }
  return ok;
}

bool SongFile::Write(const std::string& path, const Key& key, const int16_t* samples) {
  const int64_t chunks = ChunksOf(key.frames);
  std::vector<uint64_t> sums(static_cast<size_t>(chunks));
  for (int64_t c = 0; c < chunks; ++c)
    sums[static_cast<size_t>(c)] = Checksum(samples + c * kChunk * 2, static_cast<size_t>(ChunkBytes(c, key.frames)));
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.generator = key.generator;
  h.chunkFrames = static_cast<uint32_t>(kChunk);
  h.row = key.row;
  h.frames = key.frames;
  h.chunks = chunks;
  h.tableSum = Checksum(sums.data(), sums.size() * sizeof(uint64_t));
  // Must come last, because it covers all the fields set above, tableSum included.
  h.headerSum = HeaderSum(h);

  // Sits beside the target so that the rename stays within one file system; the process id keeps
  // two processes apart.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  // O_NONBLOCK: a FIFO of that name is refused at once (ENXIO) rather than waited on.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool ok = WriteAll(fd, &h, sizeof h) && WriteAll(fd, sums.data(), sums.size() * sizeof(uint64_t)) &&
            WriteAll(fd, samples, static_cast<size_t>(key.frames) * 4);
  // close comes first in the expression so that it runs even after a failed write; its own failure
  // also counts as a write error.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}
