#include "scenes/MainScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/GetGiftManager.h"
#include "online/OnlinePanels.h"
#include "online/rank.h"
#include "play/AudioPeer.h"
#include "scenes/DailyPanels.h"
#include "scenes/EnergyParts.h"
#include "scenes/EventButtons.h"
#include "scenes/IAPShopPanel.h"
#include "scenes/ProfilePanel.h"
#include "scenes/PuzzlePanels.h"
#include "screens/BuyTiLi.h"
#include "screens/Calibration.h"
#include "screens/CreatMUI.h"
#include "screens/Difficult.h"
#include "screens/Loading.h"
#include "screens/MainMenuColtrol.h"
#include "screens/MainUI.h"
#include "screens/MedalControl.h"
#include "screens/MusicItem.h"
#include "screens/SetBGPic.h"
#include "screens/SetUp.h"
#include "screens/StartGameButtons.h"
#include "screens/UIJeiSuan.h"
#include "screens/UserSetSpeed.h"

using namespace UIKit;

namespace {

const UITheme& theme = UITheme::Current();

// The menu is laid out above a strip along the bottom edge that it never covers: the banner
// advertisement's place (kept free for players without the banner too, so nothing moves when
// it comes or goes). Everything else fits between the top bar and kBottomEdge.
constexpr float kBottomEdge = -548;
// The centre of the list's items; the song panel's figures sit under it, beside the disc.
constexpr float kListY = 185;
// The difficulty tabs and the start panel (its first row of buttons) below them.
constexpr float kDifficultyY = -185;
constexpr float kStartY = -330;
// The speed row, the start panel's lowest, with its slider's thumb (34 high).
constexpr float kSpeedRowY = -180;
static_assert(kStartY + kSpeedRowY - 17 > kBottomEdge, "the speed row must stay above the banner's strip");

// The list item template: frame, cover, disc with the number, lock with what opens it.
GameObject* BuildItem(GameObject* parent) {
  GameObject* item = GameObject::Create("Item", parent);
  item->SetActive(false);
  item->AddComponent<UIPanel>()->depth = 2;
  UISprite* frame = item->AddComponent<UISprite>();
  frame->spriteName = "rounded";
  frame->type = UISpriteType::Sliced;
  frame->SetDimensions(256, 256);
  frame->color = {0.2f, 0.14f, 0.4f, 1};
  item->AddComponent<UICollider>();
  item->AddComponent<UIDragScrollView>();
  MusicItem* m = item->AddComponent<MusicItem>();
  GameObject* glow =
      Sprite(item, "flashLight", {0, 0}, {300, 300}, "ring", {0.6f, 0.9f, 1.0f, 0.55f}, -1)->gameObject();
  m->flashLight = glow;
  m->coverPic = Picture(item, "cover", {0, 0}, {236, 236}, 1);
  GameObject* disc = Node(item, "movePan", {0, -158});
  Sprite(disc, "discBack", {0, 0}, {76, 76}, "circle", {0.1f, 0.07f, 0.2f, 1}, 3);
  Sprite(disc, "ring", {0, 0}, {76, 76}, "ring", theme.cyan, 4);
  Text(disc, "di", {0, 0}, 30, "1", theme.text, UIPivot::Center, 5);
  TweenRotation* spin = disc->AddComponent<TweenRotation>();
  spin->duration = 4;
  spin->style = UITweenStyle::Loop;
  GameObject* locked = Node(item, "locked");
  UISprite* lockBg = Sprite(locked, "LockBG", {0, 0}, {236, 236}, "rounded", {0, 0.1f, 0.15f, 0.72f}, 6);
  m->LockBG = lockBg;
  Sprite(locked, "lockIcon", {0, 50}, {64, 64}, "lock", theme.text, 7);
  GameObject* starUnlock = Node(locked, "starUnlock", {0, -10});
  Sprite(starUnlock, "star", {-30, 0}, {40, 40}, "star", theme.gold, 7);
  m->unlockStarNumLable = Text(starUnlock, "num", {0, 0}, 32, "0", theme.text, UIPivot::Left, 8);
  m->starUnlock = starUnlock;
  GameObject* adUnlock = Node(locked, "AD_Unlock", {0, -10});
  Text(adUnlock, "caption", {0, 18}, 22, "TRIAL", theme.dim, UIPivot::Center, 8);
  m->ADPerSlider = Bar(adUnlock, "ADPerSlider", {0, -12}, {150, 14}, theme.pink, false);
  m->unlockPerLabel = Text(adUnlock, "per", {0, -40}, 24, "0%", theme.text, UIPivot::Center, 8);
  m->AD_Unlock = adUnlock;
  GameObject* coin = Node(locked, "coin", {0, -82});
  Sprite(coin, "diamond", {-34, 0}, {30, 30}, "diamond", theme.cyan, 7);
  m->coinNumLabel = Text(coin, "num", {-14, 0}, 28, "0", theme.text, UIPivot::Left, 8);
  // The medal badges: the ordinary medal at the top right, the expert one at the top left.
  MedalControl* badge = item->AddComponent<MedalControl>();
  badge->isItemUI = true;
  GameObject* medals = Node(item, "medal");
  badge->CriclItem = Picture(medals, "CriclItem", {98, 98}, {92, 92}, 9);
  badge->CriclItem->gameObject()->SetActive(false);
  badge->hardMedal = Picture(medals, "hardMedal", {98, 98}, {76, 76}, 10);
  badge->expMedal = Picture(medals, "expMedal", {-98, 98}, {76, 76}, 10);
  badge->expMedal->gameObject()->SetActive(false);
  return item;
}

// The keys of the menu, the swipe snap and the tap that centres an item.
class MainMenuNav : public Component {
 public:
  SpringPanel* spring = nullptr;
  UIScrollView* scroll = nullptr;
  StartGameButtons* start = nullptr;
  GameObject* settings = nullptr;
  GameObject* buyMusic = nullptr;
  GameObject* buyTiLi = nullptr;
  // Panels over the list (the rank board, the gift codes): Escape closes them.
  std::vector<GameObject*> overlays;
  // Panels over the list that close themselves (the lottery, never mid-spin).
  std::vector<GameObject*> modals;

  void CentreOn(int song) {
    song = std::clamp(song, 1, CSV::GetInstance()->getMusicClount());
    spring->target = {-CreatMUI::kSpacing * float(song), 0, 0};
    spring->SetEnabled(true);
  }
  int NearestSong() const { return int(std::lround(-spring->transform().localPosition.x / CreatMUI::kSpacing)); }

 protected:
  void Start() override {
    scroll->onDragStarted = [this] { spring->SetEnabled(false); };
    scroll->onDragFinished = [this] { CentreOn(NearestSong()); };
  }
  void Update() override {
    if (StartGameButtons::isIntoGame()) return;
    bool panelOpen = (settings && settings->activeSelf()) || (buyTiLi && buyTiLi->activeSelf());
    for (GameObject* o : overlays) panelOpen = panelOpen || o->activeSelf();
    for (GameObject* o : modals) panelOpen = panelOpen || o->activeSelf();
    if (Input::GetKeyDown(KeyCode::Escape)) {
      if (settings) settings->SetActive(false);
      if (buyMusic) buyMusic->SetActive(false);
      if (buyTiLi) buyTiLi->SetActive(false);
      for (GameObject* o : overlays) o->SetActive(false);
    }
    if (panelOpen) return;
    const int current = spring->isActiveAndEnabled() ? int(std::lround(-spring->target.x / CreatMUI::kSpacing))
                                                     : LevelData::GetNowMusicID();
    if (Input::GetKeyDown(KeyCode::LeftArrow)) CentreOn(current - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) CentreOn(current + 1);
    if (Input::GetKeyDown(KeyCode::Return) && start->isOpen() && !spring->isActiveAndEnabled()) start->StartGame();
  }
};

// A row of the settings screen: caption, slider, and what a change does.
UISlider* SettingRow(GameObject* parent, const std::string& name, float y, const std::string& caption,
                     std::function<void()> onChange, int steps = 0) {
  GameObject* row = Node(parent, name, {0, y});
  Text(row, "Caption", {-250, 0}, 32, caption, theme.text, UIPivot::Left, 12);
  UISlider* s = Bar(row, "Slider", {110, 0}, {300, 26}, theme.cyan, true);
  s->numberOfSteps = steps;
  s->onChange.push_back(std::move(onChange));
  return s;
}

// The delay calibration over the settings: a metronome to tap along with, and its suggestion.
GameObject* BuildCalibration(GameObject* ui, UISlider* delaySlider) {
  GameObject* root = Node(ui, "CalibrationPanel");
  root->AddComponent<UIPanel>()->depth = 35;
  Blocker(root, "Dim", 0.6f, 0);
  Sprite(root, "Back", {0, 0}, {600, 720}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 300}, 46, "Calibration", theme.gold, UIPivot::Center, 12);
  Calibration* c = root->AddComponent<Calibration>();
  c->delaySlider = delaySlider;
  c->statusLabel = Text(root, "status", {0, 200}, 28, "", theme.text, UIPivot::Center, 12);
  c->meanLabel = Text(root, "mean", {0, 110}, 40, "", theme.cyan, UIPivot::Center, 12);
  c->spreadLabel = Text(root, "spread", {0, 50}, 30, "", theme.dim, UIPivot::Center, 12);
  c->suggestLabel = Text(root, "suggestion", {0, -40}, 28, "", theme.text, UIPivot::Center, 12);
  c->suggestLabel->overflowMethod = UILabelOverflow::ResizeHeight;
  c->suggestLabel->width = 520;
  c->suggestLabel->alignment = UILabelAlignment::Center;
  Button(
      root, "startBtn", {-140, -170}, {220, 80}, "Start", theme.buttonSecondary, [c] { c->Begin(); }, 32);
  c->applyButton = Button(
                       root, "applyBtn", {140, -170}, {220, 80}, "Apply", theme.buttonVideo, [c] { c->Apply(); }, 32)
                       ->gameObject();
  Button(root, "closeBtn", {0, -280}, {260, 80}, "Done", theme.buttonDone, [root] { root->SetActive(false); });
  root->SetActive(false);
  return root;
}

GameObject* BuildSettings(GameObject* ui) {
  GameObject* root = Node(ui, "SetUpPanel");
  root->AddComponent<UIPanel>()->depth = 30;
  Blocker(root, "Dim", 0.7f, 0);
  Sprite(root, "Back", {0, 0}, {640, 900}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 390}, 50, "Settings", theme.gold, UIPivot::Center, 12);
  SetUp* setUp = root->AddComponent<SetUp>();
  setUp->SoundSlider = SettingRow(root, "Volume", 270, "Hit volume", [setUp] { setUp->SetVolume(); });
  setUp->ShakeSlider = SettingRow(
      root, "Shake", 170, "Vibration", [setUp] { setUp->SetShake(); }, 5);
  setUp->camShakeSlider = SettingRow(root, "CamShake", 70, "Camera shake", [setUp] { setUp->SetCamShake(); });
  setUp->DelaySlider = SettingRow(
      root, "Delay", -30, "Audio delay", [setUp] { setUp->SetDelay(); }, 21);
  setUp->delayValue = Text(root, "DelayValue", {260, -75}, 26, "0 ms", theme.dim, UIPivot::Right, 12);
  GameObject* calibration = BuildCalibration(ui, setUp->DelaySlider);
  Button(
      root, "calibrateBtn", {-160, -82}, {200, 50}, "Calibrate", {0.2f, 0.45f, 0.65f, 1},
      [calibration] { calibration->SetActive(true); }, 26);
  Text(root, "WindowCaption", {0, -140}, 30, "Window", theme.dim, UIPivot::Center, 12);
  auto renderer = [] { return World::Current().GetService<Renderer>(); };
  Button(
      root, "size540", {-200, -215}, {180, 76}, "540x960", theme.buttonSecondary,
      [renderer] {
        if (Renderer* r = renderer()) r->SetSize(540, 960);
      },
      28);
  Button(
      root, "size720", {0, -215}, {180, 76}, "720x1280", theme.buttonSecondary,
      [renderer] {
        if (Renderer* r = renderer()) r->SetSize(720, 1280);
      },
      28);
  Button(
      root, "fullscreen", {200, -215}, {180, 76}, "Fullscreen", theme.buttonSecondary,
      [renderer] {
        if (Renderer* r = renderer()) r->ToggleFullscreen();
      },
      28);
  setUp->V = Text(root, "V", {0, -300}, 26, "", theme.dim, UIPivot::Center, 12);
  Button(root, "closeBtn", {0, -380}, {260, 84}, "Done", theme.buttonDone, [root] { root->SetActive(false); });
  return root;
}

GameObject* BuildLoading(GameObject* ui, Loading** out) {
  GameObject* root = Node(ui, "loadingUI");
  root->AddComponent<UIPanel>()->depth = 40;
  Blocker(root, "Dim", 0.85f, 0);
  Text(root, "Title", {0, 250}, 56, "Get ready", theme.gold, UIPivot::Center, 12);
  Loading* loading = root->AddComponent<Loading>();
  const std::pair<const char*, Color> tiers[3] = {{"EASY", theme.green}, {"HARD", theme.orange}, {"EXPERT", theme.red}};
  GameObject* pics[3];
  for (int i = 0; i < 3; ++i) {
    UISprite* s = Sprite(root, "diffPic" + std::to_string(i + 1), {0, 120}, {300, 90}, "rounded", tiers[i].second, 5);
    Text(s->gameObject(), "Label", {0, 0}, 44, tiers[i].first, theme.text, UIPivot::Center, 12);
    pics[i] = s->gameObject();
  }
  loading->diffPic1 = pics[0];
  loading->diffPic2 = pics[1];
  loading->diffPic3 = pics[2];
  UILabel* tip = Text(root, "tip", {0, -60}, 32, "", theme.text, UIPivot::Center, 12);
  tip->overflowMethod = UILabelOverflow::ResizeHeight;
  tip->width = 560;
  tip->alignment = UILabelAlignment::Center;
  loading->tipText = tip;
  loading->tipString = {
      "Tap the left or right half of the screen as a block reaches the line.",
      "Hold a long block until its tail has passed.",
      "Pass a song's lower tier to open its upper tier.",
      "Stars open new songs five at a time.",
      "Set the audio delay in the settings if blocks feel early or late.",
  };
  *out = loading;
  return root;
}

}  // namespace

void BuildMainScene() {
  CSV& table = *CSV::GetInstance();
  GameObject* ui = UIRoot::Create("UI Root");
  ui->SetActive(false);

  // Background: the current song's cover, dimmed, with a glow that breathes with the music.
  // The shade over the cover is folded into the picture (cover * tint * (1 - a) + shade * a):
  // one full-screen layer instead of two. Where there is no picture (no cover yet, or a
  // window wider than it) the same shade over black lies under it.
  const Color tint{0.45f, 0.42f, 0.55f, 1}, shade{0.04f, 0.02f, 0.1f, 1};
  const float shadeAlpha = 0.62f, keep = 1 - shadeAlpha;
  UITexture* bg = Picture(ui, "BG", {0, 0}, {1280, 1280}, 0);
  bg->color = {tint.r * keep, tint.g * keep, tint.b * keep, 1};
  bg->addColor = {shade.r * shadeAlpha, shade.g * shadeAlpha, shade.b * shadeAlpha, 0};
  bg->gameObject()->AddComponent<SetBGPic>();
  Sprite(ui, "Shade", {0, 0}, {2400, 2400}, "white",
         {shade.r * shadeAlpha, shade.g * shadeAlpha, shade.b * shadeAlpha, 1}, -1);
  UISprite* glow = Sprite(ui, "lightCenter1", {0, kListY + 50}, {620, 620}, "circle", {0.55f, 0.35f, 1.0f, 0.2f}, 2);

  // Top bar: stars, coins, settings; the preview plays on "Top".
  GameObject* top = Node(ui, "Top");
  AudioSource* preview = top->AddComponent<AudioSource>();
  preview->SetLoop(true);
  GameObject* starGroup = Node(top, "star", {-300, 590});
  Sprite(starGroup, "icon", {0, 0}, {48, 48}, "star", theme.gold, 5);
  Text(starGroup, "star_num", {34, 0}, 34, "0", theme.text, UIPivot::Left);
  Text(starGroup, "star_num_all", {34, -34}, 22, "/ 0", theme.dim, UIPivot::Left);
  GameObject* coinGroup = Node(top, "coin", {80, 590});
  Sprite(coinGroup, "icon", {0, 0}, {44, 44}, "diamond", theme.cyan, 5);
  Text(coinGroup, "coin_num", {32, 0}, 34, "0", theme.text, UIPivot::Left);
  EnergyParts::BuildEnergyLabels(top, -130, 590);
  GameObject* settings = BuildSettings(ui);
  Button(
      top, "setBtn", {300, 590}, {86, 70}, "\xE2\x9A\x99", theme.buttonSecondary,
      [settings] { settings->SetActive(true); }, 40);

  // The song panel: number, name, stars, grade, percentage and best score of the centred song.
  GameObject* panel = Node(ui, "JeSuan");
  UIJeiSuan* songPanel = panel->AddComponent<UIJeiSuan>();
  songPanel->isMainUI = true;
  Text(panel, "ID", {0, 494}, 30, "1.", theme.dim);
  GameObject* title = Node(panel, "tltie");
  Text(title, "songName", {0, 452}, 48, "", theme.text);
  for (int i = 0; i < 10; ++i) {
    UISprite* slot = Sprite(panel, "star" + std::to_string(i), {0, 382}, {38, 38}, "star", theme.starSlot, 4);
    Sprite(slot->gameObject(), "lit", {0, 0}, {38, 38}, "star", theme.gold, 5);
    songPanel->nowStarObj.push_back(slot->gameObject());
  }
  const float statsY = kListY - 240;
  GameObject* gradeGroup = Node(panel, "grade", {-170, statsY});
  GameObject* gradeInner = Node(gradeGroup, "grade");
  UITexture* gradePic = Picture(gradeInner, "grade", {0, 0}, {176, 88}, 5);
  GameObject* complete = Node(panel, "complete", {170, statsY + 15});
  Text(complete, "Num", {0, 0}, 40, "0.00 %", theme.text);
  Text(complete, "Caption", {0, 36}, 22, "BEST %", theme.dim);
  Text(panel, "scoreCaption", {170, statsY - 25}, 22, "BEST SCORE", theme.dim);
  Text(panel, "score", {170, statsY - 55}, 32, "0", theme.gold);
  Text(gradeGroup, "Caption", {0, 58}, 22, "GRADE", theme.dim);

  // The list.
  GameObject* list = Node(ui, "MusicList", {0, kListY});
  UIPanel* listPanel = list->AddComponent<UIPanel>();
  listPanel->depth = 1;
  SpringPanel* spring = list->AddComponent<SpringPanel>();
  spring->strength = 12;
  UIScrollView* scroll = list->AddComponent<UIScrollView>();
  scroll->movement = UIScrollMovement::Horizontal;
  scroll->restrictWithinPanel = false;
  scroll->momentumAmount = 0;
  list->transform().localPosition = {-CreatMUI::kSpacing * float(LevelData::GetNowMusicID()), 0, 0};
  GameObject* swipe = Node(ui, "SwipeArea", {0, kListY});
  swipe->AddComponent<UICollider>()->size = {2400, 400};
  swipe->AddComponent<UIDragScrollView>()->scrollView = scroll;
  GameObject* content = Node(list, "Content", {0, kListY - 50});
  content->AddComponent<CreatMUI>();
  Resources::RegisterTemplate("Item", [](GameObject* parent) {
    GameObject* item = BuildItem(parent);
    item->SetActive(true);
    return item;
  });

  // Difficulty panel: the lower and the upper tier of the song.
  GameObject* diffGo = Node(ui, "Difficult", {0, kDifficultyY});
  Difficult* diff = diffGo->AddComponent<Difficult>();
  auto tab = [&](const std::string& group, const std::string& button, float x, const std::string& caption, Color c,
                 std::function<void()> onClick) {
    GameObject* g = Node(diffGo, group, {x, 0});
    UIButton* b = Button(g, group + "Tab", {0, 0}, {230, 80}, caption, theme.tab, std::move(onClick), 34);
    b->gameObject()->GetComponent<UISprite>()->depth = 18;
    UISprite* sel = Sprite(g, button, {0, 0}, {238, 88}, "rounded_outline", c, 21);
    return sel->gameObject();
  };
  diff->easyBtn = tab("easy", "easyBtn", -125, "EASY", theme.green, [diff] { diff->Set_A_Btn(); });
  diff->hardBtn2 = tab("hard2", "hardBtn2", -125, "HARD", theme.orange, [diff] { diff->Set_A_Btn(); });
  diff->hardBtn = tab("hard", "hardBtn", 125, "HARD", theme.orange, [diff] { diff->Set_B_Btn(); });
  diff->expBtn = tab("exp", "expBtn", 125, "EXPERT", theme.red, [diff] { diff->Set_B_Btn(); });
  diff->Locker1 = Sprite(diffGo, "Locker1", {215, 28}, {36, 36}, "lock", theme.text, 24)->gameObject();
  diff->Locker2 = Sprite(diffGo, "Locker2", {215, 28}, {36, 36}, "lock", theme.text, 24)->gameObject();
  const Color tierColours[3] = {theme.green, theme.orange, theme.red};
  for (int i = 0; i < 3; ++i) {
    const float x = i == 0 ? -125.0f : (i == 1 ? 0.0f : 125.0f);
    diff->Color[size_t(i)] =
        Sprite(diffGo, "Color" + std::to_string(i + 1), {0, -52}, {480, 8}, "rounded", tierColours[i], 17)
            ->gameObject();
    diff->unlockTip[size_t(i)] =
        Text(diffGo, "unlockTip" + std::to_string(i + 1), {x, 48}, 20, "NEW", theme.gold, UIPivot::Center, 25)
            ->gameObject();
  }
  // The markers of unlockTip2 sit over whichever tab shows that tier.
  diff->unlockTip[0]->transform().localPosition = {-40, 48, 0};
  diff->unlockTip[1]->transform().localPosition = {40, 48, 0};
  diff->unlockTip[2]->transform().localPosition = {210, 48, 0};
  diff->tips1 = Text(diffGo, "tips1", {0, -75}, 26, "Pass EASY first to open HARD", theme.gold)->gameObject();
  diff->tips2 = Text(diffGo, "tips2", {0, -75}, 26, "Reach grade S on HARD to open EXPERT", theme.gold)->gameObject();
  diff->tips1->SetActive(false);
  diff->tips2->SetActive(false);
  GameObject* teachGroup = Node(diffGo, "teach");
  diff->teachGroup = teachGroup;
  diff->teach[0] = Text(teachGroup, "teach0", {0, -75}, 24, "Start with EASY", theme.cyan)->gameObject();
  diff->teach[1] = Text(teachGroup, "teach1", {0, -75}, 24, "HARD is open: give it a try", theme.cyan)->gameObject();
  diff->teach[2] = Text(teachGroup, "teach2", {0, -75}, 24, "Press PLAY to start", theme.cyan)->gameObject();
  diff->teach[3] =
      Text(teachGroup, "teach3", {0, -75}, 24, "Grades earn stars; stars open songs", theme.cyan)->gameObject();
  for (GameObject* t : diff->teach) t->SetActive(false);

  // Start panel.
  GameObject* startGo = Node(ui, "StartPanel", {0, kStartY});
  StartGameButtons* start = startGo->AddComponent<StartGameButtons>();
  start->difficultyPanel = diffGo;
  start->playBtn =
      Button(
          startGo, "playBtn", {0, 0}, {330, 100}, "PLAY", theme.buttonGo, [start] { start->StartGame(); }, 48)
          ->gameObject();
  start->wjBtn =
      Button(
          startGo, "wjBtn", {0, -98}, {260, 72}, "ENDLESS", theme.buttonPrimary, [start] { start->StartWJ(); }, 32)
          ->gameObject();
  for (GameObject* b : {start->playBtn, start->wjBtn}) ReportOnClick(b, MyEventBtn::BtnName::level_start);
  start->tryPlayBtn = Button(
                          startGo, "tryPlayBtn", {-160, 0}, {290, 100}, "TRIAL", {0.72f, 0.25f, 0.55f, 1},
                          [start] { start->StartGame(); }, 42)
                          ->gameObject();
  Sprite(start->tryPlayBtn, "video", {-100, 0}, {40, 40}, "play", theme.text, 23)->gameObject()->tag = "video";
  GameObject* buyGroup = Node(startGo, "buy", {160, 0});
  UIButton* buy = Button(
      buyGroup, "buyBtn", {0, 0}, {290, 100}, "", {0.85f, 0.5f, 0.15f, 1}, [start] { start->BuyMusic(); }, 42);
  start->buyBtn = buy->gameObject();
  Sprite(start->buyBtn, "diamond", {-50, 0}, {44, 44}, "diamond", theme.text, 23);
  start->CoinNumNeedLable = Text(start->buyBtn, "price", {-20, 0}, 42, "0", theme.text, UIPivot::Left, 23);
  GameObject* openTips = Node(startGo, "openTips", {0, 0});
  Sprite(openTips, "Back", {0, 0}, {560, 120}, "rounded", {0.12f, 0.08f, 0.26f, 0.9f}, 15);
  Text(openTips, "caption", {-30, 22}, 30, "Collect", theme.dim, UIPivot::Right, 16);
  Sprite(openTips, "star", {10, 22}, {36, 36}, "star", theme.gold, 16);
  UILabel* need = Text(openTips, "num", {34, 22}, 34, "0", theme.gold, UIPivot::Left, 16);
  Text(openTips, "caption2", {0, -25}, 26, "stars to open the next songs", theme.dim, UIPivot::Center, 16);
  start->openTips = openTips;
  start->StartNumTween = need;
  GameObject* waitTip = Node(startGo, "waitOpenTip", {0, 0});
  Sprite(waitTip, "Back", {0, 0}, {560, 120}, "rounded", {0.12f, 0.08f, 0.26f, 0.9f}, 15);
  Text(waitTip, "caption", {0, 0}, 32, "More songs are on their way!", theme.pink, UIPivot::Center, 16);
  start->waitOpenTip = waitTip;
  waitTip->SetActive(false);
  openTips->SetActive(false);
  // Shown after a tap on the price: in the second row, where a locked song has no ENDLESS.
  UILabel* noCoin = Text(startGo, "noCoinShow", {0, -98}, 30, "Not enough diamonds", theme.red);
  start->noCoinShow = noCoin->gameObject();
  Fade(start->noCoinShow, 1, 0, 0.5f, 1.0f);
  start->noCoinShow->SetActive(false);
  // The note speed of the song, under the start buttons; locked songs show the lock.
  GameObject* speedGo = Node(startGo, "SpeedControler", {0, kSpeedRowY});
  UserSetSpeed* speed = speedGo->AddComponent<UserSetSpeed>();
  start->SpeedControler = speedGo;
  speed->UIAudioSource = preview;
  Text(speedGo, "caption", {-250, 0}, 24, "SPEED", theme.dim, UIPivot::Left, 16);
  speed->speedSlider = Bar(speedGo, "speedSlider", {20, 0}, {300, 14}, theme.cyan, true);
  speed->BoxColl = speed->speedSlider->gameObject()->GetComponent<UICollider>();
  speed->BoxColl->size = {330, 60};
  speed->tumb =
      Sprite(speed->speedSlider->gameObject(), "tumb", {0, 0}, {8, 34}, "rounded", theme.text, 18)->gameObject();
  speed->speedLabel = Text(speedGo, "speedNum", {250, 0}, 26, "1.00x", theme.text, UIPivot::Right, 16);
  const char* const tipTexts[5] = {"Slowest notes: 0.9x", "A little slower", "Normal speed", "A little faster",
                                   "Fastest notes: 1.1x, +2% score"};
  for (int i = 0; i < 5; ++i) {
    UILabel* tip = Text(speedGo, "tip" + std::to_string(i), {20, 27}, 20, tipTexts[i], theme.gold, UIPivot::Center, 19);
    speed->tips.push_back(tip->gameObject());
  }
  UIButton* locker = Button(
      speedGo, "locker", {20, 0}, {320, 44}, "", {0.16f, 0.12f, 0.3f, 0.95f}, [speed] { speed->OpenUnlockMenu(); }, 22);
  locker->gameObject()->GetComponent<UISprite>()->depth = 20;
  Sprite(locker->gameObject(), "lock", {-120, 0}, {28, 28}, "lock", theme.text, 23);
  Text(locker->gameObject(), "Text", {10, 0}, 22, "Unlock speed control", theme.text, UIPivot::Center, 23);
  speed->locker = locker->gameObject();
  GameObject* menu = Node(startGo, "unlockMenu", {0, 320 - 70});
  menu->AddComponent<UIPanel>()->depth = 45;
  Blocker(menu, "Dim", 0.5f, 0);
  Sprite(menu, "Back", {0, 0}, {580, 360}, "rounded", theme.panel, 1);
  Text(menu, "Title", {0, 120}, 38, "SPEED CONTROL", theme.gold, UIPivot::Center, 5);
  Text(menu, "Sub", {0, 66}, 24, "Set this song's note speed from 0.9x to 1.1x", theme.dim, UIPivot::Center, 5);
  UIButton* byCoin = Button(menu, "UnlockSpeedByCoin", {-135, -40}, {240, 96}, "", theme.buttonCoin,
                            [speed] { speed->UnlockSpeedByCoin(); });
  Sprite(byCoin->gameObject(), "diamond", {-45, 0}, {40, 40}, "diamond", theme.text, 23);
  Text(byCoin->gameObject(), "price", {-15, 0}, 36, "200", theme.text, UIPivot::Left, 23);
  UIButton* byAd = Button(menu, "UnlockSpeedByAD", {135, -40}, {240, 96}, "", theme.buttonVideo,
                          [speed] { speed->UnlockSpeedByAD(); });
  Sprite(byAd->gameObject(), "video", {-55, 0}, {40, 40}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(byAd->gameObject(), "Caption", {20, 0}, 34, "FREE", theme.text, UIPivot::Center, 23);
  Button(
      menu, "close", {0, -135}, {200, 60}, "LATER", theme.buttonQuiet, [menu] { menu->SetActive(false); }, 26);
  UILabel* poor = Text(menu, "noCoinShow", {0, 20}, 28, "Not enough diamonds", theme.red, UIPivot::Center, 6);
  Fade(poor->gameObject(), 1, 0, 0.5f, 0.5f);
  poor->gameObject()->SetActive(false);
  speed->noCoinShow = poor->gameObject();
  speed->unlockMenu = menu;
  menu->SetActive(false);
  UILabel* unlocked = Text(startGo, "unlockEff", {0, 95}, 34, "Unlocked!", theme.gold, UIPivot::Center, 30);
  start->unlockEff = unlocked->gameObject();
  Fade(start->unlockEff, 1, 0, 0.6f, 1.2f);

  // The board of the centred song, from the start panel; the gift codes, from the top bar.
  GameObject* board = BuildRankPanel(ui)->gameObject();
  Blocker(board, "Dim", 0.5f, -1);
  start->rankUI = Button(
                      startGo, "rankBtn", {240, -98}, {150, 72}, "RANK", theme.buttonSecondary,
                      [board] { board->SetActive(true); }, 30)
                      ->gameObject();
  GameObject* gifts = BuildGiftPanel(ui)->gameObject();
  Blocker(gifts, "Dim", 0.6f, -1);
  Button(
      top, "giftBtn", {300, 505}, {86, 60}, "GIFT", theme.buttonSecondary, [gifts] { gifts->SetActive(true); }, 24);

  // The panel a tap on a locked song shows.
  GameObject* buyMusic = Node(ui, "buyMusic", {0, -50});
  Sprite(buyMusic, "Back", {0, 0}, {520, 90}, "rounded", {0.1f, 0.06f, 0.22f, 0.92f}, 40);
  Text(buyMusic, "Text", {0, 0}, 28, "Locked: play a trial or buy it", theme.text, UIPivot::Center, 41);
  Fade(buyMusic, 1, 0, 0.5f, 1.5f);
  buyMusic->SetActive(false);
  UISprite* black = Sprite(ui, "blackBG", {0, 0}, {2400, 2400}, "white", {0, 0, 0, 0}, 50);
  Fade(black->gameObject(), 0.35f, 0, 0.35f);

  // Under the top bar, where nothing else is.
  Text(ui, "hint", {0, 527}, 22, "\xE2\x97\x80  swipe or use the arrow keys  \xE2\x96\xB6", theme.dim);

  // Loading: the start shows it by sending "OnClick" to "playloading".
  Loading* loading = nullptr;
  GameObject* loadingGo = BuildLoading(ui, &loading);
  loadingGo->SetActive(false);
  start->loadingUI = loadingGo;
  GameObject* playloading = Node(ui, "playloading");
  start->playloading = playloading;
  start->coverPic = Picture(loadingGo, "cover", {0, 380}, {180, 180}, 5)->gameObject();

  // Decoration, keys.
  GameObject* deco = Node(ui, "MainUI");
  MainUI* mainUI = deco->AddComponent<MainUI>();
  mainUI->lightCenter.push_back(glow);
  mainUI->gradePic = gradeInner;
  mainUI->redDot = PuzzlePanels::BuildPuzzleBtn(top, -295, 505);
  AudioPeer* peer = deco->AddComponent<AudioPeer>();
  peer->audioSource = preview;
  MainMenuNav* nav = deco->AddComponent<MainMenuNav>();
  nav->spring = spring;
  nav->scroll = scroll;
  nav->start = start;
  nav->settings = settings;
  nav->buyMusic = buyMusic;
  // The energy buy panel, above the settings and below the loading panel.
  start->buyTiLi = EnergyParts::BuildBuyPanel(ui, 35)->gameObject();
  nav->buyTiLi = start->buyTiLi;
  nav->overlays = {board, gifts, BuildIAPShopPanel(ui, top)};
  const DailyPanels::Entries daily = DailyPanels::BuildMainMenuEntries(ui, top, mainUI, start);
  nav->overlays.insert(nav->overlays.end(), daily.panels.begin(), daily.panels.end());
  nav->modals.push_back(daily.lottery);
  ProfilePanel::BuildBadge(top, -300, 5);
  settings->SetActive(false);

  (void)gradePic;
  (void)table;
  ui->SetActive(true);
  // The song panel starts (and counts the stars) before the list items do: they unlock by them.
  playloading->AddComponent<Component>()->RegisterMessage(
      "OnClick", [loadingGo](const std::string&) { loadingGo->SetActive(true); });
}
