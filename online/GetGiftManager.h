#pragma once
// The gift-code panel: the player types a code and claims it; the score server confirms the
// claim for this device by answering MD5(device id + the code's private code), and only then
// are the code's coins paid. Results go to the log only; the coins label shows the payout.
// Main thread only.
#include <string>

#include "engine/core/Component.h"

class UIInput;

class GetGiftManager : public Component {
 public:
  // The server-side table named in every call.
  std::string giftTable = "gift1";
  // The client's gift table: one line per code, "public,private[,group]" (see LoadGiftTableText).
  std::string giftTableText;
  std::string publicCode;
  std::string code;
  // The text field GetGiftCode reads (may be null).
  UIInput* input = nullptr;

  // Copies the field's text into publicCode and code.
  void GetGiftCode();
  void GetGiftCode(const std::string& text);
  // Claims the entered code; pays its group's coins when the server's answer matches.
  void GetGift();
  // Asks whether the entered code is still available; only logs the answer.
  void CheckGift();

  // The preference key set once a code of a table has paid on this device (an int, 1).
  static std::string PaidKey(const std::string& table, const std::string& code);
  // Coins of a gift group: 1 -> 5000, 2 -> 3000, 3 -> 1000, anything else 0.
  static int CoinsOfGroup(int group);
  // The group of `code` in the table text (its third field, matched whole), or 0.
  static int GroupOf(const std::string& tableText, const std::string& code);
  // The private code of the first line that starts with `code` (its second field, untrimmed),
  // or "" when no line does.
  static std::string PrivateCodeOf(const std::string& tableText, const std::string& code);
  // The deployment's gift table text: the file named by the "gift_table" setting, or the
  // development table the game ships. Empty (and an error line) when it cannot be read.
  static std::string LoadGiftTableText();
};
