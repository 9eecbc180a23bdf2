#pragma once
// What the score server answers, without the transport: one call per request, from any
// request thread at once. Every answer is compact JSON; a handled request answers 200 with
// "result" "0" (or "1" for a gift claim that does not pay) and "data" in the shapes the game
// reads:
//   /uploadscore {"uid","level","name","score","head"}  -> {"result":"0","data":null}
//   /getTop      {"level","count"}                      -> data [[name,score,head],...] or null
//   /myscore     {"uid","level"}                        -> data [name,score,place] or null
//   /checkGift   {"giftTable","publicCode"}             -> data [0] known code, [1] unknown
//   /getGift     {"uid","publicCode","giftTable"}       -> data md5(uid + private code): the
//                     same again on a retry by the device; "result" "1" once the code has paid
//                     its limit
// Bad input (malformed JSON, wrong types, values out of range, an unknown path, a body over
// the cap) answers 4xx with {"result":"1","error":"<short reason>"} and changes nothing.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/GiftTable.h"
#include "server/RateLimiter.h"
#include "server/ScoreStore.h"
#include "server/SongBounds.h"

struct ServiceReply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Signed requests: a device gets its key on its first upload or claim, in the answer's header
// kSecretHeader; later it sends kTimeHeader (milliseconds, rising) and kSignatureHeader, the
// lower-case hex HMAC-SHA256 under its key of: time, "\n", path, "\n", body. Once a device has
// signed, its unsigned requests are refused (403).
inline constexpr const char* kSecretHeader = "X-Slashbeat-Device-Secret";
inline constexpr const char* kTimeHeader = "X-Slashbeat-Time";
inline constexpr const char* kSignatureHeader = "X-Slashbeat-Signature";
// The signature of a request (also what the game computes).
std::string SignRequest(const std::string& secret, const std::string& time, const std::string& path,
                        const std::string& body);

struct ServiceLimits {
  size_t maxBodyBytes = 16 * 1024;
  size_t maxNameCodePoints = 32;
  size_t maxNameBytes = 128;
  size_t maxUidBytes = 128;
  size_t maxCodeBytes = 64;
  int64_t maxScore = 2147483647;
  int maxHead = 1000;
  int maxCount = 100;
  double ratePerSecond = 20;  // per client address; 0: no limit
  double rateBurst = 60;
  bool requireSignatures = false;  // unsigned uploads and claims only for a device's first use
  int64_t giftClaimLimit = 0;      // devices per code when its table line gives none; 0: no limit
};

struct ServiceCounters {
  std::atomic<int64_t> storageErrors{0};
  std::atomic<int64_t> rateLimited{0};
};

class ScoreService {
 public:
  using Logger = std::function<void(const std::string&)>;
  // With `bounds`, only the boards of the game's songs exist and no score above its chart's
  // maximum is taken.
  ScoreService(std::unique_ptr<ScoreStore> store, std::map<std::string, GiftTable> giftTables, ServiceLimits limits,
               Logger log, std::optional<SongBounds> bounds = std::nullopt);

  // `client` is the caller's address (for the rate limit and the log); `header` looks up a
  // request header by its lower-case name ("" when absent).
  ServiceReply Handle(const std::string& path, const std::string& body, const std::string& client,
                      const std::function<std::string(const std::string&)>& header = {});

  ScoreStore& store() { return *store_; }
  const ServiceCounters& counters() const { return counters_; }
  // Counts (and logs, at a bounded rate) a request refused over the rate limit.
  void CountRateLimited(const std::string& client);
  // Whether the storage answers a read now.
  bool Healthy();

 private:
  ServiceReply Dispatch(const std::string& path, const std::string& body,
                        const std::function<std::string(const std::string&)>& header);
  // Checks the signature of a request for `uid`; a device's first use gets its key into
  // `reply`'s headers. Throws the refusal.
  void Authenticate(const std::string& uid, const std::string& path, const std::string& body,
                    const std::function<std::string(const std::string&)>& header, ServiceReply& reply);
  // The "level" of a body, refused when it names no board.
  std::string Board(const nlohmann::json& body) const;

  std::unique_ptr<ScoreStore> store_;
  std::optional<SongBounds> bounds_;
  std::map<std::string, GiftTable> gifts_;
  ServiceLimits limits_;
  Logger log_;
  RateLimiter limiter_;
  ServiceCounters counters_;
  // 429s are logged at most once in 10 seconds, with the number refused since.
  std::mutex rateLogMutex_;
  int64_t rateLoggedAt_ = 0;
  int64_t rateRefusedSince_ = 0;
};

// An HTTP Date header value (IMF-fixdate, always in English and GMT) for a Unix time.
std::string HttpDate(long long unixSeconds);
