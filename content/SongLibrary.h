#pragma once
// The songs of the catalog as playable audio, synthesised at run time. Asking for a song has one
// shared, low-priority background worker render it chunk by chunk, from the asked-for position
// and a few seconds ahead of wherever it is played (see RenderedSong); the caller plays frames
// as they become ready. The last two songs asked for stay in memory, so the play scene finds
// the song the menu previewed already partly rendered.
//
// With a disk cache folder set, a song rendered to the end is stored there (the last few songs
// only), and a stored song that matches its table row and the generator is read back chunk by
// chunk instead of synthesised; a stale or damaged one is thrown away and made again. The files
// are read and written by the worker, never by the caller.
//
// A song nobody holds any more is freed by the worker too, never by the caller's frame.
//
// Names are catalog resource names ("amberorbit", "beat"); a leading "Music/" is accepted and
// means the preview of that song. Thread-safe; meant to be called from the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/RenderedSong.h"

class SongLibrary {
 public:
  static bool HasSong(const std::string& name);
  static int SongSampleRate() { return kSongSampleRate; }
  // The song's length in frames (0 if unknown). Cheap: the catalog's figure.
  static int64_t FrameCount(const std::string& name);
  // Frame at which the song's preview starts (song table column 4 in seconds); 0 if unknown.
  static int64_t PreviewStartFrame(const std::string& name);

  // The song's audio, rendered from `firstFrame` on first. Null if the name is unknown. It
  // returns at once: the song is composed by the worker, before its first chunk is rendered.
  static std::shared_ptr<RenderedSong> StartRender(const std::string& name, int64_t firstFrame = 0);
  // StartRender from the preview start.
  static std::shared_ptr<RenderedSong> StartPreview(const std::string& name);

  // CPU time the synthesis thread has spent rendering, and the frames it has rendered, since
  // start-up (benchmarks, diagnostics). Any thread.
  static double SynthesisCpuSeconds();
  static int64_t FramesSynthesised();

  // Drops the songs kept in memory (tests, benchmarks).
  static void ClearCache();

  // Where rendered songs are stored (created if missing); empty: nowhere (the default). The
  // temporary copies that processes no longer running left there are removed.
  static void SetDiskCacheDirectory(const std::string& dir);
  // Where the cache's problems go (a file in the folder that is not a regular file, or cannot
  // be read): one line per file and run, from the render worker. Empty: nowhere.
  static void SetProblemLog(std::function<void(const std::string&)> log);
  // The file a song is stored in; empty without a cache folder or for an unknown name.
  static std::string DiskCachePath(const std::string& name);
  // How many stored songs the folder keeps (the most recently played; temporary copies being
  // written count too); about 20 MB each.
  static constexpr int kStoredSongsKept = 6;
  // Blocks until the worker is done with what it has claimed, including storing a song it has
  // just completed and freeing the songs released to it (tests, benchmarks); false on time-out.
  static bool WaitWorkerIdle(std::chrono::milliseconds timeout = std::chrono::seconds(30));
};
