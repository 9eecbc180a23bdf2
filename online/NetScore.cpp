/*
 * Talks to the score server: each public call builds a JSON body, and PostRequest or PostSigned
 * passes it to Send, the one place where requests go out. PostSigned adds a stamp and a signature
 * made with the device key, which Send stores when an answer carries one. The ranking calls check
 * an answer's shape before handing on RankItems, while the gift calls hand on the raw text.
 * Answers arrive later through callbacks, and offline nothing is sent.
 */
#include "online/NetScore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "data/GameSettings.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

using nlohmann::ordered_json;

namespace {

// An answer that counts: a JSON object whose "result" is the string "0".
bool Counts(const ordered_json& answer) {
  if (!answer.is_object()) return false;
  auto it = answer.find("result");
  // The type test guards get_ref, which throws when the value is not a string.
  return it != answer.end() && it->is_string() && it->get_ref<const std::string&>() == "0";
}

// A JSON number as an int, saturating at the int range; false for anything else.
bool ReadInt(const ordered_json& v, int32_t& out) {
  constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Unsigned comes first because the library also counts unsigned values as integers, and a huge
  // one read as int64_t would turn negative. For example, 3000000000 becomes 2147483647 here.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    out = u > uint64_t(hi) ? hi : int32_t(u);
  } else if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    out = i > hi ? hi : i < lo ? lo : int32_t(i);
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return false;
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined. Inside the range the fraction is dropped, so 2.9 gives 2.
    out = d >= double(hi) ? hi : d <= double(lo) ? lo : int32_t(d);
  } else {
    return false;
  }
  return true;
}

// At most `max` code points of UTF-8 text.
std::string CutName(const std::string& s, size_t max) {
  size_t points = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a code point and are not counted, so the cut falls just
    // before a lead byte and never inside a character. With max 2, "aéb" is cut at byte 3, where
    // "b" starts, and leaves "aé".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && points++ == max) return s.substr(0, i);
  }
  return s;
}

std::string Format(std::string pattern, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    // The search goes on behind the inserted text; otherwise an argument that contains its own
    // placeholder would be replaced without end.
    for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + args[i].size()))
      pattern.replace(at, key.size(), args[i]);
  }
  return pattern;
}

// Strings with broken UTF-8, such as a player name, get replacement characters; the default
// handler would throw instead.
std::string Dump(const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

}  // namespace

NetScore* NetScore::Instance() {
  // A registered instance is reused; otherwise an object is created and registered, so later calls
  // find the same one.
  if (NetScore* existing = FindSingleton<NetScore>()) return existing;
  NetScore* instance = GameObject::Create("NetScore")->AddComponent<NetScore>();
  RegisterSingleton<NetScore>(instance);
  return instance;
}

void NetScore::Awake() {
  // Trailing slashes go because the paths joined to httpIP start with one: "host//" and "/getTop"
  // become "host/getTop".
  httpIP = Settings::Current().GetString(GameSettings::score_server.key);
  while (!httpIP.empty() && httpIP.back() == '/') httpIP.pop_back();
}

std::string NetScore::MD5_32(const std::string& input) { return Md5Hex(input); }

bool NetScore::IsOfflineAddress(const std::string& address) { return address.empty() || address == "builtin"; }

std::string NetScore::Sign(const std::string& secret, const std::string& stamp, const std::string& path,
                          const std::string& body) {
  // Stamp, path and body are joined by line feeds, so changing one of them changes the signature:
  // stamp 8 on "/getGift" signs "8", "/getGift" and the body, each on its own line.
  const std::string message = stamp + "\n" + path + "\n" + body;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &len);
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Two lowercase hex digits per byte, high half first: the 32 bytes of SHA-256 give 64
  // characters.
  for (unsigned int i = 0; i < len; ++i) {
    out += digits[mac[i] >> 4];
    out += digits[mac[i] & 15];
  }
  return out;
}

void NetScore::PostRequest(const std::string& url, const std::string& body, OnText onSuccess, OnText onFail) {
  Send(url, body, {}, std::move(onSuccess), std::move(onFail));
}

void NetScore::PostSigned(const std::string& path, const std::string& body, OnText onSuccess, OnText onFail) {
  std::map<std::string, std::string> headers;
  const std::string secret = PlayerPrefs::GetString(kSecretKey);
  // Until a key is stored the request goes out without the two headers.
  if (!secret.empty()) {
    // A stamp that only rises on this device (the server refuses one it has seen).
    const std::string last = PlayerPrefs::GetString(kStampKey, "0");
    const long long stamp = std::atoll(last.c_str()) + 1;
    // The stamp is stored before sending, so a request that fails still uses up its number. With
    // nothing stored the first stamp is 1.
    PlayerPrefs::SetString(kStampKey, std::to_string(stamp));
    headers["X-Slashbeat-Time"] = std::to_string(stamp);
    // The path is signed without the server address, and the body must be the very text passed to
    // Send, since a different spacing or key order would give another signature.
    headers["X-Slashbeat-Signature"] = Sign(secret, std::to_string(stamp), path, body);
  }
  Send(httpIP + path, body, std::move(headers), std::move(onSuccess), std::move(onFail));
}

void NetScore::Send(const std::string& url, const std::string& body, std::map<std::string, std::string> headers,
                    OnText onSuccess, OnText onFail) {
  if (offline()) {
    // Never a request to a host named "builtin": the builtin server is not running.
    Log::Info("score server: offline; " + url.substr(std::min(url.size(), httpIP.size())) + " not sent");
    // onFail goes through Invoke with no delay instead of being called directly here, and
    // onSuccess is not called at all.
    if (onFail) Invoke("offline", 0, [onFail = std::move(onFail)] { onFail("offline"); });
    return;
  }
  Log::Info("url:" + url);
  HttpOptions options;
  options.headers = std::move(headers);
  options.timeoutSeconds = kTimeoutSeconds;
  options.maxBodyBytes = kMaxAnswerBytes;
  Log::Info("timeout:" + std::to_string(int(kTimeoutSeconds)));
  // The life token drops the answer when this object ends with its scene.
  Http::Current().Post(url, body, "application/json", LifeToken(), options,
                       [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](HttpRequest& req) {
                         Log::Info("Status Code: " + std::to_string(req.responseCode()));
                         // The device's key, given on its first use: 64 hex digits.
                         const std::string key = req.GetResponseHeader("X-SLASHBEAT-DEVICE-SECRET");
                         // Looked at before the ok test, so an answer with an error status can
                         // bring the key too. A text of another length or with other characters is
                         // ignored, and an unchanged key is not written again.
                         if (key.size() == 64 && key.find_first_not_of("0123456789abcdef") == std::string::npos &&
                             key != PlayerPrefs::GetString(kSecretKey)) {
                           PlayerPrefs::SetString(kSecretKey, key);
                           PlayerPrefs::Save();
                         }
                         if (!req.ok()) {
                           Log::Error(req.error().empty() ? "HTTP " + std::to_string(req.responseCode()) : req.error());
                           // The callback gets req.error() as it is, so it may be empty where the
                           // log line shows the HTTP status.
                           if (onFail) onFail(req.error());
                           return;
                         }
                         Log::Info(req.text());
                         if (onSuccess) onSuccess(req.text());
                       });
}

void NetScore::UploadMyScore(const std::string& level, const std::string& name, int32_t score,
                             std::function<void()> done) {
  ordered_json body;
  body["uid"] = UserData::Uid();
  body["level"] = level;
  body["name"] = name;
  body["score"] = score;
  body["head"] = UserData::IconIndex();
  const std::string text = Dump(body);
  Log::Info("==========" + text);
  OnText after;
  if (done) after = [done](const std::string&) { done(); };
  // The same callback serves success and failure, so done means that the attempt has ended, not
  // that the score was accepted.
  PostSigned("/uploadscore", text, after, after);
}

void NetScore::GetTop(const std::string& level, int32_t count,
                      std::function<void(const std::vector<RankItem>&)> onGet) {
  ordered_json body;
  body["level"] = level;
  body["count"] = count;
  const std::string text = Dump(body);
  Log::Info(text);
  PostRequest(httpIP + "/getTop", text, [level, count, onGet = std::move(onGet)](const std::string& answerText) {
    const ordered_json answer = ordered_json::parse(answerText, nullptr, false);
    // onGet is called only for a well-formed board: an answer that does not count, missing or null
    // data, or a bad row ends without it. An empty array still calls it, with no items.
    if (!Counts(answer)) return;
    auto data = answer.find("data");
    if (data == answer.end() || data->is_null()) {
      Log::Info("在关卡：" + level + "中，无排名数据");
      return;
    }
    if (!data->is_array()) return;
    // A board of the wrong shape is ignored whole; one longer than asked for is cut.
    std::vector<RankItem> items;
    for (const ordered_json& row : *data) {
      // Tested before the row is looked at, so rows past count cannot spoil the board: with count
      // 2, a malformed third row does no harm.
      if (int32_t(items.size()) >= count) break;
      RankItem item;
      // A row is name, score and head icon, in that order; the size test must come before the
      // elements are read.
      if (!row.is_array() || row.size() < 3 || !row[0].is_string() || !ReadInt(row[1], item.score) ||
          !ReadInt(row[2], item.headicon))
        return;
      item.name = CutName(row[0].get<std::string>(), kMaxNameCodePoints);
      // The rank comes from the row's place in the answer, starting at 1, so the rows must arrive
      // best first.
      item.rank = int32_t(items.size()) + 1;
      items.push_back(std::move(item));
    }
    for (const RankItem& item : items)
      Log::Info(Format("level:{0}，第{1}名的name：{2}，score：{3}",
                       {level, std::to_string(item.rank), item.name, std::to_string(item.score)}));
    if (onGet) onGet(items);
    Log::Info(Format("在关卡：{0}中，获取到{1}个排名", {level, std::to_string(items.size())}));
  });
}

void NetScore::GetMySocre(const std::string& level, std::function<void(const RankItem&)> onGet) {
  ordered_json body;
  body["uid"] = UserData::Uid();
  body["level"] = level;
  const std::string text = Dump(body);
  Log::Info(text);
  PostRequest(httpIP + "/myscore", text, [level, onGet = std::move(onGet)](const std::string& answerText) {
    const ordered_json answer = ordered_json::parse(answerText, nullptr, false);
    if (!Counts(answer)) return;
    auto data = answer.find("data");
    if (data == answer.end() || data->is_null()) {
      Log::Info("在关卡：" + level + "中，我无分数和排名");
      return;
    }
    RankItem mine;
    // Here element 1 is the score and element 2 the rank, unlike a GetTop row, whose third element
    // is the icon. Element 0 is not read: name and icon come from the local UserData.
    if (!data->is_array() || data->size() < 3 || !ReadInt((*data)[1], mine.score) || !ReadInt((*data)[2], mine.rank))
      return;
    mine.name = UserData::userName();
    mine.headicon = UserData::IconIndex();
    if (onGet) onGet(mine);
    Log::Info(Format("在关卡：{0}中，我的分数：{1},我的排名：{2}",
                     {level, std::to_string(mine.score), std::to_string(mine.rank)}));
  });
}

void NetScore::CheckGift(const std::string& giftTable, const std::string& publicCode, OnText onGetResult) {
  ordered_json body;
  body["giftTable"] = giftTable;
  body["publicCode"] = publicCode;
  const std::string text = Dump(body);
  Log::Info(text);
  // No onFail is given, so a failed or offline request ends without calling onGetResult. An answer
  // that did arrive is passed on unchecked, and the caller must test its result.
  PostRequest(httpIP + "/checkGift", text, std::move(onGetResult));
}

void NetScore::GetGift(const std::string& giftTable, const std::string& publicCode, OnText onGetResult) {
  ordered_json body;
  body["uid"] = UserData::Uid();
  body["publicCode"] = publicCode;
  body["giftTable"] = giftTable;
  const std::string text = Dump(body);
  Log::Info(text);
  // The claim goes through PostSigned, unlike the check above, because it is made in the name of a
  // uid. It too leaves onGetResult uncalled on failure.
  PostSigned("/getGift", text, std::move(onGetResult));
}
