#pragma once
// The agreement and privacy pages and the application's version. The page addresses are the
// page site (setting "page_site": scheme and host) followed by
//   /game_sdk/fe/dealNew?game=<GameName>&company=<Company>
//   /game_sdk/fe/clauseNew?game=<GameName>&company=<Company>&register_address=<CompanyAddress>
//     &update_date=2020-12-20&valid_date=2021-12-20
// with every inserted value percent-encoded as UTF-8 (a name holding "&", "#", "=" or a space
// would otherwise cut the address or add query keys). Main thread only.
#include <string>

class Util {
 public:
  static std::string GameName() { return "Moonquill_android"; }
  // The operating company's name and registered address (settings "company_name",
  // "company_address").
  static std::string Company();
  static std::string CompanyAddress();
  // The application's version, from the build ("0.9.0").
  static std::string AppVersion();

  // `text` with every byte outside A-Z a-z 0-9 - . _ ~ written as %XX (upper-case hex).
  static std::string PercentEncode(const std::string& text);
  static std::string UserAgreementUrl();
  static std::string UserPrivacyUrl();
  // Log "OpenUserAgreement" / "OpenUserPrivacy" and open the page in the system browser.
  static void OpenUserAgreement();
  static void OpenUserPrivacy();
};
