/*
 * Connects the consent panel's buttons and links to their handlers when the object wakes. Agreeing
 * stores the consent before the delayed InitGame passes control to onAgreed.
 */
#include "screens/UserDataGuide.h"

#include "bridges/Util.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

void UserDataGuide::Awake() {
  // Each callback checks this token before using the component, so a press after its destruction
  // is ignored.
  std::weak_ptr<void> alive = LifeToken();
  if (btnAgree)
    btnAgree->onClick.push_back([this, alive] {
      if (!alive.expired()) OnAgree();
    });
  if (btnDisAgree)
    btnDisAgree->onClick.push_back([this, alive] {
      if (!alive.expired()) OnDisAgree();
    });
  if (textSelector_B)
    textSelector_B->onClickLink.push_back([this, alive](const std::string& id, const std::string& text) {
      if (!alive.expired()) OnClickLink(id, text);
    });
}

void UserDataGuide::SetView(bool visable) {
  // Only the child is switched; this object itself stays active while the delayed InitGame is
  // pending.
  if (GameObject* view = gameObject()->GetChild(0)) view->SetActive(visable);
}

void UserDataGuide::OnAgree() {
  SetView(false);
  UserData::IsAgreePrivacy(true);
  Invoke("InitGame", 0.01f, [this] { InitGame(); });
}

void UserDataGuide::OnDisAgree() {
  Log::Info("user disagree");
  Device::Current().Quit();
}

void UserDataGuide::OnClickLink(const std::string& linkId, const std::string&) {
  if (linkId == "agreement") {
    Util::OpenUserAgreement();
  } else if (linkId == "privacy") {
    Util::OpenUserPrivacy();
  } else {
    Log::Error("unknow link:" + linkId);
  }
}

void UserDataGuide::InitGame() {
  // An unset onAgreed is skipped, because calling an empty std::function throws.
  if (onAgreed) onAgreed();
}
