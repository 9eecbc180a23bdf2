#pragma once
// The one client of the game's score server. Every call is a POST of compact JSON to
// httpIP + a fixed path, answered to a callback on the main thread; a call that fails is
// logged and forgotten (no retry, no queue, nothing shown). The component lives on an object
// named "NetScore" in the scene where it was first asked for and ends with that scene, and so
// do its requests in flight: they deliver nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class NetScore : public Component {
 public:
  struct RankItem {
    std::string name;
    int32_t score = 0;
    int32_t headicon = 0;
    int32_t rank = 0;
  };
  using OnText = std::function<void(const std::string&)>;

  // The current scene's instance, made under "NetScore" on first use.
  static NetScore* Instance();

  // Base address without a trailing slash; from the "score_server" setting when made.
  std::string httpIP;

  // Whether there is no server to ask: no address, or "builtin" (the builtin server's stand-in
  // until it runs; one that could not start leaves it so). Offline, a call sends nothing, as
  // if there were no network: it logs "score server: offline" with its path, and its failure
  // (onFail, an upload's `done`) is reported on the next frame.
  bool offline() const { return IsOfflineAddress(httpIP); }
  static bool IsOfflineAddress(const std::string& address);

  // The answer is not read; `done` (when given) runs once the upload has been answered or has
  // failed, so that a screen can open the board after it.
  void UploadMyScore(const std::string& level, const std::string& name, int32_t score, std::function<void()> done = {});
  // `onGet` receives the places in order (rank 1 first), at most `count` of them.
  void GetTop(const std::string& level, int32_t count, std::function<void(const std::vector<RankItem>&)> onGet);
  // `onGet` receives the player's score and place, with the local name and icon.
  void GetMySocre(const std::string& level, std::function<void(const RankItem&)> onGet);
  void CheckGift(const std::string& giftTable, const std::string& publicCode, OnText onGetResult);
  void GetGift(const std::string& giftTable, const std::string& publicCode, OnText onGetResult);

  // Lower-case hex MD5 of the UTF-8 bytes of `input`: always 32 characters.
  static std::string MD5_32(const std::string& input);

  // One POST: logs the address, the time-out and the status; on a network or HTTP error logs
  // the error and calls `onFail` (when given), else logs the answer and calls `onSuccess`.
  void PostRequest(const std::string& url, const std::string& body, OnText onSuccess, OnText onFail = {});

  // Uploads and claims are signed with the key the server gave this device on its first use
  // (kept in the preference store under kSecretKey): HMAC-SHA256 over a rising stamp, the path
  // and the body, in headers, so the bodies stay as they are. Lower-case hex.
  static std::string Sign(const std::string& secret, const std::string& stamp, const std::string& path,
                          const std::string& body);
  static constexpr const char* kSecretKey = "score_device_secret";
  static constexpr const char* kStampKey = "score_sign_stamp";

  static constexpr float kTimeoutSeconds = 20;
  // Answers are cut off beyond this many bytes (a failed request).
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;
  // Longer names in an answer are cut to this many code points.
  static constexpr size_t kMaxNameCodePoints = 32;

 protected:
  void Awake() override;

 private:
  // PostRequest, signed when this device has a key; a key in the answer is kept.
  void PostSigned(const std::string& path, const std::string& body, OnText onSuccess, OnText onFail = {});
  void Send(const std::string& url, const std::string& body, std::map<std::string, std::string> headers,
            OnText onSuccess, OnText onFail);
};
