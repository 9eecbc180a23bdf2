#pragma once
// A rendered song kept on disk, so that a song played again is read instead of synthesised.
//
// The file holds a header (the generator version, a fingerprint of the song's table row, the
// frame and chunk counts), one checksum per chunk of SongRenderer::kChunkFrames frames, and the
// 16-bit stereo samples. A file whose header does not match the song asked for (another
// generator, another row, another length) is stale; one whose header or checksum table is
// damaged is corrupt; both are deleted when opened. A damaged chunk is found when it is read.
//
// Files are written whole to a temporary name and renamed into place, so a reader never sees a
// half-written file and two processes writing the same song leave one good copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SongInfo;

class SongFile {
 public:
  // What a stored song must match to be used.
  struct Key {
    uint32_t generator = 0;  // kSongGeneratorVersion when written
    uint64_t row = 0;        // RowFingerprint of the song's table row
    int64_t frames = 0;      // the song's length
  };
  // The key of `info`'s song as the current generator makes it (`frames` long).
  static Key KeyFor(const SongInfo& info, int64_t frames);
  static uint64_t RowFingerprint(const SongInfo& info);
  // Checksum of one chunk's bytes.
  static uint64_t Checksum(const void* data, size_t bytes);

  // The stored song at `path` when it exists and matches `key`; null otherwise. A stale or
  // corrupt file is deleted (and `why` tells which, for the log: "none", "stale", "corrupt",
  // "unreadable" or kNotRegular). Never waits on the path: a FIFO, a device or a folder there
  // is left alone and reported as kNotRegular.
  static std::unique_ptr<SongFile> Open(const std::string& path, const Key& key, std::string* why = nullptr);
  static constexpr const char* kNotRegular = "not a regular file";

  // Stores `frames` stereo frames at `path` under `key`; false (and nothing left behind) on a
  // write error.
  static bool Write(const std::string& path, const Key& key, const int16_t* samples);

  ~SongFile();
  SongFile(const SongFile&) = delete;
  SongFile& operator=(const SongFile&) = delete;

  // Reads chunk `chunk` into `out` (its frames * 2 samples) and checks it; false when the chunk
  // is damaged or cannot be read (`out` then holds nothing useful). The first damaged chunk
  // deletes the file; the chunks already checked stay good. Any one thread at a time.
  bool ReadChunk(int64_t chunk, int16_t* out);
  // Whether a chunk was found damaged.
  bool Damaged() const { return damaged_; }

 private:
  SongFile() = default;
  std::string path_;
  int fd_ = -1;
  Key key_;
  std::vector<uint64_t> sums_;
  int64_t payload_ = 0;  // byte offset of the samples
  bool damaged_ = false;
};
