// The lottery panel "LotteryMe": the wheel (a picture drawn here, its ten sectors placed so
// that the wheel turned to a prize's angle has that prize under the pointer), the pegs on its
// rim, the pointer that ticks, the spin button, the countdown and the prize popup.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/LotteryDraw.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "scenes/DailyPanels.h"
#include "screens/DialRotate.h"
#include "screens/LotteryCollAudio.h"
#include "screens/LotteryMe.h"

using namespace UIKit;

namespace {
const UITheme& theme = UITheme::Current();
}  // namespace

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kWheelPixels = 512;

// A sector's colours by its level: super, first, second, third prize.
Color LevelColor(int degree, bool alt) {
  static const Color kLevels[4] = {
      {0.95f, 0.72f, 0.18f, 1}, {0.86f, 0.27f, 0.52f, 1}, {0.36f, 0.3f, 0.85f, 1}, {0.18f, 0.55f, 0.72f, 1}};
  Color c = kLevels[degree];
  if (alt) c = {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, 1};
  return c;
}

// The wheel's face: each prize's sector centred on the angle -A from the top (counter-clockwise
// positive), so that turning the wheel by A brings it under the pointer.
std::shared_ptr<Texture> DrawWheel() {
  Image img;
  img.width = img.height = kWheelPixels;
  img.rgba.assign(size_t(kWheelPixels) * kWheelPixels * 4, 0);
  const float c = kWheelPixels / 2.0f, r = c - 2;
  for (int y = 0; y < kWheelPixels; ++y)
    for (int x = 0; x < kWheelPixels; ++x) {
      const float dx = x + 0.5f - c, dy = c - (y + 0.5f);
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      // Degrees counter-clockwise from the top; the wheel's angle that brings it to the pointer.
      const float a = std::atan2(-dx, dy) * 180 / kPi;
      const LotteryPrize* p = LotteryDraw::SectorAt(-a);
      Color col = p ? LevelColor(p->nowDegree, p->giftID % 2 == 0) : Color{0.1f, 0.1f, 0.2f, 1};
      // A rim, a light ring inside it, and a soft edge.
      if (d > r - 16)
        col = {0.13f, 0.08f, 0.26f, 1};
      else if (d > r - 22)
        col = {1, 0.92f, 0.7f, 1};
      else
        col = {col.r * (0.82f + 0.18f * d / r), col.g * (0.82f + 0.18f * d / r), col.b * (0.82f + 0.18f * d / r), 1};
      const float edge = std::clamp(r - d, 0.0f, 1.0f);
      uint8_t* px = img.pixel(x, y);
      px[0] = uint8_t(col.r * 255);
      px[1] = uint8_t(col.g * 255);
      px[2] = uint8_t(col.b * 255);
      px[3] = uint8_t(edge * 255);
    }
  return std::make_shared<Texture>("LotteryWheel", std::move(img));
}

// A short wooden click for the pointer.
std::shared_ptr<AudioClip> MakeTick() {
  constexpr int kRate = 48000;
  const int frames = kRate / 25;
  std::vector<float> pcm(size_t(frames), 0.0f);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    pcm[size_t(i)] = float(0.5 * std::sin(2 * kPi * 1900 * t) * std::exp(-t * 160));
  }
  return AudioClip::Create("Lottery/tick", frames, 1, kRate, pcm.data());
}

}  // namespace

namespace DailyPanels {

GameObject* BuildLottery(GameObject* ui, int depth) {
  GameObject* root = Node(ui, "LotteryMe");
  root->AddComponent<UIPanel>()->depth = depth;
  Blocker(root, "Dim", 0.75f, 0);
  Sprite(root, "Back", {0, 0}, {680, 1010}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 450}, 50, "Lucky Wheel", theme.gold, UIPivot::Center, 12);
  LotteryMe* me = root->AddComponent<LotteryMe>();

  // The wheel and what turns with it.
  const Vector2 centre{0, 130};
  GameObject* wheelGo = Node(root, "wheel", centre);
  UITexture* face = Picture(wheelGo, "face", {0, 0}, {540, 540}, 3);
  face->SetTexture(DrawWheel());
  DialRotate* dial = wheelGo->AddComponent<DialRotate>();
  me->dial = dial;
  std::vector<float> pegs;
  for (const LotteryPrize& p : LotteryDraw::Table()) {
    // The label sits on the sector's middle, reading outwards.
    const float a = -p.angle * kPi / 180;
    GameObject* slot = Node(wheelGo, "prize" + std::to_string(p.giftID));
    slot->transform().localEulerAngles.z = -p.angle;
    const bool minutes = p.reWardID == 2;
    std::string text = minutes ? std::to_string((p.TypeNum - 20000)) + "m" : std::to_string(p.TypeNum);
    Sprite(slot, "icon", {0, 200}, {40, 40}, minutes ? "bolt" : "diamond", minutes ? theme.gold : theme.text, 6);
    Text(slot, "num", {0, 160}, p.giftID == 1 ? 34 : 28, text, theme.text, UIPivot::Center, 7);
    (void)a;
    // Pegs on both edges of each sector (an edge shared by two sectors has one).
    pegs.push_back(-(p.angle + p.halfWidth()));
  }
  for (size_t k = 0; k < pegs.size(); ++k) {
    const float a = pegs[k] * kPi / 180;
    Sprite(wheelGo, "peg" + std::to_string(k), {-std::sin(a) * 252, std::cos(a) * 252}, {16, 16}, "circle",
           {1, 0.95f, 0.8f, 1}, 7);
  }
  Sprite(root, "hub", centre, {96, 96}, "circle", {0.13f, 0.08f, 0.26f, 1}, 8);
  Sprite(root, "hubStar", centre, {52, 52}, "star", theme.gold, 9);

  // The pointer at the top: it ticks when a peg passes.
  GameObject* pointer = Node(root, "pointer", {centre.x, centre.y + 262});
  UISprite* arrow = Sprite(pointer, "arrow", {0, 0}, {56, 56}, "arrow_left", {1, 0.35f, 0.35f, 1}, 10);
  arrow->transform().localEulerAngles.z = 90;
  LotteryCollAudio* tick = pointer->AddComponent<LotteryCollAudio>();
  tick->wheel = dial;
  tick->pegs = pegs;
  tick->AS = pointer->AddComponent<AudioSource>();
  tick->AS->SetClip(MakeTick());
  TweenScale* bob = pointer->AddComponent<TweenScale>();
  bob->from = {1.25f, 0.8f, 1};
  bob->to = {1, 1, 1};
  bob->duration = 0.08f;
  tick->TS = bob;

  // Spins, the countdown, the button.
  GameObject* controls = Node(root, "controls", {0, -250});
  me->L_Button = Button(
                     controls, "L_Button", {0, 0}, {300, 100}, "  SPIN", theme.buttonVideo, [me] { me->CJ(); }, 40)
                     ->gameObject();
  Sprite(me->L_Button, "videoPic", {-80, 0}, {36, 36}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(controls, "leftCaption", {-250, 60}, 22, "SPINS", theme.dim, UIPivot::Center, 12);
  UISprite* badge = Sprite(controls, "leftBadge", {-250, 10}, {74, 74}, "circle", theme.panelRow, 11);
  me->leftTimesLabel = Text(badge->gameObject(), "leftTimesLabel", {0, 0}, 40, "3", theme.text, UIPivot::Center, 12);
  me->YDJText = Text(controls, "YDJText", {0, -75}, 24, "Watch a video for a spin", theme.dim)->gameObject();
  GameObject* djs = Node(controls, "Djs", {0, -118});
  Text(djs, "Caption", {-20, 0}, 24, "Next spin in", theme.dim, UIPivot::Right, 12);
  me->DjsLabel = Text(djs, "DjsLabel", {0, 0}, 28, "", theme.text, UIPivot::Left, 12);
  me->Djs = djs;

  // The prize popup.
  GameObject* menu = Node(root, "GetMenu", {0, 130});
  me->GetMenu = menu;
  Sprite(menu, "Back", {0, 0}, {460, 300}, "rounded", {0.09f, 0.05f, 0.2f, 0.97f}, 20);
  Sprite(menu, "Frame", {0, 0}, {468, 308}, "rounded_outline", theme.gold, 21);
  me->degreeNum = Text(menu, "degreeNum", {0, 95}, 40, "", theme.gold, UIPivot::Center, 22);
  me->coin = Sprite(menu, "coin", {-120, -20}, {80, 80}, "diamond", theme.cyan, 22)->gameObject();
  me->TL = Sprite(menu, "TL", {-120, -20}, {80, 80}, "bolt", theme.gold, 22)->gameObject();
  me->reWardLabel = Text(menu, "reWardLabel", {-70, -20}, 36, "", theme.text, UIPivot::Left, 22);
  me->reWardLabel->width = 300;
  TweenScale* pop = menu->AddComponent<TweenScale>();
  pop->from = {0.4f, 0.4f, 1};
  pop->to = {1, 1, 1};
  pop->duration = 0.25f;
  me->getAnm = pop;
  menu->SetActive(false);

  me->closeBtn = Button(
                     root, "closeBtn", {0, -445}, {240, 76}, "Close", theme.buttonPrimary, [me] { me->Close(); }, 32)
                     ->gameObject();
  root->SetActive(false);
  return root;
}

}  // namespace DailyPanels
