/*
 * Builds the two page addresses from the current settings at each call, so nothing is cached here,
 * and passes them to the device to open.
 */
#include "bridges/Util.h"

#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"

#ifndef SB_APP_VERSION
#error "SB_APP_VERSION comes from the build (the project's version)"
#endif

std::string Util::Company() { return Settings::Current().GetString(GameSettings::company_name.key); }
std::string Util::CompanyAddress() { return Settings::Current().GetString(GameSettings::company_address.key); }
std::string Util::AppVersion() { return SB_APP_VERSION; }

std::string Util::PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte of 0x80 or more gives c >> 4 between 8 and 15, not a negative index.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      // High half first: a space, 0x20, becomes %20, and a character of several bytes gets one %XX
      // for each.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

namespace {
// Callers append a path that begins with "/", so a setting ending in one would double it.
std::string Site() { return Settings::Current().GetString(GameSettings::page_site.key); }
}  // namespace

std::string Util::UserAgreementUrl() {
  return Site() + "/game_sdk/fe/dealNew?game=" + PercentEncode(GameName()) + "&company=" + PercentEncode(Company());
}

std::string Util::UserPrivacyUrl() {
  return Site() + "/game_sdk/fe/clauseNew?game=" + PercentEncode(GameName()) + "&company=" + PercentEncode(Company()) +
         "&register_address=" + PercentEncode(CompanyAddress()) + "&update_date=2020-12-20&valid_date=2021-12-20";
}

void Util::OpenUserAgreement() {
  Log::Info("OpenUserAgreement");
  Device::Current().OpenURL(UserAgreementUrl());
}

void Util::OpenUserPrivacy() {
  Log::Info("OpenUserPrivacy");
  Device::Current().OpenURL(UserPrivacyUrl());
}
