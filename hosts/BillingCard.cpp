/*
 * Asks the player to confirm a purchase on a sheet over the paused game and passes the answer, a
 * plain word, to the billing host. Opening saves and stops the time scale and the mixer; the first
 * answer, from a button or from the per-frame update, restores them and hides the sheet. The sheet
 * is a child that is switched on and off, while the component sits on the root object, which
 * survives scene loads.
 */
#include "hosts/BillingCard.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "hosts/DesktopBillingHost.h"

namespace {

// The desktop hosts' own look (the ad card's palette).
const UITheme& theme = UITheme::Current();

constexpr float kAnswerAfter = 0.5f;  // how long a card nobody answers stays up

using UIKit::Node;
using UIKit::Sprite;

UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
              int depth) {
  return UIKit::Label(parent, name, pos, size, text, color, UIPivot::Center, depth);
}

AudioMixer* Mixer() {
  World* world = World::CurrentOrNull();
  AudioSystem* audio = world ? AudioSystem::Find(*world) : nullptr;
  return audio ? &audio->mixer() : nullptr;
}

}  // namespace

GameObject* BillingCard::CreateObject() {
  GameObject* root = UIRoot::Create("BillingHost");
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<BillingCard>();
  return root;
}

void BillingCard::Awake() { Build(); }

void BillingCard::Build() {
  card_ = Node(gameObject(), "BillingCard", {0, 0});
  card_->AddComponent<UIPanel>()->depth = 1010;
  UIKit::Blocker(card_, "Dimmer", theme.adDimmer, 0);
  // A sheet rising from the bottom edge, as a phone's store puts it up.
  GameObject* sheet = Sprite(card_, "Sheet", {0, -390}, {700, 500}, "rounded", theme.adCard, 1)->gameObject();
  Sprite(sheet, "Edge", {0, 246}, {700, 4}, "white", theme.adMint, 2);
  Sprite(sheet, "Badge", {-280, 190}, {56, 56}, "diamond", theme.adMint, 3);
  Text(sheet, "Store", {-90, 190}, 30, "Slashbeat Store", theme.adDimInk, 3);
  product_ = Text(sheet, "Product", {0, 100}, 40, "", theme.adInk, 3);
  price_ = Text(sheet, "Price", {0, 40}, 46, "", theme.adSun, 3);
  Text(sheet, "Note", {0, -20}, 22, "Test store: no money changes hands", theme.adDimInk, 3);
  UISprite* buy = Sprite(sheet, "Buy", {140, -140}, {260, 96}, "rounded", theme.adMint, 4);
  Text(buy->gameObject(), "Label", {0, 0}, 40, "Buy", theme.adCard, 6);
  UIKit::MakeButton(buy, [this] { Answer("buy"); });
  UISprite* cancel = Sprite(sheet, "Cancel", {-140, -140}, {260, 96}, "rounded", theme.buttonQuiet, 4);
  Text(cancel->gameObject(), "Label", {0, 0}, 40, "Cancel", theme.adInk, 6);
  UIKit::MakeButton(cancel, [this] { Answer("cancel"); });
  card_->SetActive(false);
}

void BillingCard::Open(const std::vector<Line>& lines) {
  // Opening over an open sheet would save the stopped time scale as the one to restore, so the
  // later request is dropped.
  if (showing_) return;
  std::string names, prices;
  for (const Line& l : lines) {
    // Products are joined and prices are listed, not added up: two lines at "$1.99" and "$2.99"
    // give "$1.99 + $2.99".
    names += (names.empty() ? "" : " + ") + l.name;
    prices += (prices.empty() ? "" : " + ") + l.price;
  }
  product_->text = names;
  price_->text = prices;
  showing_ = true;
  elapsed_ = 0;
  savedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  if (AudioMixer* mixer = Mixer()) {
    savedHeld_ = mixer->held();
    mixer->SetHeld(true);
  }
  card_->SetActive(true);
  Log::Info("billing host: asking to buy " + names + " for " + prices);
}

void BillingCard::Answer(const std::string& answer) {
  // Only the first answer counts. The flag falls before the host is told, so a button press and
  // the timed answer cannot both reach it for one opening.
  if (!showing_) return;
  showing_ = false;
  card_->SetActive(false);
  Time::SetTimeScale(savedTimeScale_);
  if (AudioMixer* mixer = Mixer()) mixer->SetHeld(savedHeld_);
  if (auto h = host.lock()) h->CardAnswered(answer);
}

void BillingCard::Update() {
  if (!showing_) return;
  auto h = host.lock();
  if (!h) return;
  elapsed_ += Time::unscaledDeltaTime();
  std::string answer = h->config().answer;
  // With "player" and someone at the controls the sheet waits for a button without limit; with
  // nobody there it turns into "buy". Other configured answers, "fail" among them, go to the host
  // as they are, whoever is playing.
  if (answer == "player") {
    if (!h->config().nobodyDrives) return;
    answer = "buy";
  }
  if (elapsed_ >= kAnswerAfter) Answer(answer);
}
