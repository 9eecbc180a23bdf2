/*
 * Builds the result screen as a tree of objects under the chain and connects it to the component
 * that runs it. BuildResultPanel makes the panel and its UIJeiSuan, then passes that component to
 * BuildAward and BuildReturnButtons, which point the clicks at it and store in it the objects it
 * has to switch. The numbers are placeholders here ("0", "+0", "0 %") until the play's results are
 * written into them. Part of the tree is handed over by pointer and part is found by object name,
 * so names and parents matter as much as the stored fields.
 */
#include "scenes/parts/ResultPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/RankPanel.h"
#include "online/rank.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/DifficultJS.h"
#include "screens/HitErrorGraph.h"
#include "screens/ReplayGame.h"
#include "screens/UIJeiSuan.h"

using namespace UIKit;

namespace {

// The player's totals over the panel (the result panel looks it up as its parent's "Top").
void BuildResultTopBar(GameObject* chain) {
  const UITheme& theme = UITheme::Current();
  GameObject* top = Node(chain, "Top");
  GameObject* star = Node(top, "star", {-300, 590});
  Sprite(star, "icon", {0, 0}, {48, 48}, "star", theme.gold, 5);
  Text(star, "star_num", {34, 0}, 34, "0", theme.text, UIPivot::Left);
  Text(star, "star_num_all", {34, -34}, 22, "/ 0", theme.dim, UIPivot::Left);
  GameObject* coin = Node(top, "coin", {130, 590});
  Sprite(coin, "icon", {0, 0}, {44, 44}, "diamond", theme.cyan, 5);
  Text(coin, "coin_num", {32, 0}, 34, "0", theme.text, UIPivot::Left);
  top->SetActive(false);  // the result panel shows it with the player's totals
}

// The grade counts and, beside them, how early or late the hits were.
void BuildCounts(GameObject* panelGo, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* counts = Node(panelGo, "Grade_Num", {0, -20});
  // Each pair holds the name of the number's object first and the caption shown to the player
  // second. The caption's object takes its name from the shown text, so rewording "GREAT" also
  // renames "GREATCaption", while "great_Num" stays as it is.
  const std::pair<const char*, const char*> rows[5] = {{"superPerfect_Num", "PERFECT+"},
                                                       {"perfect_Num", "PERFECT"},
                                                       {"great_Num", "GREAT"},
                                                       {"good_Num", "GOOD"},
                                                       {"miss_Num", "MISS"}};
  for (int i = 0; i < 5; ++i) {
    // Rows step down 40 units: the first is at 0 and MISS at -160, which is -180 on the panel
    // because the group itself sits at -20.
    const float y = -float(i) * 40;
    Text(counts, std::string(rows[i].second) + "Caption", {-250, y}, 26, rows[i].second, theme.dim, UIPivot::Left);
    // Anchored on its right edge at -20, so longer counts grow left towards the caption and stay
    // clear of the graph on the right.
    Text(counts, rows[i].first, {-20, y}, 28, "0", theme.text, UIPivot::Right);
  }
  GameObject* errors = Node(panelGo, "HitErrors", {150, -180});
  HitErrorGraph* graph = errors->AddComponent<HitErrorGraph>();
  graph->rhy = controller;
  // The controller is set before Build, but both labels are attached after it, so Build itself
  // cannot count on meanLabel or hintLabel from here.
  graph->Build();
  graph->meanLabel = Text(errors, "mean", {0, 135}, 24, "No hits", theme.text);
  Text(errors, "early", {-125, 100}, 16, "EARLY", theme.dim, UIPivot::Left);
  Text(errors, "late", {125, 100}, 16, "LATE", theme.dim, UIPivot::Right);
  // A child of the panel, not of the graph, so its position is in panel units: -203 falls between
  // the MISS row at -180 and the SONG PLAYED row at -230.
  graph->hintLabel = Text(panelGo, "HitErrorHint", {0, -203}, 22, "", theme.pink);
  Text(panelGo, "wanChengCaption", {-250, -230}, 26, "SONG PLAYED", theme.dim, UIPivot::Left);
  Text(panelGo, "wanChengNum", {250, -230}, 28, "0%", theme.text, UIPivot::Right);
}

// The diamonds won and the buttons that collect them (plain, doubled by a video, or the
// purchase's doubling), which come on 3 seconds after the panel (SetBTN_Open).
void BuildAward(GameObject* panelGo, UIJeiSuan* panel) {
  const UITheme& theme = UITheme::Current();
  GameObject* award = Node(panelGo, "award", {0, -330});
  GameObject* coinShow = Node(award, "Coin", {0, 0});
  Sprite(coinShow, "icon", {-40, 0}, {48, 48}, "diamond", theme.cyan, 5);
  Text(coinShow, "Num", {-10, 0}, 44, "+0", theme.text, UIPivot::Left);
  Text(award, "Eff", {0, 50}, 28, "Collected!", theme.gold)->gameObject()->SetActive(false);
  // The clicks hold a bare pointer to the component. The buttons are descendants of the object
  // that carries it, so they belong to the same tree; a button moved out of that tree could
  // outlive what it calls.
  auto* self = panel;
  UIButton* plain = Button(
      award, "get_btn_2", {-150, -100}, {260, 90}, "", theme.buttonDiamond, [self] { self->GetCoin2(); }, 34);
  Text(plain->gameObject(), "Num", {0, 0}, 36, "+0", theme.text, UIPivot::Center, 23);
  UIButton* video = Button(
      award, "get_btn", {150, -100}, {260, 90}, "", theme.buttonVideo, [self] { self->GetCoin(); }, 34);
  Sprite(video->gameObject(), "video", {-90, 0}, {36, 36}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(video->gameObject(), "gain", {10, 0}, 36, "+0", theme.text, UIPivot::Center, 23);
  // Takes exactly the place and size of the video button, so the two cover each other if both are
  // on. Whoever switches them on has to choose one.
  UIButton* purch = Button(
      award, "purch_get_btn", {150, -100}, {260, 90}, "", theme.buttonVideo, [self] { self->GetCoin3(); }, 34);
  Text(purch->gameObject(), "gain", {0, 0}, 36, "+0", theme.text, UIPivot::Center, 23);
  for (UIButton* b : {plain, video, purch}) b->gameObject()->SetActive(false);
  // The numbering does not follow the build order: no number is the video (GetCoin), 2 is the
  // plain collect (GetCoin2) and 3 is the purchase (GetCoin3). Field and method numbers match, so
  // keep them in step.
  panel->GetCoinButton = video->gameObject();
  panel->GetCoinButton2 = plain->gameObject();
  panel->GetCoinButton3 = purch->gameObject();
}

// MENU and REPLAY, where the collect buttons were once those are gone (the result panel
// looks them up as its parent's "returnBTN"), and the rank board over the whole chain: its
// button uploads this play's score first.
void BuildReturnButtons(GameObject* chain, GameObject* panelGo, UIJeiSuan* panel) {
  const UITheme& theme = UITheme::Current();
  // Hangs from the chain beside the panel, so switching the panel off leaves these buttons alone.
  // Its height matches the collect buttons: the award group at -330 plus their -100 gives -430.
  GameObject* ret = PanelRoot(chain, "returnBTN", 9, {0, -430});
  // The game centre is fetched when the button is pressed, not when it is built, and a press
  // without one does nothing.
  Button(ret, "home", {-150, 0}, {260, 90}, "MENU", theme.buttonPrimary, [] {
    if (GameCenter* c = GameCenter::instance()) c->ReturnToMain();
  });
  // Made without a click handler because ReplayGame is placed on the button's own object, which
  // does not exist until Button returns. The handler is added once the component is there.
  UIButton* again = Button(ret, "replay", {150, 0}, {260, 90}, "REPLAY", theme.buttonGo, nullptr);
  ReplayGame* replay = again->gameObject()->AddComponent<ReplayGame>();
  again->onClick.push_back([replay] { replay->StartGame(); });
  GameObject* board = BuildRankPanel(chain)->gameObject();
  Blocker(board, "Dim", 0.5f, -1);
  panel->rankBoard = board;
  // The button lives on the panel while the board it opens hangs from the chain, so the board does
  // not move, fade or switch with the panel as its child would.
  panel->rankButton =
      Button(
          panelGo, "rankBtn", {250, 330}, {130, 70}, "RANK", theme.buttonSecondary, [panel] { panel->ShowRank(); }, 28)
          ->gameObject();
  ret->SetActive(false);
}

}  // namespace

// UIJeiSuan has to be on the panel before BuildAward and BuildReturnButtons run, since both write
// into its fields and capture it in their clicks.
GameObject* BuildResultPanel(GameObject* chain, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  BuildResultTopBar(chain);
  GameObject* panelGo = PanelRoot(chain, "JieSuan", 8);
  // Fades the whole panel in from clear to opaque over half a second.
  TweenAlpha* fadeIn = panelGo->AddComponent<TweenAlpha>();
  fadeIn->from = 0;
  fadeIn->to = 1;
  fadeIn->duration = 0.5f;
  // From under the top bar to the top of the strip the banner advertisement keeps.
  Sprite(panelGo, "Back", {0, -8}, {660, 1076}, "rounded", theme.panel, 0);
  UIJeiSuan* panel = panelGo->AddComponent<UIJeiSuan>();
  panel->rhy = controller;
  // The odd spelling is shared with the menu's song panel, which uses the same component class.
  // Change neither name without checking how that class finds its labels.
  GameObject* title = Node(panelGo, "tltie");
  Text(title, "songName", {0, 460}, 46, "", theme.text);
  panel->CoverTex = Picture(panelGo, "cover", {-190, 300}, {180, 180}, 2);
  DifficultJS* strip = panelGo->AddComponent<DifficultJS>();
  const Color tiers[3] = {theme.green, theme.orange, theme.red};
  // The three strips lie on the same spot at the same depth, and all are on when built, so
  // choosing the one to show is left to DifficultJS. Index 0 is "Color1" in green, 1 is "Color2"
  // in orange and 2 is "Color3" in red.
  for (int i = 0; i < 3; ++i)
    strip->Color[size_t(i)] =
        Sprite(panelGo, "Color" + std::to_string(i + 1), {0, 425}, {500, 8}, "rounded", tiers[i], 3)->gameObject();
  GameObject* starRow = Node(panelGo, "stars", {0, -130});
  panel->stars = starRow;
  // All ten slots start on one point, 510 in a row placed at -130, which is 380 on the panel;
  // nothing here spreads them out. They are pushed in order, so index i in nowStarObj is "star"
  // followed by i, and each has its gold "lit" star one depth above the empty one.
  for (int i = 0; i < 10; ++i) {
    UISprite* slot = Sprite(starRow, "star" + std::to_string(i), {0, 510}, {40, 40}, "star", theme.starSlot, 4);
    Sprite(slot->gameObject(), "lit", {0, 0}, {40, 40}, "star", theme.gold, 5);
    panel->nowStarObj.push_back(slot->gameObject());
  }
  // Three levels share the name "grade": the placed group, an inner group and the picture. A
  // lookup by path needs all three.
  GameObject* grade = Node(panelGo, "grade", {60, 320});
  GameObject* gradeInner = Node(grade, "grade");
  Picture(gradeInner, "grade", {0, 0}, {220, 110}, 5);
  GameObject* complete = Node(panelGo, "complete", {60, 230});
  Text(complete, "Num", {0, 0}, 40, "0.00 %", theme.text);
  // At height 300 this lies inside the grade picture, which covers 265 to 375, so the two overlap
  // when both are on. UIJeiSuan gets the object so that it can switch it.
  panel->text_WJ = Text(panelGo, "text_WJ", {60, 300}, 44, "ENDLESS", theme.pink)->gameObject();
  GameObject* score = Node(panelGo, "score", {0, 130});
  Text(score, "Caption", {-250, 0}, 28, "SCORE", theme.dim, UIPivot::Left);
  Text(score, "Num", {250, 0}, 44, "0", theme.text, UIPivot::Right);
  Text(score, "BestCaption", {-250, -52}, 24, "BEST", theme.dim, UIPivot::Left);
  Text(score, "bestNum", {250, -52}, 30, "0", theme.gold, UIPivot::Right);
  Text(score, "NEW", {30, 40}, 26, "NEW BEST!", theme.pink, UIPivot::Center, 12);
  BuildCounts(panelGo, controller);
  BuildAward(panelGo, panel);
  BuildReturnButtons(chain, panelGo, panel);
  return panelGo;
}
