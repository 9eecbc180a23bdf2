/*
 * Builds a column of ad buttons and keeps its read-out current. CreateObject makes a UI root that
 * outlives scene loads, Awake builds the widgets, and each ad button runs one method that asks
 * MyADManager to act and leaves a sentence through Say. That sentence waits in lastText_ until
 * Update copies it to the label, which happens only while the column is open. Update also paces
 * the readiness checks with nextRead_, which Toggle resets.
 */
#include "bridges/ADTestPanel.h"

#include <functional>
#include <memory>

#include "bridges/MyADManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace {

using UIKit::Node;

const UITheme& theme = UITheme::Current();

// A label of the panel: plain, in the panel's ink.
UILabel* DevText(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, int depth,
                 UIPivot pivot = UIPivot::Center) {
  return UIKit::Label(parent, name, pos, size, text, theme.devInk, pivot, depth);
}

// A key of the column: a button in the developers' style.
void Key(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
         std::function<void()> onClick) {
  UIKit::Button(parent, name, pos, size, caption, theme.devButton, std::move(onClick));
}

}  // namespace

GameObject* ADTestPanel::CreateObject() {
  GameObject* root = UIRoot::Create("ADTest");
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<ADTestPanel>();
  return root;
}

void ADTestPanel::Awake() { Build(); }

void ADTestPanel::Build() {
  GameObject* root = gameObject();
  // Shifting the panel by half the virtual width makes its children count x from the left edge:
  // the tab sits at 34, the column at 200.
  GameObject* panel = UIKit::PanelRoot(root, "Panel", 900, {-UIRoot::kVirtualWidth / 2, 0});
  Key(panel, "Tab", {34, -120}, {64, 56}, "ADS", [this] { Toggle(); });
  column_ = Node(panel, "Column", {200, 60});
  UIKit::Sprite(column_, "Back", {0, -35}, {250, 500}, "rounded", theme.devBack, 1);
  // Rows step down by 60 and keys are 50 high, so 10 is left between neighbours.
  const float w = 220, h = 50;
  Key(column_, "loadJili", {0, 180}, {w, h}, "Load video", [this] { LoadVideo(); });
  Key(column_, "showJili", {0, 120}, {w, h}, "Show video", [this] { ShowVideo(); });
  Key(column_, "loadChapin", {0, 60}, {w, h}, "Load interstitial", [this] { LoadInterstitial(); });
  Key(column_, "showChapin", {0, 0}, {w, h}, "Show interstitial", [this] { ShowInterstitial(); });
  Key(column_, "showBanner", {0, -60}, {w, h}, "Show banner", [this] { ShowBanner(); });
  Key(column_, "clearBanner", {0, -120}, {w, h}, "Clear banner", [this] { ClearBanner(); });
  readyVideo_ = DevText(column_, "readyVideo", {-110, -170}, 20, "", 4, UIPivot::Left);
  readyChapin_ = DevText(column_, "readyChapin", {-110, -200}, 20, "", 4, UIPivot::Left);
  last_ = DevText(column_, "last", {-110, -240}, 20, "", 4, UIPivot::Left);
  // Starts closed. Update reads column_ and the three labels without null checks, so Build has to
  // run before it.
  column_->SetActive(false);
}

void ADTestPanel::Toggle() {
  column_->SetActive(!column_->activeSelf());
  // Makes readiness due at once, so a freshly opened column doesn't show the state of its last
  // opening for up to half a second.
  nextRead_ = 0;
}

void ADTestPanel::Say(const std::string& what) {
  lastText_ = what;
  Log::Info("ad test: " + what);
}

void ADTestPanel::LoadVideo() {
  if (MyADManager* ads = MyADManager::Instance()) ads->LoadRewardAD();
  Say("video asked");
}

void ADTestPanel::ShowVideo() {
  MyADManager* ads = MyADManager::Instance();
  if (!ads) return Say("no ad front");
  if (!ads->RewardADLoaded()) {
    ads->LoadRewardAD();
    return Say("video not ready: asked");
  }
  // The reward callback only sets this flag and the last callback turns it into a verdict. Shared
  // ownership keeps it alive after ShowVideo returns.
  auto finished = std::make_shared<bool>(false);
  ads->ShowRewardAD(
      "ad test", [finished] { *finished = true; }, nullptr,
      [this, finished, token = LifeToken()] {
        // The panel may be gone when the ad ends, so the life token is checked before `this` is
        // used.
        if (!token.expired()) Say(*finished ? "video: reward earned" : "video: closed, no reward");
      });
  Say("video shown");
}

void ADTestPanel::LoadInterstitial() {
  if (MyADManager* ads = MyADManager::Instance()) ads->LoadFullScreenVideoAD();
  Say("interstitial asked");
}

void ADTestPanel::ShowInterstitial() {
  if (MyADManager* ads = MyADManager::Instance()) ads->ShowFullScreenVideoAD();
  Say("interstitial shown");
}

void ADTestPanel::ShowBanner() {
  if (MyADManager* ads = MyADManager::Instance()) ads->ShowBannerAD();
  Say("banner shown");
}

void ADTestPanel::ClearBanner() {
  if (MyADManager* ads = MyADManager::Instance()) ads->ClearBannerAD();
  Say("banner cleared");
}

void ADTestPanel::ReadReadiness() {
  MyADManager* ads = MyADManager::Instance();
  // Without a manager both kinds read "not ready".
  const bool video = ads && ads->RewardADLoaded();
  const bool inter = ads && ads->FullScreenVideoADLoaded();
  readyVideo_->text = std::string("video: ") + (video ? "ready" : "not ready");
  readyChapin_->text = std::string("interstitial: ") + (inter ? "ready" : "not ready");
}

void ADTestPanel::Update() {
  if (!column_->activeSelf()) return;
  last_->text = lastText_;
  // Readiness is asked of the host twice a second while the column is open, not every frame.
  if (Time::unscaledTime() < nextRead_) return;
  // Counted from now, so a read at 10.0 allows the next at 10.5 and a long gap is not made up.
  // Unscaled time keeps the checks going when game time is slowed or stopped.
  nextRead_ = Time::unscaledTime() + 0.5f;
  ReadReadiness();
}
