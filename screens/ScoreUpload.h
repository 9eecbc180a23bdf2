#pragma once
// Hands a song's rank score to the score server. Until the score-server client exists the
// upload is logged and nothing is sent; the screen never waits for it.
#include <string>

class ScoreUpload {
 public:
  static void UploadMyScore(const std::string& name, const std::string& level, int score);
};
