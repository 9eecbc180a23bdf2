#include "scenes/PlayScreens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/OnlinePanels.h"
#include "online/rank.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "scenes/ScreenParts.h"
#include "screens/DifficultJS.h"
#include "screens/PauseButton.h"
#include "screens/ReplayGame.h"
#include "screens/UIJeiSuan.h"

using namespace ScreenParts;

namespace {

// A panel of the result chain that has nothing to show yet: it hands over to the next one as
// soon as it is switched on.
class PassOn : public Component {
 public:
  GameObject* next = nullptr;

 protected:
  void OnEnable() override {
    Invoke("PassOn", 0, [this] {
      gameObject()->SetActive(false);
      if (next) next->SetActive(true);
    });
  }
};

GameObject* BuildResult(GameObject* chain, RhythmGameController* controller) {
  // Paths are the ones the result panel looks up: its parent holds "Top" and "returnBTN".
  GameObject* top = Node(chain, "Top");
  GameObject* star = Node(top, "star", {-300, 590});
  Sprite(star, "icon", {0, 0}, {48, 48}, "star", kGold, 5);
  Text(star, "star_num", {34, 0}, 34, "0", kText, UIPivot::Left);
  Text(star, "star_num_all", {34, -34}, 22, "/ 0", kDim, UIPivot::Left);
  GameObject* coin = Node(top, "coin", {130, 590});
  Sprite(coin, "icon", {0, 0}, {44, 44}, "diamond", kCyan, 5);
  Text(coin, "coin_num", {32, 0}, 34, "0", kText, UIPivot::Left);

  GameObject* panelGo = Node(chain, "JieSuan");
  panelGo->AddComponent<UIPanel>()->depth = 8;
  TweenAlpha* fadeIn = panelGo->AddComponent<TweenAlpha>();
  fadeIn->from = 0;
  fadeIn->to = 1;
  fadeIn->duration = 0.5f;
  Sprite(panelGo, "Back", {0, -20}, {660, 1100}, "rounded", kPanel, 0);
  UIJeiSuan* panel = panelGo->AddComponent<UIJeiSuan>();
  panel->rhy = controller;
  GameObject* title = Node(panelGo, "tltie");
  Text(title, "songName", {0, 460}, 46, "", kText);
  panel->CoverTex = Picture(panelGo, "cover", {-190, 300}, {180, 180}, 2);
  DifficultJS* strip = panelGo->AddComponent<DifficultJS>();
  const Color tiers[3] = {kGreen, kOrange, kRed};
  for (int i = 0; i < 3; ++i)
    strip->Color[size_t(i)] =
        Sprite(panelGo, "Color" + std::to_string(i + 1), {0, 425}, {500, 8}, "rounded", tiers[i], 3)->gameObject();
  GameObject* starRow = Node(panelGo, "stars", {0, -130});
  panel->stars = starRow;
  for (int i = 0; i < 10; ++i) {
    UISprite* slot = Sprite(starRow, "star" + std::to_string(i), {0, 510}, {40, 40}, "star", {0.3f, 0.27f, 0.4f, 1}, 4);
    Sprite(slot->gameObject(), "lit", {0, 0}, {40, 40}, "star", kGold, 5);
    panel->nowStarObj.push_back(slot->gameObject());
  }
  GameObject* grade = Node(panelGo, "grade", {60, 320});
  GameObject* gradeInner = Node(grade, "grade");
  Picture(gradeInner, "grade", {0, 0}, {220, 110}, 5);
  GameObject* complete = Node(panelGo, "complete", {60, 230});
  Text(complete, "Num", {0, 0}, 40, "0.00 %", kText);
  panel->text_WJ = Text(panelGo, "text_WJ", {60, 300}, 44, "ENDLESS", kPink)->gameObject();
  GameObject* score = Node(panelGo, "score", {0, 130});
  Text(score, "Caption", {-250, 0}, 28, "SCORE", kDim, UIPivot::Left);
  Text(score, "Num", {250, 0}, 44, "0", kText, UIPivot::Right);
  Text(score, "BestCaption", {-250, -52}, 24, "BEST", kDim, UIPivot::Left);
  Text(score, "bestNum", {250, -52}, 30, "0", kGold, UIPivot::Right);
  Text(score, "NEW", {30, 40}, 26, "NEW BEST!", kPink, UIPivot::Center, 12);
  GameObject* counts = Node(panelGo, "Grade_Num", {0, -20});
  const std::pair<const char*, const char*> rows[5] = {{"superPerfect_Num", "PERFECT+"},
                                                       {"perfect_Num", "PERFECT"},
                                                       {"great_Num", "GREAT"},
                                                       {"good_Num", "GOOD"},
                                                       {"miss_Num", "MISS"}};
  for (int i = 0; i < 5; ++i) {
    const float y = -float(i) * 40;
    Text(counts, std::string(rows[i].second) + "Caption", {-250, y}, 26, rows[i].second, kDim, UIPivot::Left);
    Text(counts, rows[i].first, {250, y}, 28, "0", kText, UIPivot::Right);
  }
  Text(panelGo, "wanChengCaption", {-250, -230}, 26, "SONG PLAYED", kDim, UIPivot::Left);
  Text(panelGo, "wanChengNum", {250, -230}, 28, "0%", kText, UIPivot::Right);

  GameObject* award = Node(panelGo, "award", {0, -330});
  GameObject* coinShow = Node(award, "Coin", {0, 0});
  Sprite(coinShow, "icon", {-40, 0}, {48, 48}, "diamond", kCyan, 5);
  Text(coinShow, "Num", {-10, 0}, 44, "+0", kText, UIPivot::Left);
  Text(award, "Eff", {0, 50}, 28, "Collected!", kGold)->gameObject()->SetActive(false);
  auto* self = panel;
  UIButton* plain = Button(
      award, "get_btn_2", {-150, -100}, {260, 90}, "", {0.3f, 0.5f, 0.75f, 1}, [self] { self->GetCoin2(); }, 34);
  Text(plain->gameObject(), "Num", {0, 0}, 36, "+0", kText, UIPivot::Center, 23);
  UIButton* video = Button(
      award, "get_btn", {150, -100}, {260, 90}, "", {0.85f, 0.45f, 0.2f, 1}, [self] { self->GetCoin(); }, 34);
  Sprite(video->gameObject(), "video", {-90, 0}, {36, 36}, "play", kText, 23)->gameObject()->tag = "video";
  Text(video->gameObject(), "gain", {10, 0}, 36, "+0", kText, UIPivot::Center, 23);
  UIButton* purch = Button(
      award, "purch_get_btn", {150, -100}, {260, 90}, "", {0.85f, 0.45f, 0.2f, 1}, [self] { self->GetCoin3(); }, 34);
  Text(purch->gameObject(), "gain", {0, 0}, 36, "+0", kText, UIPivot::Center, 23);
  // The buttons come on 3 seconds after the panel (SetBTN_Open).
  for (UIButton* b : {plain, video, purch}) b->gameObject()->SetActive(false);
  panel->GetCoinButton = video->gameObject();
  panel->GetCoinButton2 = plain->gameObject();
  panel->GetCoinButton3 = purch->gameObject();

  GameObject* ret = Node(chain, "returnBTN", {0, -560});
  ret->AddComponent<UIPanel>()->depth = 9;
  Button(ret, "home", {-150, 0}, {260, 90}, "MENU", {0.35f, 0.24f, 0.7f, 1}, [] {
    if (GameCenter* c = GameCenter::instance()) c->ReturnToMain();
  });
  UIButton* again = Button(ret, "replay", {150, 0}, {260, 90}, "REPLAY", {0.2f, 0.62f, 0.42f, 1}, nullptr);
  ReplayGame* replay = again->gameObject()->AddComponent<ReplayGame>();
  again->onClick.push_back([replay] { replay->StartGame(); });
  // The rank board over the whole chain: the button uploads this play's score first.
  GameObject* board = BuildRankPanel(chain)->gameObject();
  Blocker(board, "Dim", 0.5f, -1);
  panel->rankBoard = board;
  panel->rankButton =
      Button(
          panelGo, "rankBtn", {250, 330}, {130, 70}, "RANK", {0.3f, 0.22f, 0.6f, 1}, [self] { self->ShowRank(); }, 28)
          ->gameObject();
  ret->SetActive(false);
  return panelGo;
}

GameObject* BuildTrialEnd(GameObject* ui, GameCenter* center) {
  GameObject* root = Node(ui, "tryEndUI");
  root->AddComponent<UIPanel>()->depth = 9;
  Sprite(root, "Back", {0, 0}, {620, 520}, "rounded", kPanel, 0);
  Text(root, "Title", {0, 190}, 48, "Trial over", kGold);
  GameObject* ad = Node(root, "AD");
  center->endPerSlider = Bar(ad, "progress", {0, 60}, {480, 30}, kPink, false);
  center->perNum = Text(ad, "perNum", {0, 10}, 34, "0%", kText);
  Text(ad, "caption", {0, 110}, 26, "Trial progress towards unlocking", kDim);
  Text(ad, "unlock", {0, -70}, 40, "Song unlocked!", kGreen);
  Text(ad, "lock", {0, -70}, 30, "Keep trying to unlock it", kDim);
  GameObject* star = Node(root, "star");
  Text(star, "Text", {0, 30}, 32, "Collect stars to unlock this song", kText);
  UILabel* coins = Text(root, "tryCoin", {0, -160}, 40, "+0", kCyan);
  TweenPosition* rise = coins->gameObject()->AddComponent<TweenPosition>();
  rise->from = {0, -180, 0};
  rise->to = {0, -140, 0};
  rise->duration = 0.6f;
  rise->SetEnabled(false);
  center->tryCoinLable = coins;
  return root;
}

}  // namespace

void BuildPlayScreens(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  // Pause: the button at the top right, the overlay over the play.
  GameObject* overlay = Node(ui, "PauseUI");
  overlay->AddComponent<UIPanel>()->depth = 12;
  Sprite(overlay, "Dim", {0, 0}, {2400, 2400}, "white", {0.02f, 0.01f, 0.06f, 0.6f}, 0);
  Text(overlay, "Title", {0, 120}, 64, "Paused", kText);
  UIButton* pauseBtn = Button(ui, "PauseButton", {0, 560}, {76, 76}, "", {0.2f, 0.15f, 0.4f, 0.8f}, nullptr);
  UISprite* icon = Sprite(pauseBtn->gameObject(), "icon", {0, 0}, {40, 40}, "pause", kText, 23);
  PauseButton* pause = pauseBtn->gameObject()->AddComponent<PauseButton>();
  pause->rhythmGameController = controller;
  pause->image = icon;
  pause->overlay = overlay;
  Button(overlay, "resume", {0, -40}, {300, 100}, "RESUME", {0.2f, 0.62f, 0.42f, 1}, [pause] { pause->Toggle(); });
  overlay->SetActive(false);

  // The trial end.
  center->tryEndUI = BuildTrialEnd(ui, center);
  center->tryEndUI->SetActive(false);

  // The result chain: medal -> gold box -> puzzle piece -> result panel.
  GameObject* chain = Node(ui, "TopUI");
  chain->AddComponent<UIPanel>()->depth = 7;
  Sprite(chain, "Dim", {0, 0}, {2400, 2400}, "white", {0.03f, 0.02f, 0.08f, 0.75f}, 0);
  GameObject* result = BuildResult(chain, controller);
  result->SetActive(false);
  GameObject* puzzle = Node(chain, "puzzle");
  puzzle->AddComponent<PassOn>()->next = result;
  GameObject* goldBox = Node(chain, "goldBox");
  goldBox->AddComponent<PassOn>()->next = puzzle;
  GameObject* medal = Node(chain, "medal");
  medal->AddComponent<PassOn>()->next = goldBox;
  for (GameObject* g : {puzzle, goldBox, medal}) g->SetActive(false);
  chain->SetActive(false);
  center->TopUI = chain;
  center->medalUI = medal;
}
