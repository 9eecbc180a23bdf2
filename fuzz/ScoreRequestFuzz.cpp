// The score server's request handling on any body: the first byte picks the path (the five
// the game posts to, or an unknown one), the rest is the body. Every answer is compact JSON
// whose "result" is a string, with status 200, 400, 404 or 413, and a board answer lists at
// most the places asked for. The store is a real SQLite file in a temporary folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "server/GiftTable.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"

namespace {

ScoreService& Service() {
  static ScoreService* service = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("sb-fuzz-score-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::map<std::string, GiftTable> gifts;
    gifts.emplace("gift1", GiftTable::Parse("AbCd1234,0123456789abcdef,1\nZz99Yy88,fedcba9876543210,3\n"));
    ServiceLimits limits;
    limits.ratePerSecond = 0;
    auto* s = new ScoreService(std::make_unique<SqliteScoreStore>((dir / "scores.sqlite").string()), std::move(gifts),
                               limits, nullptr);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(
          std::filesystem::temp_directory_path() / ("sb-fuzz-score-" + std::to_string(::getpid())), ec);
    });
    return s;
  }();
  return *service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const paths[] = {"/uploadscore", "/getTop", "/myscore", "/checkGift", "/getGift", "/admin"};
  if (size == 0) return 0;
  const std::string path = paths[data[0] % 6];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const ServiceReply reply = Service().Handle(path, body, "127.0.0.1");
  if (reply.status != 200 && reply.status != 400 && reply.status != 404 && reply.status != 413) std::abort();
  nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
  if (!answer.is_object() || !answer.contains("result") || !answer["result"].is_string()) std::abort();
  if (reply.status == 200 && path == "/getTop" && answer["data"].is_array()) {
    const nlohmann::json asked = nlohmann::json::parse(body, nullptr, false);
    const auto count = asked.is_object() ? asked.find("count") : asked.end();
    if (count == asked.end() || !count->is_number() || double(answer["data"].size()) > count->get<double>())
      std::abort();
  }
  return 0;
}
