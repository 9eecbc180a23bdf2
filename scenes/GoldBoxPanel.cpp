// The result chain's gold box "GoldBoxUI": the box meter with its counts, the big box, and
// the big box's reward (its coins, the plain and the doubled claim) with a burst animation.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "scenes/DailyPanels.h"
#include "screens/GoldBoxUI.h"

using namespace UIKit;

namespace {
const UITheme& theme = UITheme::Current();
}  // namespace

namespace {

// Samples per second, shared by both clips: a frame count divided by it is a length in seconds.
constexpr int kRate = 48000;

// A rising shimmer while the meter fills (loops), and a bright chord for the reward.
std::shared_ptr<AudioClip> MakeFill() {
  // Half a second, 24000 frames. The length matters for the loop: the sweep below completes 700 *
  // 0.5 + 600 * 0.25 = 500 whole cycles in it and the tremolo 16 * 0.5 = 8, so the end meets the
  // start without a click. Changing the length or the frequencies can break that.
  const int frames = kRate / 2;
  std::vector<float> pcm(static_cast<size_t>(frames), 0.0f);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    // As f is multiplied by t again in the sine, the pitch heard rises twice as fast as f: from
    // 700 Hz to 700 + 1200 * 0.5 = 1300 Hz, not to 1000.
    const double f = 700 + 600 * t;
    // The tremolo factor swings between 0.2 and 1, so the peak stays at 0.18.
    pcm[size_t(i)] = float(0.18 * std::sin(2 * M_PI * f * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 16 * t)));
  }
  return AudioClip::Create("GoldBox/fill", frames, 1, kRate, pcm.data());
}

std::shared_ptr<AudioClip> MakeChord() {
  // 36000 frames, or 0.75 s, played once and not looped.
  const int frames = kRate * 3 / 4;
  std::vector<float> pcm(static_cast<size_t>(frames), 0.0f);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    double s = 0;
    // Four sines, a G major chord with its root doubled an octave up. Even if all peak together,
    // 0.12 * 4 = 0.48 stays within the range of -1 to 1.
    for (double f : {784.0, 988.0, 1175.0, 1568.0}) s += std::sin(2 * M_PI * f * t);
    // The decay reaches exp(-3), about 0.05, at the last frame, so the cut at the end is hardly
    // heard.
    pcm[size_t(i)] = float(0.12 * s * std::exp(-t * 4));
  }
  return AudioClip::Create("GoldBox/reward", frames, 1, kRate, pcm.data());
}

// The closed box: a gold body, a lid and a clasp.
GameObject* Box(GameObject* parent, const std::string& name, Vector2 pos, float size, int depth) {
  // The parts scale with size: 220 gives a body 220 wide and about 136 high, with a lid about 238
  // wide. They take the four depths from depth to depth + 3, so 5 uses 5 to 8 and stays under the
  // labels at 12.
  GameObject* box = Node(parent, name, pos);
  Sprite(box, "body", {0, -size * 0.12f}, {size, size * 0.62f}, "rounded", {0.85f, 0.55f, 0.12f, 1}, depth);
  Sprite(box, "band", {0, -size * 0.12f}, {size * 0.18f, size * 0.62f}, "white", {1, 0.85f, 0.35f, 1}, depth + 1);
  Sprite(box, "lid", {0, size * 0.25f}, {size * 1.08f, size * 0.26f}, "rounded", {1, 0.7f, 0.2f, 1}, depth + 2);
  Sprite(box, "clasp", {0, size * 0.1f}, {size * 0.2f, size * 0.2f}, "circle", {1, 0.95f, 0.7f, 1}, depth + 3);
  return box;
}

}  // namespace

namespace DailyPanels {

GoldBoxUI* BuildGoldBox(GameObject* chain, GameObject* next, bool waits) {
  GameObject* root = Node(chain, "GoldBoxUI");
  // Switched on by the step before it, never while it is built.
  root->SetActive(false);
  // Added while the root is off, so the component does not wake before the fields below are
  // filled. The meter, the big box and the reward are all built under this root, and which of them
  // shows is left to the component.
  GoldBoxUI* g = root->AddComponent<GoldBoxUI>();
  g->puzzleUI = next;
  g->waits = waits;
  Sprite(root, "Back", {0, 0}, {640, 900}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 380}, 56, "Gold Boxes", theme.gold, UIPivot::Center, 12);
  UILabel* coins = Text(root, "CoinNumLable", {40, 300}, 32, "0", theme.text, UIPivot::Left, 12);
  Sprite(root, "coinIcon", {10, 300}, {40, 40}, "diamond", theme.cyan, 12);
  g->CoinNumLable = coins;

  // The meter: ten boxes fill it.
  GameObject* boxs = Node(root, "boxsUI");
  g->boxsUI = boxs;
  Box(boxs, "box", {0, 90}, 220, 5);
  Text(boxs, "Caption", {0, -80}, 28, "Gold notes you hit fill the meter", theme.dim, UIPivot::Center, 12);
  g->boxNumSlider = Bar(boxs, "boxNumSlider", {0, -150}, {480, 34}, theme.gold, false);
  Text(boxs, "of", {170, -205}, 30, "/ 10", theme.dim, UIPivot::Left, 12);
  // Right-aligned at 160, with "/ 10" left-aligned at 170: the count grows to the left and the gap
  // stays the same for one digit or two. needBoxLabel is paired with its caption in the same way.
  g->nowBoxLabel = Text(boxs, "nowBoxLabel", {160, -205}, 36, "0", theme.text, UIPivot::Right, 12);
  GameObject* need = Node(boxs, "needText", {0, -270});
  Text(need, "Caption", {-150, 0}, 30, "more to open the big box", theme.text, UIPivot::Left, 12);
  g->needBoxLabel = Text(need, "needBoxLabel", {-165, 0}, 36, "10", theme.gold, UIPivot::Right, 12);
  g->needText = need;
  g->Clips = root->AddComponent<AudioSource>();
  g->Clips->SetClip(MakeFill());
  // The clip lasts only half a second; looped, it sounds until the source is stopped.
  g->Clips->SetLoop(true);
  g->BtnOK = Button(
                 root, "BtnOK", {0, -370}, {280, 90}, "OK", theme.buttonGo, [g] { g->SetNextStep(); }, 40)
                 ->gameObject();

  // The big box, pulsing until it is opened.
  GameObject* big = Node(root, "bigBox");
  g->bigBox = big;
  Sprite(big, "glow", {0, 40}, {520, 520}, "circle", {1, 0.8f, 0.3f, 0.18f}, 3);
  GameObject* bigBox = Box(big, "box", {0, 40}, 320, 5);
  // The pulse sits on the box's node and not on its parent, so the glow, the caption and the
  // button stay still. Each way takes 0.6 s, a full pulse 1.2 s.
  TweenScale* pulse = bigBox->AddComponent<TweenScale>();
  pulse->from = {0.94f, 0.94f, 1};
  pulse->to = {1.06f, 1.06f, 1};
  pulse->duration = 0.6f;
  pulse->style = UITweenStyle::PingPong;
  Text(big, "Caption", {0, -220}, 34, "The meter is full!", theme.text, UIPivot::Center, 12);
  g->BtnOpen = Button(
                   big, "BtnOpen", {0, -330}, {300, 96}, "OPEN", theme.buttonVideo, [g] { g->OpenReward(); }, 40)
                   ->gameObject();

  // The reward: the open box with its coins.
  GameObject* reward = Node(root, "BoxRewardParent");
  g->BoxRewardParent = reward;
  g->textTitle = Text(reward, "textTitle", {0, 240}, 36, "", theme.gold, UIPivot::Center, 12)->gameObject();
  GameObject* coinsReward = Node(reward, "BoxReward0", {0, 60});
  Sprite(coinsReward, "rays", {0, 0}, {420, 420}, "ring", {1, 0.85f, 0.4f, 0.5f}, 3)
      ->gameObject()
      ->AddComponent<TweenRotation>()
      ->to = {0, 0, 360};
  // The chain above ends in an assignment and yields no component, so it is fetched again by the
  // object's name to set the rest: one turn in 5 s, repeated.
  if (TweenRotation* r = coinsReward->FindChild("rays")->GetComponent<TweenRotation>()) {
    r->duration = 5;
    r->style = UITweenStyle::Loop;
  }
  Sprite(coinsReward, "diamond", {0, 20}, {150, 150}, "diamond", theme.cyan, 6);
  g->getNumLable = Text(coinsReward, "getNumLable", {0, -110}, 64, "", theme.text, UIPivot::Center, 12);
  g->BoxReward.push_back(coinsReward);
  // The burst when the coins are taken: a ring that grows and fades, and a chord.
  GameObject* show = Node(reward, "showReward", {0, 60});
  Sprite(show, "burst", {0, 0}, {200, 200}, "ring", {1, 0.9f, 0.5f, 1}, 8);
  auto clip = std::make_shared<AnimationClip>("burst");
  // The keys find their target by the child's name, "burst", so a rename has to be made in all
  // three places. The ring, 200 wide, goes from 80 to 600 while its alpha falls to 0 in the same
  // 0.6 s.
  clip->AddVectorKeys("burst", AnimationProperty::Scale, {{0, {0.4f, 0.4f, 1}}, {0.6f, {3.0f, 3.0f, 1}}});
  clip->AddAlphaKeys("burst", {{0, 1}, {0.6f, 0}});
  show->AddComponent<Animation>()->AddClip(clip);
  show->AddComponent<AudioSource>()->SetClip(MakeChord());
  // Kept off until the coins are taken; the animation and the chord's source both sit on this
  // object.
  show->SetActive(false);
  g->showReward = show;
  g->getBtn = Button(
                  reward, "getBtn", {-150, -300}, {260, 96}, "TAKE", theme.buttonGo, [g] { g->GetReward(); }, 38)
                  ->gameObject();
  g->getDoubleBtn =
      Button(
          reward, "getDoubleBtn", {150, -300}, {260, 96}, "  x2", theme.buttonVideo, [g] { g->GetRewardDouble(); }, 38)
          ->gameObject();
  // Has to come after getDoubleBtn is set, as the icon is made its child.
  g->videoPic = Sprite(g->getDoubleBtn, "videoPic", {-50, 0}, {34, 34}, "play", theme.text, 23)->gameObject();
  g->videoPic->tag = "video";
  root->SetActive(false);
  return g;
}

}  // namespace DailyPanels
