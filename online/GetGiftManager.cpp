/*
 * Claims and checks gift codes through the score server, with a local table giving the expected
 * check code and the payout. GetGiftCode stores the typed text; GetGift or CheckGift then sends it
 * through NetScore and handles the answer in a lambda. Those lambdas capture copies and not the
 * component, so text typed while a request is under way does not change which code is judged. What
 * has been paid is remembered in PlayerPrefs under PaidKey.
 */
#include "online/GetGiftManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "data/GameSettings.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UIInput.h"
#include "online/NetScore.h"


using nlohmann::json;

namespace {
// Keeps empty parts, so the result has one part more than there are separators: "a,,b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t next = text.find(at, from);
    parts.push_back(text.substr(from, next == std::string::npos ? std::string::npos : next - from));
    if (next == std::string::npos) return parts;
    from = next + 1;
  }
}
}  // namespace

std::string GetGiftManager::PaidKey(const std::string& table, const std::string& code) {
  return "gift_paid_" + table + "_" + code;
}

int GetGiftManager::CoinsOfGroup(int group) {
  switch (group) {
    case 1:
      return 5000;
    case 2:
      return 3000;
    case 3:
      return 1000;
    default:
      return 0;
  }
}

namespace {
// The table's lines, each without the carriage return of a CR-LF line end: the server reads
// its copy of the table so (server/GiftTable), and a check code hashed with the return in it
// would never match the server's.
std::vector<std::string> TableLines(const std::string& tableText) {
  std::vector<std::string> lines = Split(tableText, '\n');
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}
}  // namespace

std::string GetGiftManager::PrivateCodeOf(const std::string& tableText, const std::string& code) {
  for (const std::string& line : TableLines(tableText)) {
    if (line.compare(0, code.size(), code) != 0) continue;
    const std::vector<std::string> fields = Split(line, ',');
    // The first matching line settles the search: if it has no second field the answer is empty,
    // and later lines are not tried.
    return fields.size() > 1 ? fields[1] : std::string();
  }
  return {};
}

int GetGiftManager::GroupOf(const std::string& tableText, const std::string& code) {
  for (const std::string& line : TableLines(tableText)) {
    const std::vector<std::string> fields = Split(line, ',');
    // A matching line with fewer than three fields is passed over and the search goes on. With
    // "K1,abc,2" the code "K1" gives group 2, which CoinsOfGroup turns into 3000; a third field
    // that is not a number gives 0.
    if (fields.size() > 2 && fields[0] == code) return std::atoi(fields[2].c_str());
  }
  return 0;
}

std::string GetGiftManager::LoadGiftTableText() {
  const std::string path = GameSettings::GiftTablePath(Settings::Current());
  std::string why;
  std::optional<std::string> text = RegularFile::Read(path, RegularFile::kDefaultMaxBytes, &why);
  if (!text) {
    Log::Error("gift codes: cannot read the gift table " + path + " (" + why + ")");
    return {};
  }
  return std::move(*text);
}

void GetGiftManager::GetGiftCode() {
  // Without a field the stored codes stay as they were.
  if (input) GetGiftCode(input->value());
}

void GetGiftManager::GetGiftCode(const std::string& text) {
  publicCode = text;
  code = text;
}

void GetGiftManager::GetGift() {
  const std::string checkCode = NetScore::MD5_32(UserData::Uid() + PrivateCodeOf(giftTableText, publicCode));
  const int coins = CoinsOfGroup(GroupOf(giftTableText, code));
  const std::string claimed = code;
  const std::string table = giftTable;
  NetScore::Instance()->GetGift(giftTable, publicCode, [checkCode, coins, claimed, table](const std::string& text) {
    Log::Info(text);
    if (text.empty()) return;
    // With exceptions switched off, text that is not JSON gives a discarded value, which is no
    // object and so ends at the failure line below.
    const json answer = json::parse(text, nullptr, false);
    if (answer.is_object()) {
      auto result = answer.find("result");
      auto data = answer.find("data");
      // The result must be the string "0"; the number 0 does not equal it. The is_string test has
      // to come before get_ref, which requires a string.
      if (result != answer.end() && *result == "0" && data != answer.end() && data->is_string() &&
          data->get_ref<const std::string&>() == checkCode) {
        // The server answers a retry as it answered the claim (the first answer may have been
        // lost), so the device remembers what it was paid for.
        const std::string paidKey = PaidKey(table, claimed);
        // The mark is tested and set before coins are added, so a second matching answer for the
        // same table and code pays nothing. It is also set when the code's group pays 0.
        if (PlayerPrefs::GetInt(paidKey) == 1) {
          Log::Info("礼物码:" + claimed + "，已领取");
          return;
        }
        PlayerPrefs::SetInt(paidKey, 1);
        if (coins > 0) UserData::AddCoinNum(coins, Velnor::MyEvent::gain_source::exchange);
        Log::Info("礼物码:" + claimed + "，领取成功");
        return;
      }
      if (data != answer.end()) Log::Info(data->dump(-1, ' ', false, json::error_handler_t::replace));
    }
    Log::Info("礼物码:" + claimed + "，领取失败");
  });
}

void GetGiftManager::CheckGift() {
  const std::string checked = code;
  NetScore::Instance()->CheckGift(giftTable, publicCode, [checked](const std::string& text) {
    Log::Info(text);
    if (text.empty()) {
      Log::Info("礼物码:" + checked + "，不可用");
      return;
    }
    const json answer = json::parse(text, nullptr, false);
    Log::Info(answer.dump(-1, ' ', false, json::error_handler_t::replace));
    bool available = false;
    if (answer.is_object()) {
      auto data = answer.find("data");
      // Available means that data is a non-empty array whose first element is the number 0: [0]
      // passes, while [1], [] and ["0"] do not. The emptiness test must come before the element is
      // read.
      available =
          data != answer.end() && data->is_array() && !data->empty() && (*data)[0].is_number() && (*data)[0] == 0;
    }
    Log::Info("礼物码:" + checked + (available ? "，可用" : "，不可用"));
  });
}
