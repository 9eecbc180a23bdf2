#pragma once
// An output that pulls mixed frames from the mixer. Owned by the AudioSystem.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Main thread, once per frame (the null device renders here; a real one does nothing).
  virtual void Tick() {}
  virtual const char* kind() const = 0;
};
