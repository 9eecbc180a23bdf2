#pragma once
// The producer behind a clip whose frames are made while it plays (a song synthesised at run
// time). The clip reads the producer's samples in place and asks it, instead of its own
// counters, which frames are ready; the mixer tells it where it plays, so the producer can
// keep a steady lead over the listener instead of making everything at once.
#include <cstdint>

class ClipFeed {
 public:
  virtual ~ClipFeed() = default;
  // Frames ready from `frame` on without a gap (0 when `frame` is not ready). Any thread;
  // lock-free, allocation-free (the audio callback calls it).
  virtual int64_t ReadyFrom(int64_t frame) const = 0;
  // The mixer plays the clip at `frame` (audio thread, once per buffer; lock-free).
  virtual void PlayingAt(int64_t frame) = 0;
  // The frames from `frame` on are wanted next (a seek, a rewind, a new start). Main thread.
  virtual void Want(int64_t frame) = 0;
};
