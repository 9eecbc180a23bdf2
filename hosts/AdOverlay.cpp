/*
 * Draws a promotion card over a paused game and a banner strip along the bottom, both built once
 * under a root object that outlives scene loads and then only switched on and off. Opening the
 * card saves the time scale and the mixer's held state, stops both and starts a countdown that
 * each frame advances in unscaled time. Closing it, by the button or by the script that stands in
 * for a viewer, restores both values and tells the host whether the countdown had ended. The host
 * is held weakly: with it gone, the card neither opens nor counts.
 */
#include "hosts/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace {

constexpr float kSkipAfter = 1.0f;  // how long the "skip" script watches

using UIKit::Node;
using UIKit::Sprite;

const UITheme& theme = UITheme::Current();

// A centred label in the card's style.
UILabel* CardText(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text,
                  Color color, int depth) {
  return UIKit::Label(parent, name, pos, size, text, color, UIPivot::Center, depth, theme.adTextStyle);
}

// The mixer of the world the overlay lives in, or null when nothing plays sound there.
AudioMixer* Mixer() {
  World* world = World::CurrentOrNull();
  AudioSystem* audio = world ? AudioSystem::Find(*world) : nullptr;
  return audio ? &audio->mixer() : nullptr;
}

}  // namespace

GameObject* AdOverlay::CreateObject() {
  GameObject* root = UIRoot::Create("AdHost");
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<AdOverlay>();
  return root;
}

void AdOverlay::Awake() { Build(); }

void AdOverlay::Build() {
  GameObject* root = gameObject();
  card_ = UIKit::PanelRoot(root, "Advertisement", 1000);
  UIKit::Blocker(card_, "Dimmer", theme.adDimmer, 0);
  GameObject* card = Sprite(card_, "Card", {0, 0}, {640, 1040}, "rounded", theme.adCard, 1)->gameObject();
  CardText(card, "Title", {-200, 480}, 28, "Advertisement", theme.adDimInk, 5);

  // The promotion: a spinning record of rings and a burst of stars, the game's own shapes.
  GameObject* art = Node(card, "Art", {0, 170});
  Sprite(art, "Glow", {0, 0}, {440, 440}, "circle", {0.45f, 0.2f, 0.85f, 0.35f}, 2);
  Sprite(art, "Disc", {0, 0}, {340, 340}, "circle", {0.06f, 0.03f, 0.12f, 1}, 3);
  const Color rings[] = {theme.adCoral, theme.adSun, theme.adMint, theme.adSky};
  for (int i = 0; i < 4; ++i) {
    const float d = 300.0f - float(i) * 60.0f;
    // Diameters run 300, 240, 180, 120 while the depth climbs from 4 to 7, so each smaller ring is
    // drawn over the larger one before it.
    Sprite(art, "Ring" + std::to_string(i + 1), {0, 0}, {d, d}, "ring", rings[i], 4 + i);
  }
  Sprite(art, "Hub", {0, 0}, {60, 60}, "circle", theme.adInk, 9);
  for (int i = 0; i < 6; ++i) {
    // 1.0472 radians is about 60 degrees, so six stars go once round the disc; the radius
    // alternates between 250 and 280 to make the burst uneven.
    const float a = float(i) * 1.0472f + 0.3f;
    const float r = 250.0f + float(i % 2) * 30.0f;
    Sprite(art, "Star" + std::to_string(i + 1), {std::cos(a) * r, std::sin(a) * r}, {54, 54}, "star", rings[i % 4], 10);
  }
  CardText(card, "Headline", {0, -130}, 56, "NEON BEATS PACK", theme.adInk, 5);
  CardText(card, "Line", {0, -200}, 30, "30 new songs to slash. Out now!", theme.adDimInk, 5);
  GameObject* install = Sprite(card, "Install", {0, -300}, {360, 96}, "rounded", theme.adMint, 4)->gameObject();
  CardText(install, "Label", {0, 0}, 38, "Play now", {0.05f, 0.1f, 0.08f, 1}, 6)->effectStyle = UILabelEffect::None;
  hint_ = CardText(card, "Hint", {0, -400}, 28, "", theme.adDimInk, 5);
  Sprite(card, "Track", {0, -470}, {560, 14}, "rounded", {1, 1, 1, 0.15f}, 4);
  progress_ = Sprite(card, "Progress", {0, -470}, {560, 14}, "white", theme.adCoral, 5);
  // Refresh drives the bar through fillAmount, so the sprite has to be of the filled type.
  progress_->type = UISpriteType::Filled;
  countdown_ = CardText(card, "Countdown", {130, 480}, 32, "", theme.adInk, 5);

  UISprite* close = Sprite(card_, "Close", {235, 480}, {130, 64}, "rounded", theme.adControl, 20);
  closeLabel_ = CardText(close->gameObject(), "Label", {0, 0}, 30, "Close", theme.adInk, 22);
  UIKit::MakeButton(close, [this] { PressClose(); });
  card_->SetActive(false);

  // Raised by 44, half the strip's height of 88, so that its lower side lies on the bottom edge of
  // the virtual window.
  banner_ = UIKit::PanelRoot(root, "Banner", 990, {0, -UIRoot::kVirtualHeight / 2 + 44});
  Sprite(banner_, "Strip", {0, 0}, {UIRoot::kVirtualWidth, 88}, "white", theme.adBanner, 0);
  Sprite(banner_, "Edge", {0, 44}, {UIRoot::kVirtualWidth, 3}, "white", theme.adMint, 1);
  Sprite(banner_, "Badge", {-300, 0}, {56, 56}, "ring", theme.adSun, 1);
  CardText(banner_, "Label", {40, 8}, 28, "NEON BEATS PACK  -  30 new songs", theme.adInk, 2);
  CardText(banner_, "Tag", {40, -24}, 18, "Advertisement", theme.adDimInk, 2);
  banner_->SetActive(false);
}

bool AdOverlay::bannerShown() const { return banner_ && banner_->activeSelf(); }

void AdOverlay::ShowBanner() {
  if (banner_) banner_->SetActive(true);
}

void AdOverlay::Open(AdKind kind) {
  auto h = host.lock();
  // A second call while the card is up must do nothing: it would save the time scale of 0 set by
  // the first, and closing would then leave the game frozen.
  if (showing_ || !h) return;
  showing_ = true;
  finished_ = false;
  kind_ = kind;
  length_ = h->config().videoSeconds;
  elapsed_ = 0;
  savedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  // The game's sound stops with it: the music and its clock stand still under the card.
  if (AudioMixer* mixer = Mixer()) {
    // The mixer may already be held for another reason, so its state is saved and put back, not
    // simply released on closing.
    savedHeld_ = mixer->held();
    mixer->SetHeld(true);
  }
  card_->SetActive(true);
  Log::Info(kind == AdKind::Rewarded ? "ad host: showing a video" : "ad host: showing an interstitial");
  Refresh();
}

void AdOverlay::PressClose() {
  if (showing_) Close();
}

// The game's time and sound are restored before the host hears of the closing, so whatever the
// host does next runs with the game's own values. They are restored even when the host is gone.
void AdOverlay::Close() {
  showing_ = false;
  card_->SetActive(false);
  Time::SetTimeScale(savedTimeScale_);
  if (AudioMixer* mixer = Mixer()) mixer->SetHeld(savedHeld_);
  if (auto h = host.lock()) h->CardClosed(kind_, finished_);
}

void AdOverlay::Refresh() {
  const float left = std::max(0.0f, length_ - elapsed_);
  // Rounded up, so with a length of 5 and 3.2 seconds elapsed the 1.8 left reads "2 s", and 0 is
  // not shown while time remains.
  countdown_->text = finished_ ? "" : std::to_string(int(std::ceil(left))) + " s";
  // A length of zero gives a full bar and avoids the division.
  progress_->fillAmount = length_ > 0 ? std::min(1.0f, elapsed_ / length_) : 1.0f;
  if (kind_ == AdKind::Rewarded) {
    closeLabel_->text = finished_ ? "Close" : "Skip";
    hint_->text = finished_ ? "Reward earned" : "Watch to the end for your reward";
  } else {
    closeLabel_->text = "Close";
    hint_->text = "";
  }
}

void AdOverlay::Update() {
  if (!showing_) return;
  auto h = host.lock();
  if (!h) return;
  // Scaled time stands still while the card is up, so only the unscaled step moves the countdown.
  elapsed_ += Time::unscaledDeltaTime();
  // finished_ latches here, so the host hears of a rewarded video's end once per showing, and
  // before any CardClosed that reports it finished.
  if (!finished_ && elapsed_ >= length_) {
    finished_ = true;
    if (kind_ == AdKind::Rewarded) h->VideoFinished();
  }
  Refresh();
  // Runs nobody watches play the viewer as the script says.
  const std::string& script = h->config().script;
  const bool watches = script == "complete" || (script == "player" && h->config().headless);
  // With a length of 5 the card closes after about one second, unfinished. A video of one second
  // or less has already finished by then and is reported so.
  if (script == "skip" && elapsed_ >= kSkipAfter) {
    Close();
  } else if (watches && finished_) {
    Close();
  }
}
