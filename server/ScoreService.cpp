/*
 * Answers the game's API calls. Handle applies the rate and size limits and passes the body to
 * Dispatch, which parses it, checks each field, authenticates the device where something is
 * written, and calls the store. Helpers report a bad field or signature by throwing, and Handle
 * turns that into a status and JSON body, so code past a check can rely on it. Checks come before
 * Authenticate and Authenticate before the write, so a refused body changes nothing in storage.
 * Handle can run on several threads at once.
 */
#include "server/ScoreService.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/core/Md5.h"

using nlohmann::json;

namespace {

// Thrown by the field checks and answered by Handle with 400. The reason is sent to the client.
struct BadRequest {
  std::string reason;
};
// Thrown by Authenticate and answered by Handle with 403; the reason is sent to the client too.
struct Forbidden {
  std::string reason;
};

// Two lowercase digits per byte: 0xA7 becomes "a7". Signatures are compared as text, so a client
// has to send lowercase as well.
std::string Hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// 32 random bytes become 64 hex digits. SignRequest uses the secret's text as the HMAC key, so a
// client must not decode it to bytes first. The StoreError makes Handle answer 500 instead of
// issuing a weak key.
std::string RandomSecret() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw StoreError("no random bytes for a device key");
  return Hex(bytes, sizeof bytes);
}

std::string ErrorBody(const std::string& reason) { return json{{"result", "1"}, {"error", reason}}.dump(); }

// Number of code points of valid UTF-8 text (the JSON reader has already refused invalid UTF-8).
size_t CodePoints(const std::string& s) {
  // Counts the bytes that are not continuation bytes (10xxxxxx). "é" is C3 A9 and counts once.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool HasControl(const std::string& s) {
  // The bytes must be read as unsigned: as signed chars, those of non-ASCII letters would be
  // negative and pass for control characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Checks the UTF-8 itself (shortest forms, no surrogates, at most U+10FFFF).
bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    // The lead byte gives the length and the first bits; each further byte adds six. E2 82 AC
    // yields 2, then 0x82, then 0x20AC, the euro sign.
    const unsigned char c = s[i];
    int len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // is refused.
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      const unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses a value written in more bytes than it needs: C0 AF decodes to 0x2F, which fits in
    // one byte.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// Returns a reference into `body`, so it is valid only while `body` lives.
const json& Field(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end()) throw BadRequest{std::string(key) + " is missing"};
  return *it;
}

// `maxBytes` counts bytes, not characters. The length is tested before the two scans, so they
// never run over an overlong text.
std::string Text(const json& body, const char* key, size_t maxBytes, bool allowEmpty) {
  const json& v = Field(body, key);
  if (!v.is_string()) throw BadRequest{std::string(key) + " must be a string"};
  const std::string& s = v.get_ref<const std::string&>();
  if (!allowEmpty && s.empty()) throw BadRequest{std::string(key) + " is empty"};
  if (s.size() > maxBytes) throw BadRequest{std::string(key) + " is too long"};
  if (!ValidUtf8(s)) throw BadRequest{std::string(key) + " is not UTF-8"};
  if (HasControl(s)) throw BadRequest{std::string(key) + " has control characters"};
  return s;
}

int64_t Whole(const json& body, const char* key, int64_t lo, int64_t hi) {
  const json& v = Field(body, key);
  if (!v.is_number_integer()) throw BadRequest{std::string(key) + " must be a whole number"};
  // The reader stores non-negative integers as unsigned, so they are compared as unsigned:
  // 18446744073709551615 read as int64_t would become -1. `hi` must not be negative, or its
  // conversion to unsigned would let nearly anything pass. 3.0 has already been refused, since it
  // is read as a floating-point number.
  const bool outside = v.is_number_unsigned()
                           ? (v.get<uint64_t>() > uint64_t(hi) || (lo > 0 && v.get<uint64_t>() < uint64_t(lo)))
                           : (v.get<int64_t>() < lo || v.get<int64_t>() > hi);
  if (outside) throw BadRequest{std::string(key) + " is out of range"};
  return v.get<int64_t>();
}

// "level" followed by a song number of 1 to 6 digits, written as the game writes it (no
// leading zero); `song` is the number.
std::string Level(const json& body, int& song) {
  // 11 bytes are "level" plus six digits, so the number is at most 999999 and atoi cannot
  // overflow.
  std::string level = Text(body, "level", 11, false);
  // Refusing a leading zero gives each song a single spelling, hence a single board: "level7"
  // passes, "level07" and "level0" do not.
  bool ok = level.size() > 5 && level.compare(0, 5, "level") == 0 && level[5] != '0';
  for (size_t i = 5; ok && i < level.size(); ++i) ok = level[i] >= '0' && level[i] <= '9';
  if (!ok) throw BadRequest{"level must be \"level\" and a number"};
  song = std::atoi(level.c_str() + 5);
  return level;
}

// The code point at s[i] (valid UTF-8), advancing i.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const unsigned char c = s[i];
  // Trusts the lead byte, so the text must have been through Text, which refuses broken UTF-8.
  const int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += size_t(len);
  return cp;
}

bool IsSpace(uint32_t cp) {
  // The last four values are Hangul fillers: Unicode counts them as letters, but they are drawn
  // blank, so a name made of them would look empty.
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0x3164 || cp == 0x115F ||
         cp == 0x1160 || cp == 0xFFA0;
}

// Characters that change the direction of the text around them or take no space at all: a
// name holding one could show as another player's or as nothing.
bool IsInvisibleControl(uint32_t cp) {
  // The range from U+200B includes the zero-width joiner, so a name with an emoji built from
  // joined parts is refused too.
  return cp == 0x061C || cp == 0x00AD || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
         (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0xE0000 && cp <= 0xE007F);
}

// The name without the spaces around it; refused when nothing visible is left or when it holds
// a direction or zero-width control.
std::string CleanName(const std::string& name) {
  // Byte offsets: `first` is where the first visible character starts, `last` is just past the end
  // of the latest one. For two spaces, "Al" and a space they end as 2 and 4, leaving "Al". Spaces
  // between visible characters stay.
  size_t first = std::string::npos, last = 0;
  for (size_t i = 0; i < name.size();) {
    const size_t at = i;
    const uint32_t cp = NextCodePoint(name, i);
    if (IsInvisibleControl(cp)) throw BadRequest{"name has invisible or direction characters"};
    if (!IsSpace(cp)) {
      if (first == std::string::npos) first = at;
      last = i;
    }
  }
  if (first == std::string::npos) throw BadRequest{"name has no visible character"};
  return name.substr(first, last - first);
}

// Parses a request body; a key given twice in one object is refused (readers would disagree
// on which one counts).
json ParseBody(const std::string& text) {
  // One list of keys for each object still open, so the same key may appear again in a nested
  // object: {"a":{"a":1}} passes, {"a":1,"a":2} does not.
  std::vector<std::vector<std::string>> keys;
  bool duplicate = false;
  json body = json::parse(
      text,
      [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
          keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
          if (!keys.empty()) keys.pop_back();
        } else if (event == json::parse_event_t::key && !keys.empty()) {
          const std::string& k = parsed.get_ref<const std::string&>();
          auto& seen = keys.back();
          if (std::find(seen.begin(), seen.end(), k) != seen.end()) duplicate = true;
          seen.push_back(k);
        }
        return true;
      },
      false);
  // Parsing was told not to throw, so malformed text arrives here as a discarded value. A parser
  // exception would not be caught by Handle.
  if (body.is_discarded()) throw BadRequest{"malformed JSON"};
  if (duplicate) throw BadRequest{"a key is given twice"};
  return body;
}

// Rows read back from storage are dumped with any broken UTF-8 replaced, never thrown on.
std::string Ok(json data) {
  // By default dump throws on broken UTF-8, with an exception type that Handle does not catch.
  return json{{"result", "0"}, {"data", std::move(data)}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string SignRequest(const std::string& secret, const std::string& time, const std::string& path,
                        const std::string& body) {
  // Time, path and the body exactly as received, joined by line feeds. A client has to sign the
  // very bytes it sends; the same JSON with other spacing gives another signature.
  const std::string message = time + "\n" + path + "\n" + body;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &len);
  return Hex(mac, len);
}

std::string HttpDate(long long unixSeconds) {
  // Names come from these tables and not from the locale, as HTTP dates are always English. 0
  // gives "Thu, 01 Jan 1970 00:00:00 GMT".
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = std::time_t(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday, months[tm.tm_mon],
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// `store` must not be null, as it is used unchecked. `log` may be empty. Without `bounds`, any
// well-formed level is accepted, with scores up to the general limit.
ScoreService::ScoreService(std::unique_ptr<ScoreStore> store, std::map<std::string, GiftTable> giftTables,
                           ServiceLimits limits, Logger log, std::optional<SongBounds> bounds)
    : store_(std::move(store)),
      bounds_(std::move(bounds)),
      gifts_(std::move(giftTables)),
      limits_(limits),
      log_(std::move(log)),
      limiter_(limits.ratePerSecond, limits.rateBurst) {}

ServiceReply ScoreService::Handle(const std::string& path, const std::string& body, const std::string& client,
                                  const std::function<std::string(const std::string&)>& header) {
  // The cheapest check comes first, so a client over its rate costs no parsing or storage call.
  // This return skips the log line at the end; CountRateLimited does its own, throttled logging.
  if (!limiter_.Allow(client)) {
    CountRateLimited(client);
    return {429, ErrorBody("too many requests")};
  }
  if (body.size() > limits_.maxBodyBytes) return {413, ErrorBody("body too large")};
  ServiceReply reply;
  try {
    reply = Dispatch(path, body, header);
  } catch (const BadRequest& bad) {
    reply = {400, ErrorBody(bad.reason), {}};
  } catch (const Forbidden& no) {
    reply = {403, ErrorBody(no.reason), {}};
  } catch (const StoreError& e) {
    // An exception discards the reply Dispatch was building, headers included. A device key issued
    // just before a failed write is therefore not delivered, but an unsigned retry gets it from
    // Authenticate.
    ++counters_.storageErrors;
    if (log_) log_("storage failed on " + path + ": " + e.what());
    reply = {500, ErrorBody("storage failed"), {}};
  }
  // Only failures are logged (never a body: it carries device ids); successes would flood the log.
  if (reply.status >= 400 && reply.status != 500 && log_)
    log_("POST " + path + " from " + client + ": " + std::to_string(reply.status));
  return reply;
}

// Once this has passed, MaxScore is known to hold a value for the song, which lets the upload
// branch dereference it unchecked.
std::string ScoreService::Board(const json& body) const {
  int song = 0;
  std::string level = Level(body, song);
  if (bounds_ && !bounds_->MaxScore(song)) throw BadRequest{"no such level"};
  return level;
}

void ScoreService::Authenticate(const std::string& uid, const std::string& path, const std::string& body,
                                const std::function<std::string(const std::string&)>& header, ServiceReply& reply) {
  // With no header lookup the request counts as unsigned.
  const std::string signature = header ? header("x-slashbeat-signature") : std::string();
  const std::string time = header ? header("x-slashbeat-time") : std::string();
  std::optional<DeviceKey> key = store_->Device(uid);
  if (!key) {
    // First use (signed or not: a key from another server means nothing here).
    store_->IssueDevice(uid, RandomSecret());
    // Read back, so the client gets the key the store holds and not merely the one generated here.
    // The two could differ when two first requests of a device overlap.
    key = store_->Device(uid);
    if (!key) throw StoreError("the device key was not kept");
    reply.headers.emplace_back(kSecretHeader, key->secret);
    return;
  }
  if (signature.empty()) {
    // Once a device is bound, an unsigned request is refused even where signatures are optional.
    if (key->bound) throw Forbidden{"signature required"};
    if (limits_.requireSignatures) throw Forbidden{"signature required"};
    // A device that has never signed may have missed its key: it gets it again.
    reply.headers.emplace_back(kSecretHeader, key->secret);
    return;
  }
  // Up to 18 digits always fit in int64_t, so the stoll below cannot throw.
  if (time.empty() || time.size() > 18 || time.find_first_not_of("0123456789") != std::string::npos)
    throw Forbidden{"bad signature"};
  // Comparing with CRYPTO_memcmp takes the same time wherever the first difference lies. It reads
  // only the shorter length, so the sizes have to be compared as well.
  const std::string expected = SignRequest(key->secret, time, path, body);
  if (CRYPTO_memcmp(expected.data(), signature.data(), std::min(expected.size(), signature.size())) != 0 ||
      expected.size() != signature.size())
    throw Forbidden{"bad signature"};
  // Comes last, so only a request with a matching signature reaches the store's check of the time.
  if (!store_->AcceptSigned(uid, std::stoll(time))) throw Forbidden{"replayed request"};
}

ServiceReply ScoreService::Dispatch(const std::string& path, const std::string& text,
                                    const std::function<std::string(const std::string&)>& header) {
  static const char* paths[] = {"/uploadscore", "/getTop", "/myscore", "/checkGift", "/getGift"};
  // An unknown path is answered before its body is parsed.
  if (std::find(std::begin(paths), std::end(paths), path) == std::end(paths)) return {404, ErrorBody("unknown path")};
  const json body = ParseBody(text);
  if (!body.is_object()) throw BadRequest{"body must be a JSON object"};

  if (path == "/uploadscore") {
    const std::string uid = Text(body, "uid", limits_.maxUidBytes, false);
    const std::string level = Board(body);
    // The byte limit applies to the name as sent, the code point limit to the name after trimming.
    const std::string name = CleanName(Text(body, "name", limits_.maxNameBytes, false));
    if (CodePoints(name) > limits_.maxNameCodePoints) throw BadRequest{"name is too long"};
    const int64_t score = Whole(body, "score", 0, limits_.maxScore);
    if (bounds_ && score > *bounds_->MaxScore(std::atoi(level.c_str() + 5)))
      throw BadRequest{"score is above the chart's maximum"};
    const int head = int(Whole(body, "head", 0, limits_.maxHead));
    // Built before Authenticate, which may add the header carrying the device's key.
    ServiceReply reply{200, Ok(nullptr), {}};
    Authenticate(uid, path, text, header, reply);
    store_->Upload(level, uid, name, score, head);
    return reply;
  }
  if (path == "/getTop") {
    const std::string level = Board(body);
    const int count = int(Whole(body, "count", 1, limits_.maxCount));
    json rows = json::array();
    for (const BoardRow& r : store_->Top(level, count)) rows.push_back(json::array({r.name, r.score, r.head}));
    // An empty board is sent as null, not as an empty array.
    return {200, Ok(rows.empty() ? json(nullptr) : rows)};
  }
  if (path == "/myscore") {
    const std::string uid = Text(body, "uid", limits_.maxUidBytes, false);
    const std::string level = Board(body);
    const auto mine = store_->Mine(level, uid);
    return {200, Ok(mine ? json::array({mine->name, mine->score, mine->place}) : json(nullptr))};
  }
  const std::string table = Text(body, "giftTable", limits_.maxCodeBytes, false);
  // An empty code is let through and simply looked up, so it gets the ordinary answer for a code
  // and not a 400.
  const std::string code = Text(body, "publicCode", limits_.maxCodeBytes, true);
  auto t = gifts_.find(table);
  const GiftCode* gift = t == gifts_.end() ? nullptr : t->second.Find(code);
  // 0 means the code exists, 1 that it or its table does not. Claims are not looked at, so a code
  // with none left still gives 0.
  if (path == "/checkGift") return {200, Ok(json::array({gift ? 0 : 1}))};
  // "/getGift"
  const std::string uid = Text(body, "uid", limits_.maxUidBytes, false);
  // A refused gift is still HTTP 200, with "result" 1. Returning before Authenticate means a wrong
  // code neither issues a key nor uses a claim.
  if (!gift) return {200, json{{"result", "1"}, {"data", "unknown code"}}.dump(), {}};
  ServiceReply reply{200, "", {}};
  Authenticate(uid, path, text, header, reply);
  // A code's own limit wins when positive: with a general limit of 100, a code's 5 stays 5 and a 0
  // becomes 100.
  const int64_t limit = gift->limit > 0 ? gift->limit : limits_.giftClaimLimit;
  // A retry by the device that claimed gets the same answer (its first may have been lost);
  // the game pays a code once.
  if (store_->ClaimGift(table, code, uid, limit) == GiftClaim::kNoClaimsLeft) {
    reply.body = json{{"result", "1"}, {"data", "no claims left"}}.dump();
    // Returns the same reply object, so a key header added by Authenticate still reaches the
    // device.
    return reply;
  }
  // The private code itself is never sent, only its hash together with the uid, so each device
  // gets its own answer.
  reply.body = Ok(Md5Hex(uid + gift->privateCode));
  return reply;
}

void ScoreService::CountRateLimited(const std::string& client) {
  ++counters_.rateLimited;
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::lock_guard lock(rateLogMutex_);
  ++rateRefusedSince_;
  // The first refusal is logged at once, later ones at most every 10 seconds with the number since
  // the last line. Refusals at seconds 100, 103 and 111 log "1" at 100 and "2" at 111. The steady
  // clock keeps this independent of changes to the system time.
  if (log_ && (rateLoggedAt_ == 0 || now - rateLoggedAt_ >= 10)) {
    log_("rate limit: " + std::to_string(rateRefusedSince_) + " request(s) refused with 429 (the last from " + client +
         ")");
    rateLoggedAt_ = now;
    rateRefusedSince_ = 0;
  }
}

bool ScoreService::Healthy() {
  try {
    // Asks the store directly, not through Board, so the result does not depend on song 1 being
    // among the bounds. A failure also raises the storage error counter shown in the metrics.
    store_->Top("level1", 1);
    return true;
  } catch (const StoreError& e) {
    ++counters_.storageErrors;
    if (log_) log_(std::string("health check: storage failed: ") + e.what());
    return false;
  }
}
