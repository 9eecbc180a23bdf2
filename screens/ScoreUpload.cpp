#include "screens/ScoreUpload.h"

#include "engine/core/Log.h"

void ScoreUpload::UploadMyScore(const std::string& name, const std::string& level, int score) {
  Log::Info("score upload (no server client yet): " + name + " " + level + " " + std::to_string(score));
}
