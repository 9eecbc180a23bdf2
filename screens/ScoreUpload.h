#pragma once
// Hands a song's rank score to the score server (NetScore of the current scene). The screen
// never waits for it: the outcome is logged by the client and otherwise forgotten.
#include <functional>
#include <string>

class ScoreUpload {
 public:
  // `done` (optional) runs on the main thread once the server has answered or the upload has
  // failed; never when the scene ended first.
  static void UploadMyScore(const std::string& name, const std::string& level, int score,
                            std::function<void()> done = {});
};
