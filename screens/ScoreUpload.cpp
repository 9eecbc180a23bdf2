/*
 * Forwards to NetScore, which takes the level before the name, unlike this function.
 */
#include "screens/ScoreUpload.h"

#include "online/NetScore.h"

void ScoreUpload::UploadMyScore(const std::string& name, const std::string& level, int score,
                                std::function<void()> done) {
  NetScore::Instance()->UploadMyScore(level, name, score, std::move(done));
}
