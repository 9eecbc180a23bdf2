#pragma once
// Song covers ("Cover/aurora") decoded on a worker thread, so that neither entering the song
// list nor swiping through it waits on the disk or on PNG decoding.
//
// Get asks for a cover and returns its texture once decoded, null until then (and for good
// when the file is missing or cannot be decoded: `state` tells which). Asking again is a cheap
// look-up; the most recent requests are decoded first, so the covers a swipe is heading for
// come before the ones it has passed. A decoded cover is kept while anything holds its
// texture. Get, Clear and Peek are main-thread calls; the worker only reads files.
#include <chrono>
#include <memory>
#include <string>

class Texture;

class CoverPictures {
 public:
  enum class State { Pending, Ready, Missing };

  // The texture of the picture resource `path` (the extension may be left out), or null
  // while it is decoded or when it is missing; `state`, when given, says which.
  static std::shared_ptr<Texture> Get(const std::string& path, State* state = nullptr);
  // The texture when it is already decoded, without asking for it otherwise.
  static std::shared_ptr<Texture> Peek(const std::string& path);
  // Until every requested cover is decoded or the time-out passes; true when idle (tests, tools).
  static bool WaitIdle(std::chrono::milliseconds timeout);
  // Forgets every cover and pending request (tests; a new resource folder).
  static void Clear();
};
