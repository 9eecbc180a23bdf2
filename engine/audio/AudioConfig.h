#pragma once
// Settings of the audio output. The device buffer is small by default so that hit sounds
// start within a few milliseconds of being asked for.
struct AudioConfig {
  int sampleRate = 48000;  // output frames per second
  int bufferFrames = 256;  // frames per device callback
  int maxVoices = 64;      // sources, one-shots and low-latency tracks playing at once
  int commandCapacity = 4096;
};

// Which output an AudioSystem drives.
enum class AudioDeviceKind {
  Sdl,   // the SDL audio device; falls back to Null when none can be opened
  Null,  // no output: renders as many frames as the world's clock advanced (tests, servers)
};
