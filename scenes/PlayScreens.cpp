/*
 * Builds the panels that surround a play and wires them to GameCenter and RhythmGameController.
 * BuildPrePlay makes the offer shown before the start, with either the gold sword or the
 * double-health panel active, and returns handles to both. BuildPlayScreens makes the pause
 * overlay, the out-of-health panel, the trial end, the result chain and the energy panel. The
 * result chain is a relay in which a stage switches itself off and the next one on, so it is built
 * from its last stage backwards. Much of the wiring is by object name, and those names must stay
 * as they are.
 */
#include "scenes/PlayScreens.h"

#include <cmath>
#include <functional>
#include <string>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/OwnedProducts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/OnlinePanels.h"
#include "online/rank.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "scenes/EnergyParts.h"
#include "scenes/SaveNoticePanel.h"
#include "screens/BuyDoubleHP.h"
#include "screens/BuyTiLi.h"
#include "screens/DifficultJS.h"
#include "screens/HitErrorGraph.h"
#include "screens/MedalControl.h"
#include "screens/PauseButton.h"
#include "screens/Recover.h"
#include "screens/ReplayGame.h"
#include "screens/UIJeiSuan.h"
#include "screens/UseSword.h"

using namespace UIKit;

namespace {

const UITheme& theme = UITheme::Current();

// A panel of the result chain that has nothing to show yet: it hands over to the next one as
// soon as it is switched on.
class PassOn : public Component {
 public:
  // Set right after the component is added; not owned. With null the stage just switches itself
  // off and the chain ends there.
  GameObject* next = nullptr;

 protected:
  // Runs at every switch-on, so the same object can relay again the next time the chain is shown.
  // The hand-over goes through Invoke with a delay of 0 instead of switching objects directly
  // inside OnEnable.
  void OnEnable() override {
    Invoke("PassOn", 0, [this] {
      // Off first, then the next one on, so two neighbouring stages are not active together.
      gameObject()->SetActive(false);
      if (next) next->SetActive(true);
    });
  }
};

// Builds the last stage of the chain. Only "JieSuan" is returned, and the caller hides it; "Top"
// and "returnBTN" are its siblings under the chain and are switched off here, because hiding the
// panel would not hide them. Labels that no field keeps, such as the song name and the score, are
// reached through their object names.
GameObject* BuildResult(GameObject* chain, RhythmGameController* controller) {
  // Paths are the ones the result panel looks up: its parent holds "Top" and "returnBTN".
  GameObject* top = Node(chain, "Top");
  GameObject* star = Node(top, "star", {-300, 590});
  Sprite(star, "icon", {0, 0}, {48, 48}, "star", theme.gold, 5);
  Text(star, "star_num", {34, 0}, 34, "0", theme.text, UIPivot::Left);
  Text(star, "star_num_all", {34, -34}, 22, "/ 0", theme.dim, UIPivot::Left);
  GameObject* coin = Node(top, "coin", {130, 590});
  Sprite(coin, "icon", {0, 0}, {44, 44}, "diamond", theme.cyan, 5);
  Text(coin, "coin_num", {32, 0}, 34, "0", theme.text, UIPivot::Left);
  top->SetActive(false);  // the result panel shows it with the player's totals

  GameObject* panelGo = Node(chain, "JieSuan");
  // The chain's own panel has depth 7, this one 8 and the MENU / REPLAY group 9, so those buttons
  // stay on top of the result.
  panelGo->AddComponent<UIPanel>()->depth = 8;
  TweenAlpha* fadeIn = panelGo->AddComponent<TweenAlpha>();
  fadeIn->from = 0;
  fadeIn->to = 1;
  fadeIn->duration = 0.5f;
  // From under the top bar to the top of the strip the banner advertisement keeps.
  Sprite(panelGo, "Back", {0, -8}, {660, 1076}, "rounded", theme.panel, 0);
  UIJeiSuan* panel = panelGo->AddComponent<UIJeiSuan>();
  panel->rhy = controller;
  // Keep the spelling "tltie": the song name has no field of its own, so its path is the way to
  // reach it.
  GameObject* title = Node(panelGo, "tltie");
  Text(title, "songName", {0, 460}, 46, "", theme.text);
  panel->CoverTex = Picture(panelGo, "cover", {-190, 300}, {180, 180}, 2);
  DifficultJS* strip = panelGo->AddComponent<DifficultJS>();
  const Color tiers[3] = {theme.green, theme.orange, theme.red};
  // The three strips lie on the same spot at the same depth, so they make sense with one shown at
  // a time. Index 0 holds "Color1" in green, index 2 "Color3" in red.
  for (int i = 0; i < 3; ++i)
    strip->Color[size_t(i)] =
        Sprite(panelGo, "Color" + std::to_string(i + 1), {0, 425}, {500, 8}, "rounded", tiers[i], 3)->gameObject();
  GameObject* starRow = Node(panelGo, "stars", {0, -130});
  panel->stars = starRow;
  // The slots start on one spot: the row's -130 plus 510 gives y 380 on the panel, and this loop
  // does not spread them sideways. The "lit" child has the slot's size and lies one depth above
  // it, so switching that child alone turns a star on or off.
  for (int i = 0; i < 10; ++i) {
    UISprite* slot = Sprite(starRow, "star" + std::to_string(i), {0, 510}, {40, 40}, "star", theme.starSlot, 4);
    Sprite(slot->gameObject(), "lit", {0, 0}, {40, 40}, "star", theme.gold, 5);
    panel->nowStarObj.push_back(slot->gameObject());
  }
  // Three nested nodes share one name, so the picture's path from the panel is
  // "grade/grade/grade"; dropping a level would break that path.
  GameObject* grade = Node(panelGo, "grade", {60, 320});
  GameObject* gradeInner = Node(grade, "grade");
  Picture(gradeInner, "grade", {0, 0}, {220, 110}, 5);
  GameObject* complete = Node(panelGo, "complete", {60, 230});
  Text(complete, "Num", {0, 0}, 40, "0.00 %", theme.text);
  // Lies within the grade picture's area (y 265 to 375), so showing both at once would overlap
  // them.
  panel->text_WJ = Text(panelGo, "text_WJ", {60, 300}, 44, "ENDLESS", theme.pink)->gameObject();
  GameObject* score = Node(panelGo, "score", {0, 130});
  Text(score, "Caption", {-250, 0}, 28, "SCORE", theme.dim, UIPivot::Left);
  Text(score, "Num", {250, 0}, 44, "0", theme.text, UIPivot::Right);
  Text(score, "BestCaption", {-250, -52}, 24, "BEST", theme.dim, UIPivot::Left);
  Text(score, "bestNum", {250, -52}, 30, "0", theme.gold, UIPivot::Right);
  Text(score, "NEW", {30, 40}, 26, "NEW BEST!", theme.pink, UIPivot::Center, 12);
  GameObject* counts = Node(panelGo, "Grade_Num", {0, -20});
  // First the object name of the number, then the caption. The caption also names its own object:
  // the last row yields "miss_Num" and "MISSCaption".
  const std::pair<const char*, const char*> rows[5] = {{"superPerfect_Num", "PERFECT+"},
                                                       {"perfect_Num", "PERFECT"},
                                                       {"great_Num", "GREAT"},
                                                       {"good_Num", "GOOD"},
                                                       {"miss_Num", "MISS"}};
  for (int i = 0; i < 5; ++i) {
    // Rows run downwards at 0, -40, -80, -120 and -160 inside a group placed at -20, so MISS ends
    // up at y -180 on the panel.
    const float y = -float(i) * 40;
    Text(counts, std::string(rows[i].second) + "Caption", {-250, y}, 26, rows[i].second, theme.dim, UIPivot::Left);
    Text(counts, rows[i].first, {-20, y}, 28, "0", theme.text, UIPivot::Right);
  }
  // Beside the counts: how early or late the hits were.
  GameObject* errors = Node(panelGo, "HitErrors", {150, -180});
  HitErrorGraph* graph = errors->AddComponent<HitErrorGraph>();
  graph->rhy = controller;
  // The controller is set before Build, but both labels are assigned after it, so Build must not
  // rely on meanLabel or hintLabel.
  graph->Build();
  graph->meanLabel = Text(errors, "mean", {0, 135}, 24, "No hits", theme.text);
  Text(errors, "early", {-125, 100}, 16, "EARLY", theme.dim, UIPivot::Left);
  Text(errors, "late", {125, 100}, 16, "LATE", theme.dim, UIPivot::Right);
  // A child of the panel and not of "HitErrors", so its position is in panel coordinates and
  // hiding the graph's object does not hide it.
  graph->hintLabel = Text(panelGo, "HitErrorHint", {0, -203}, 22, "", theme.pink);
  Text(panelGo, "wanChengCaption", {-250, -230}, 26, "SONG PLAYED", theme.dim, UIPivot::Left);
  Text(panelGo, "wanChengNum", {250, -230}, 28, "0%", theme.text, UIPivot::Right);

  GameObject* award = Node(panelGo, "award", {0, -330});
  GameObject* coinShow = Node(award, "Coin", {0, 0});
  Sprite(coinShow, "icon", {-40, 0}, {48, 48}, "diamond", theme.cyan, 5);
  Text(coinShow, "Num", {-10, 0}, 44, "+0", theme.text, UIPivot::Left);
  Text(award, "Eff", {0, 50}, 28, "Collected!", theme.gold)->gameObject()->SetActive(false);
  auto* self = panel;
  // The numbering crosses over: "get_btn_2" calls GetCoin2 and is stored in GetCoinButton2, while
  // the video button "get_btn" calls GetCoin and is stored in GetCoinButton without a number. Keep
  // each name, handler and field paired when editing.
  UIButton* plain = Button(
      award, "get_btn_2", {-150, -100}, {260, 90}, "", {0.3f, 0.5f, 0.75f, 1}, [self] { self->GetCoin2(); }, 34);
  Text(plain->gameObject(), "Num", {0, 0}, 36, "+0", theme.text, UIPivot::Center, 23);
  UIButton* video = Button(
      award, "get_btn", {150, -100}, {260, 90}, "", theme.buttonVideo, [self] { self->GetCoin(); }, 34);
  // The tag marks the play icon of a video button; the other panels here tag theirs the same way.
  Sprite(video->gameObject(), "video", {-90, 0}, {36, 36}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(video->gameObject(), "gain", {10, 0}, 36, "+0", theme.text, UIPivot::Center, 23);
  // Has exactly the place and size of the video button, so at most one of the two should be on;
  // the plain button at -150 fits beside either.
  UIButton* purch = Button(
      award, "purch_get_btn", {150, -100}, {260, 90}, "", theme.buttonVideo, [self] { self->GetCoin3(); }, 34);
  Text(purch->gameObject(), "gain", {0, 0}, 36, "+0", theme.text, UIPivot::Center, 23);
  // The buttons come on 3 seconds after the panel (SetBTN_Open).
  for (UIButton* b : {plain, video, purch}) b->gameObject()->SetActive(false);
  panel->GetCoinButton = video->gameObject();
  panel->GetCoinButton2 = plain->gameObject();
  panel->GetCoinButton3 = purch->gameObject();

  // MENU and REPLAY come where the collect buttons were, once those are gone.
  GameObject* ret = Node(chain, "returnBTN", {0, -430});
  ret->AddComponent<UIPanel>()->depth = 9;
  // GameCenter is looked up when the button is pressed, not captured now, and a press does nothing
  // if there is no instance.
  Button(ret, "home", {-150, 0}, {260, 90}, "MENU", theme.buttonPrimary, [] {
    if (GameCenter* c = GameCenter::instance()) c->ReturnToMain();
  });
  // Created without a callback because ReplayGame sits on the button's own object and so can only
  // be added once the button exists; the callback follows. BuildPlayScreens later finds this
  // button by the path "returnBTN/replay".
  UIButton* again = Button(ret, "replay", {150, 0}, {260, 90}, "REPLAY", theme.buttonGo, nullptr);
  ReplayGame* replay = again->gameObject()->AddComponent<ReplayGame>();
  again->onClick.push_back([replay] { replay->StartGame(); });
  // The rank board over the whole chain: the button uploads this play's score first.
  GameObject* board = BuildRankPanel(chain)->gameObject();
  Blocker(board, "Dim", 0.5f, -1);
  panel->rankBoard = board;
  panel->rankButton =
      Button(
          panelGo, "rankBtn", {250, 330}, {130, 70}, "RANK", theme.buttonSecondary, [self] { self->ShowRank(); }, 28)
          ->gameObject();
  ret->SetActive(false);
  BuildSaveNotice(panelGo, {0, -340});  // between the collect line and MENU / REPLAY
  return panelGo;
}

// The medal panel: empty until a new medal is won, then the medal, its name and CONTINUE.
GameObject* BuildMedal(GameObject* chain, RhythmGameController* controller, GameObject* next) {
  // The root is a bare host for MedalControl, and what the player sees hangs under "GetMedalAnm",
  // which starts hidden. The component can therefore run with nothing on screen. Unlike PassOn it
  // does not hand over by itself here: CONTINUE calls SetNextStep, and the next stage is given to
  // it as goldBoxPanel.
  GameObject* root = Node(chain, "medal");
  MedalControl* m = root->AddComponent<MedalControl>();
  m->rhythmGameController = controller;
  m->goldBoxPanel = next;
  GameObject* show = Node(root, "GetMedalAnm");
  m->GetMedalAnm = show;
  Sprite(show, "Back", {0, 0}, {640, 900}, "rounded", theme.panel, 1);
  Sprite(show, "Frame", {0, 0}, {648, 908}, "rounded_outline", theme.goldFrame, 2);
  Text(show, "Title", {0, 370}, 60, "NEW MEDAL!", theme.gold, UIPivot::Center, 12);
  m->songName = Text(show, "songName", {0, 300}, 36, "", theme.text, UIPivot::Center, 12);
  Sprite(show, "glow", {0, 60}, {460, 460}, "circle", {1, 0.85f, 0.4f, 0.16f}, 3);
  m->hardWing1 = Picture(show, "hardWing1", {0, 60}, {520, 260}, 4)->gameObject();
  m->hardWing2 = Picture(show, "hardWing2", {0, 60}, {560, 300}, 4)->gameObject();
  // Pairs each wing with its texture, loaded as "Medal/wing1" and "Medal/wing2". Both start
  // hidden, since they are centred on the same point and would cover each other.
  for (auto [wing, name] : {std::pair{m->hardWing1, "wing1"}, std::pair{m->hardWing2, "wing2"}}) {
    wing->GetComponent<UITexture>()->Load(std::string("Medal/") + name);
    wing->SetActive(false);
  }
  // The two medal pictures share one place and depth, so they are alternatives; MedalControl holds
  // a pointer to each.
  m->hardMedal = Picture(show, "hardMedal", {0, 60}, {300, 300}, 5);
  m->expMedal = Picture(show, "expMedal", {0, 60}, {300, 300}, 5);
  m->medal_Label = Text(show, "medal_Label", {0, -170}, 48, "", theme.text, UIPivot::Center, 12);
  Button(
      show, "continue", {0, -330}, {330, 100}, "CONTINUE", theme.buttonGo, [m] { m->SetNextStep(); }, 40);
  show->SetActive(false);
  return root;
}

// Builds the panel and fills the slider, percentage and coin label of GameCenter on the way; the
// caller stores the returned root in tryEndUI and hides it. "AD" and "star" are two separate
// groups under the root, both left on here.
GameObject* BuildTrialEnd(GameObject* ui, GameCenter* center) {
  GameObject* root = Node(ui, "tryEndUI");
  root->AddComponent<UIPanel>()->depth = 9;
  // The play is over: the lanes and read-outs step back behind the panel.
  Sprite(root, "Dim", {0, 0}, {2400, 2400}, "white", {0.02f, 0.01f, 0.06f, 0.6f}, -1);
  Sprite(root, "Back", {0, 0}, {620, 520}, "rounded", theme.panel, 0);
  Text(root, "Title", {0, 190}, 48, "Trial over", theme.gold);
  GameObject* ad = Node(root, "AD");
  center->endPerSlider = Bar(ad, "progress", {0, 60}, {480, 30}, theme.pink, false);
  center->perNum = Text(ad, "perNum", {0, 10}, 34, "0%", theme.text);
  Text(ad, "caption", {0, 110}, 26, "Trial progress towards unlocking", theme.dim);
  // "unlock" and "lock" are opposite results on the same spot, so just one of them should be
  // visible.
  Text(ad, "unlock", {0, -70}, 40, "Song unlocked!", theme.green);
  Text(ad, "lock", {0, -70}, 30, "Keep trying to unlock it", theme.dim);
  GameObject* star = Node(root, "star");
  Text(star, "Text", {0, 30}, 32, "Collect stars to unlock this song", theme.text);
  UILabel* coins = Text(root, "tryCoin", {0, -160}, 40, "+0", theme.cyan);
  // The label rises by 40, from -180 to -140, passing through its resting place at -160.
  TweenPosition* rise = coins->gameObject()->AddComponent<TweenPosition>();
  rise->from = {0, -180, 0};
  rise->to = {0, -140, 0};
  rise->duration = 0.6f;
  // Kept off so that the rise does not play merely because the panel wakes; it has to be enabled
  // when the coins are to be shown.
  rise->SetEnabled(false);
  center->tryCoinLable = coins;
  return root;
}

// The out-of-health panel: the caption, then the revive offer (level: the SS and SSS
// checkpoints; endless: a resume) with its countdown, the balance and a give-up button.
GameObject* BuildRecover(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  // Caption and offer are separate groups, so Recover can show one without the other. The
  // component gets every pointer before the root is hidden, and the caller then hands the root to
  // the controller as gameOverUI.
  GameObject* root = Node(ui, "GameOver");
  root->AddComponent<UIPanel>()->depth = 10;
  Blocker(root, "Dim", 0.6f, 0);
  Recover* r = root->AddComponent<Recover>();
  r->rhy = controller;
  r->GC = center;
  GameObject* caption = Node(root, "gameOverText", {0, 80});
  Text(caption, "Title", {0, 40}, 80, "OUT OF HEALTH", theme.red, UIPivot::Center, 12);
  Text(caption, "Sub", {0, -40}, 30, "The music stops...", theme.dim, UIPivot::Center, 12);
  r->gameOverText = caption;

  GameObject* offer = Node(root, "recover");
  r->recoverUI = offer;
  Sprite(offer, "Back", {0, 0}, {650, 860}, "rounded", theme.panel, 1);
  Sprite(offer, "Frame", {0, 0}, {658, 868}, "rounded_outline", {0.6f, 0.35f, 1.0f, 0.9f}, 2);
  GameObject* t = Node(offer, "t");
  Text(t, "Title", {0, 350}, 60, "REVIVE", theme.gold, UIPivot::Center, 12);
  Text(t, "Sub", {0, 292}, 26, "Rewind to a checkpoint and play on", theme.dim, UIPivot::Center, 12);
  GameObject* wj = Node(offer, "WJ");
  Text(wj, "Title", {0, 350}, 60, "REVIVE", theme.gold, UIPivot::Center, 12);
  Text(wj, "Sub", {0, 292}, 26, "Play on right where you failed", theme.dim, UIPivot::Center, 12);
  UIButton* wjAd = Button(wj, "WJ_AD", {-150, -120}, {270, 110}, "", theme.buttonVideo, [r] { r->WJ_AD(); });
  Sprite(wjAd->gameObject(), "video", {-60, 0}, {44, 44}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(wjAd->gameObject(), "Caption", {20, 0}, 34, "FREE", theme.text, UIPivot::Center, 23);
  UIButton* wjCoin = Button(wj, "WJ_Coin", {150, -120}, {270, 110}, "", theme.buttonCoin, [r] { r->WJ_Coin(); });
  Sprite(wjCoin->gameObject(), "diamond", {-60, 0}, {44, 44}, "diamond", theme.text, 23);
  // The first entry of coin_label. The two checkpoint calls below append theirs, so the order is
  // endless, SS, SSS, and moving any of these steps would reorder the list.
  r->coin_label.push_back(Text(wjCoin->gameObject(), "price", {20, 0}, 36, "-0", theme.text, UIPivot::Center, 23));

  // The countdown ring.
  GameObject* count = Node(offer, "countDown", {0, 180});
  Sprite(count, "ring", {0, 0}, {120, 120}, "ring", theme.pink, 10);
  r->countDownLabel = Text(count, "Num", {0, 0}, 60, "6", theme.text, UIPivot::Center, 12);

  // Where the play failed and where the checkpoints lie.
  GameObject* progress = Node(offer, "progress", {0, 40});
  r->progressGroup = progress;
  Text(progress, "failCaption", {-280, 40}, 24, "FAILED AT", theme.dim, UIPivot::Left, 12);
  // The three bars share x 60 and width 380, so equal values end at the same x and the point of
  // failure can be compared with the checkpoints by eye.
  r->progress_Slider = Bar(progress, "progress_Slider", {60, 40}, {380, 16}, theme.red, false);
  Text(progress, "ssCaption", {-280, -10}, 24, "SS", theme.gold, UIPivot::Left, 12);
  r->ss_Slider = Bar(progress, "ss_Slider", {60, -10}, {380, 16}, theme.gold, false);
  Text(progress, "sssCaption", {-280, -60}, 24, "SSS", theme.pink, UIPivot::Left, 12);
  r->sss_Slider = Bar(progress, "sss_Slider", {60, -60}, {380, 16}, theme.pink, false);

  // The two level revives, each as a video or a coin button, and their unavailable look.
  auto checkpoint = [&](const std::string& name, float x, Color c, std::function<void()> ad, std::function<void()> coin,
                        GameObject** group, GameObject** dim, GameObject** adBtn, GameObject** coinBtn,
                        UILabel** percent) {
    // "ss" becomes "SS" and any other name becomes "SSS". The lower-case form names the groups
    // ("button_ss", "button_ss2"), the upper-case one the caption, the percentage label and the
    // buttons.
    const std::string label = name == "ss" ? "SS" : "SSS";
    GameObject* g = Node(offer, "button_" + name, {x, -140});
    Text(g, "Caption", {0, 82}, 40, label, c, UIPivot::Center, 12);
    *percent = Text(g, label + "_Lable", {0, 44}, 26, "0%", theme.text, UIPivot::Center, 12);
    // The video button and the coin button below have the same place and size, so one at a time is
    // to be shown; both are returned through the out-parameters for Recover to switch.
    UIButton* a = Button(g, "buyBtn_AD_" + label, {0, -30}, {270, 100}, "", theme.buttonVideo, std::move(ad));
    Sprite(a->gameObject(), "video", {-60, 0}, {40, 40}, "play", theme.text, 23)->gameObject()->tag = "video";
    Text(a->gameObject(), "Caption", {20, 0}, 32, "FREE", theme.text, UIPivot::Center, 23);
    UIButton* k = Button(g, "buyBtn_coin_" + label, {0, -30}, {270, 100}, "", theme.buttonCoin, std::move(coin));
    Sprite(k->gameObject(), "diamond", {-60, 0}, {40, 40}, "diamond", theme.text, 23);
    r->coin_label.push_back(Text(k->gameObject(), "price", {20, 0}, 34, "-0", theme.text, UIPivot::Center, 23));
    // The "not reached" look covers the same place as the live group and has no button in it, so
    // nothing there can be pressed to revive. Exactly one of the two groups should be on.
    GameObject* d = Node(offer, "button_" + name + "2", {x, -140});
    Text(d, "Caption", {0, 82}, 40, label, theme.dim, UIPivot::Center, 12);
    Sprite(d, "Back", {0, -30}, {270, 100}, "rounded", {0.25f, 0.22f, 0.32f, 1}, 10);
    Sprite(d, "lock", {-80, -30}, {40, 40}, "lock", theme.dim, 11);
    Text(d, "Text", {20, -30}, 26, "not reached", theme.dim, UIPivot::Center, 12);
    *group = g;
    *dim = d;
    *adBtn = a->gameObject();
    *coinBtn = k->gameObject();
  };
  // The button handlers capture r by value because they outlive this function. The checkpoint
  // lambda captures by reference, which holds since it is called only here. Centres at -155 and
  // 155 with a width of 270 leave a gap of 40 between the two choices.
  checkpoint(
      "ss", -155, theme.gold, [r] { r->AD_ss(); }, [r] { r->coin_ss(); }, &r->button_ss, &r->button_ss2,
      &r->buyBtn_AD_SS, &r->buyBtn_coin_SS, &r->SS_Lable);
  checkpoint(
      "sss", 155, theme.pink, [r] { r->AD_sss(); }, [r] { r->coin_sss(); }, &r->button_sss, &r->button_sss2,
      &r->buyBtn_AD_SSS, &r->buyBtn_coin_SSS, &r->SSS_Lable);

  GameObject* balance = Node(offer, "coin", {0, -275});
  Sprite(balance, "icon", {-30, 0}, {40, 40}, "diamond", theme.cyan, 10);
  r->nowCoinLabel = Text(balance, "coin_num", {0, 0}, 34, "0", theme.text, UIPivot::Left, 12);
  UILabel* poor = Text(offer, "noEnoughCoin", {0, -222}, 30, "Not enough diamonds", theme.red, UIPivot::Center, 14);
  // Slides the warning in from the left. The tween sets the whole position, so its y of -222 has
  // to match the label's own; change the three values together.
  TweenPosition* slide = poor->gameObject()->AddComponent<TweenPosition>();
  slide->from = {-560, -222, 0};
  slide->to = {0, -222, 0};
  slide->duration = 0.3f;
  r->noEnoughCoin = poor->gameObject();
  Button(
      offer, "giveUp", {0, -360}, {300, 84}, "END PLAY", theme.buttonQuiet, [r] { r->GameOver(); }, 32);
  // With the offer off and the caption left on, switching the root on shows "OUT OF HEALTH" first;
  // the offer appears once recoverUI is switched on.
  offer->SetActive(false);
  root->SetActive(false);
  return root;
}

// A sword of sprites, point up, leaning right: blade, guard, grip and pommel.
void DrawSword(GameObject* parent, const std::string& name, Vector2 pos, Color blade, Color hilt, int depth) {
  // The parts are placed in the sword's own coordinates and tilt together with it; -35 degrees
  // turns them clockwise. Seams are hidden by overlap: the blade ends at -70 and the grip starts
  // at -83, both under the guard, which spans -88 to -64 one depth higher. The parts use depth + 1
  // and depth + 2, so a call with 5 occupies 6 and 7.
  GameObject* sword = Node(parent, name, pos);
  sword->transform().localEulerAngles = {0, 0, -35};
  Sprite(sword, "blade", {0, 50}, {34, 240}, "rounded", blade, depth + 1);
  Sprite(sword, "edge", {-6, 50}, {8, 220}, "rounded", {1, 1, 1, 0.7f}, depth + 2);
  Sprite(sword, "guard", {0, -76}, {130, 24}, "rounded", hilt, depth + 2);
  Sprite(sword, "grip", {0, -118}, {24, 70}, "rounded", {0.35f, 0.2f, 0.12f, 1}, depth + 1);
  Sprite(sword, "pommel", {0, -158}, {36, 36}, "circle", hilt, depth + 2);
}

// The double-health panel: a heart, "+6", the song's task, coins or a video, or START.
BuyDoubleHP* BuildDoubleHP(GameObject* mainUI, RhythmGameController* controller) {
  // Returns the component and not the object, since the offer needs StartPlain from it; the caller
  // reaches the object through gameObject(). The panel is left active, and the caller decides
  // whether it stays on.
  GameObject* root = Node(mainUI, "BuyDoubleHP");
  BuyDoubleHP* hp = root->AddComponent<BuyDoubleHP>();
  hp->rhy = controller;
  Sprite(root, "Back", {0, 0}, {650, 1000}, "rounded", theme.panel, 1);
  Sprite(root, "Frame", {0, 0}, {658, 1008}, "rounded_outline", {1.0f, 0.4f, 0.5f, 0.9f}, 2);
  UILabel* song = Text(root, "musicName", {0, 390}, 38, "", theme.text, UIPivot::Center, 12);
  // Read once while building, so the name is that of the song current at this moment; a later
  // change of song would not update it.
  song->SetText(CSV::GetInstance()->GetName(LevelData::GetNowMusicID()));
  Text(root, "Title", {0, 320}, 58, "DOUBLE HEALTH", theme.pink, UIPivot::Center, 12);
  GameObject* balance = Node(root, "coin", {190, 445});
  Sprite(balance, "icon", {0, 0}, {36, 36}, "diamond", theme.cyan, 10);
  hp->nowCoinLabel = Text(balance, "coin_num", {26, 0}, 30, "0", theme.text, UIPivot::Left, 12);
  Sprite(root, "Glow", {0, 150}, {300, 300}, "circle", {1.0f, 0.3f, 0.45f, 0.18f}, 3);
  Sprite(root, "heart", {-50, 160}, {200, 200}, "heart", {0.95f, 0.25f, 0.4f, 1}, 5);
  Sprite(root, "heart2", {60, 130}, {150, 150}, "heart", {1.0f, 0.5f, 0.6f, 1}, 6);
  hp->addHPNum = Text(root, "addHPNum", {150, 230}, 64, "+6", theme.text, UIPivot::Center, 12);
  Text(root, "perk", {0, 0}, 30, "Start with 12 health instead of 6", theme.text, UIPivot::Center, 12);
  GameObject* task = Node(root, "task", {0, -130});
  Sprite(task, "Back", {0, 0}, {560, 110}, "rounded", theme.taskBox, 3);
  Text(task, "t_level", {0, 30}, 24, "SONG TASK", theme.gold, UIPivot::Center, 12);
  const char* const hints[3] = {"Steady beats: aim for grade SS", "Faster now: watch both lanes",
                                "Long runs ahead: extra health keeps you going"};
  // Addresses of the component's fields, so that one loop can create the hints and store them. The
  // hints share one position, so one at a time should be on.
  GameObject** slots[3] = {&hp->s1, &hp->s2, &hp->s3};
  for (int i = 0; i < 3; ++i)
    *slots[i] =
        Text(task, "s" + std::to_string(i + 1), {0, -18}, 24, hints[i], theme.text, UIPivot::Center, 12)->gameObject();

  UIButton* coin = Button(root, "CoinHp", {-155, -290}, {270, 104}, "", theme.buttonCoin, [hp] { hp->CoinHp(); });
  Sprite(coin->gameObject(), "diamond", {-50, 0}, {44, 44}, "diamond", theme.text, 23);
  // A fixed text, like the "+6" and the "12 health instead of 6" above. Nothing here ties it to
  // what CoinHp charges, so a price change has to be made in both places.
  Text(coin->gameObject(), "price", {-20, 0}, 40, "50", theme.text, UIPivot::Left, 23);
  UIButton* ad = Button(root, "ADHP", {155, -290}, {270, 104}, "", theme.buttonVideo, [hp] { hp->ADHP(); });
  Sprite(ad->gameObject(), "video", {-60, 0}, {44, 44}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(ad->gameObject(), "Caption", {20, 0}, 38, "FREE", theme.text, UIPivot::Center, 23);
  UILabel* poor = Text(root, "noEnoughCoin", {0, -212}, 30, "Not enough diamonds", theme.red, UIPivot::Center, 14);
  // The same slide-in as on the revive panel; here the three matching y values are -212.
  TweenPosition* slide = poor->gameObject()->AddComponent<TweenPosition>();
  slide->from = {-560, -212, 0};
  slide->to = {0, -212, 0};
  slide->duration = 0.3f;
  hp->noEnoughCoin = poor->gameObject();
  Button(
      root, "startBtn", {0, -410}, {330, 96}, "START", theme.buttonGo, [hp] { hp->StartPlain(); }, 40);
  return hp;
}

}  // namespace

// False for an offer that was not built, and also when the root itself is on but one of its
// parents is off.
bool PrePlayOffer::isUp() const { return root && root->activeInHierarchy(); }

// Starts without buying anything, through the panel that is on show, the same call its START
// button makes. If double health is chosen but its pointer is null, the sword panel is used; with
// neither, nothing happens.
void PrePlayOffer::StartPlain() const {
  if (carriesDoubleHP && doubleHP)
    doubleHP->StartPlain();
  else if (sword)
    sword->StartPlain();
}

// Builds both panels under one dimmed root and picks one at the end. The root is left on, so the
// offer is up as soon as its parent is active, and the start listener below takes it down. The
// returned struct merely points at objects in the scene.
PrePlayOffer BuildPrePlay(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  GameObject* mainUI = Node(ui, "MainUI");
  mainUI->AddComponent<UIPanel>()->depth = 10;
  Blocker(mainUI, "Dim", 0.55f, 0);
  GameObject* levelBadge = Node(mainUI, "Level_UI", {-220, 445});
  Text(levelBadge, "Text", {0, 0}, 28, "LEVEL", theme.cyan, UIPivot::Center, 12);
  GameObject* wjBadge = Node(mainUI, "WJ", {-220, 445});
  Text(wjBadge, "Text", {0, 0}, 28, "ENDLESS", theme.pink, UIPivot::Center, 12);
  // Both badges occupy the same corner; LEVEL is the default, and showing this one calls for
  // hiding the other.
  wjBadge->SetActive(false);

  GameObject* root = Node(mainUI, "UseSword");
  UseSword* sword = root->AddComponent<UseSword>();
  sword->rhy = controller;
  Sprite(root, "Back", {0, 0}, {650, 1000}, "rounded", theme.panel, 1);
  Sprite(root, "Frame", {0, 0}, {658, 1008}, "rounded_outline", theme.goldFrame, 2);
  sword->musicName = Text(root, "musicName", {0, 390}, 38, "", theme.text, UIPivot::Center, 12);
  Text(root, "Title", {0, 320}, 58, "GOLD SWORD", theme.gold, UIPivot::Center, 12);
  GameObject* balance = Node(root, "coin", {190, 445});
  Sprite(balance, "icon", {0, 0}, {36, 36}, "diamond", theme.cyan, 10);
  sword->nowCoinLabel = Text(balance, "coin_num", {26, 0}, 30, "0", theme.text, UIPivot::Left, 12);
  for (int i = 0; i < 5; ++i) {
    // The angle is in radians, and five steps of 1.25 make 6.25, almost a full turn. The stars
    // thus spread over an ellipse around (0, 150), 150 wide and 100 high to each side: the first
    // is at (150, 150), the second near (47, 245).
    const float a = float(i) * 1.25f;
    Sprite(root, "sparkle" + std::to_string(i), {std::cos(a) * 150, 150 + std::sin(a) * 100}, {26, 26}, "star",
           {1, 0.9f, 0.5f, 0.8f}, 4);
  }
  // Base depth 5 keeps the sword in front of the sparkles at depth 4.
  DrawSword(root, "sword", {0, 160}, {1, 0.82f, 0.3f, 1}, {0.85f, 0.55f, 0.15f, 1}, 5);
  const char* const perks[3] = {"Wider PERFECT window", "Double health: 12", "New block colours"};
  for (int i = 0; i < 3; ++i) {
    const float y = 20 - float(i) * 48;
    Sprite(root, "check" + std::to_string(i), {-190, y}, {32, 32}, "check", theme.green, 10);
    Text(root, "perk" + std::to_string(i), {-160, y}, 30, perks[i], theme.text, UIPivot::Left, 12);
  }
  GameObject* task = Node(root, "task", {0, -175});
  Sprite(task, "Back", {0, 0}, {560, 110}, "rounded", theme.taskBox, 3);
  Text(task, "t_level", {0, 30}, 24, "SONG TASK", theme.gold, UIPivot::Center, 12);
  // Shares its place with "t_level", so the two headings are alternatives.
  Text(task, "t_WJ", {0, 30}, 24, "ENDLESS TASK", theme.pink, UIPivot::Center, 12);
  // The endless hint is a child of its heading and so appears and vanishes with it. The heading's
  // 30 minus 48 gives -18, the same line as the song hints below.
  if (GameObject* t = task->FindChild("t_WJ"))
    Text(t, "hint", {0, -48}, 24, "The song loops and speeds up: survive!", theme.text, UIPivot::Center, 12);
  // Hint labels sit under "task"; t_WJ carries its own.
  const char* const hints[9] = {
      "A gentle song: aim for a full combo",         "Steady beats: aim for grade SS",
      "Faster now: HARD and EXPERT both give stars", "Watch the long notes: hold until they end",
      "Quick doubles ahead: keep both hands ready",  "Dense patterns: a wider PERFECT helps",
      "A tough song: double health gives you room",  "Very hard: every PERFECT counts for SSS",
      "The hardest songs: survive first, then SSS"};
  // Object names start at 2 while the vector starts at 0: s[0] is "s2" and s[8] is "s10". The
  // hints overlap, so a single one should be on.
  for (int i = 0; i < 9; ++i)
    sword->s.push_back(
        Text(task, "s" + std::to_string(i + 2), {0, -18}, 24, hints[i], theme.text, UIPivot::Center, 12)->gameObject());

  UIButton* coin =
      Button(root, "CoinSword", {-155, -310}, {270, 104}, "", theme.buttonCoin, [sword] { sword->CoinSword(); });
  Sprite(coin->gameObject(), "diamond", {-50, 0}, {44, 44}, "diamond", theme.text, 23);
  Text(coin->gameObject(), "price", {-20, 0}, 40, "66", theme.text, UIPivot::Left, 23);
  UIButton* ad = Button(root, "ADSword", {155, -310}, {270, 104}, "", theme.buttonVideo, [sword] { sword->ADSword(); });
  Sprite(ad->gameObject(), "video", {-60, 0}, {44, 44}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(ad->gameObject(), "Caption", {20, 0}, 38, "FREE", theme.text, UIPivot::Center, 23);
  UILabel* poor = Text(root, "noEnoughCoin", {0, -232}, 30, "Not enough diamonds", theme.red, UIPivot::Center, 14);
  TweenPosition* slide = poor->gameObject()->AddComponent<TweenPosition>();
  slide->from = {-560, -232, 0};
  slide->to = {0, -232, 0};
  slide->duration = 0.3f;
  sword->noEnoughCoin = poor->gameObject();
  Button(
      root, "startBtn", {0, -420}, {330, 96}, "START", theme.buttonGo, [sword] { sword->StartPlain(); }, 40);
  // Shares the line at y -478 with ymdLabel: one text is for players without the permanent sword,
  // the other for its owners, so they should not be visible together.
  sword->gift = Text(root, "gift", {0, -478}, 22, "Own it for good: coming to the shop", theme.dim, UIPivot::Center, 12)
                    ->gameObject();
  sword->ymdLabel = Text(root, "ymdLabel", {0, -478}, 24, "Yours for good: the gold sword on every play", theme.gold,
                         UIPivot::Center, 12);
  // The offer goes once the play starts, whichever way it did.
  center->AddStartListener([mainUI] { mainUI->SetActive(false); });

  PrePlayOffer offer;
  offer.root = mainUI;
  offer.sword = sword;
  offer.doubleHP = BuildDoubleHP(mainUI, controller);
  // Plays are counted for the current song at the current difficulty. Double health is offered
  // from the second play on when the count is even: 0, 1 and 3 give the sword, 2 and 4 double
  // health. Endless mode and owners of the gold sword get the sword panel whatever the count.
  const int plays = LevelData::GetPlayTime(LevelData::GetNowMusicID(), LevelData::GetNowLevelDiff());
  offer.carriesDoubleHP = LevelData::IsWJ() != 1 && !OwnedProducts::goldSwordGift() && plays >= 2 && plays % 2 == 0;
  // The same flag, negated here and plain below, leaves exactly one panel on; StartPlain reads it
  // too, so the panel shown and the panel started agree.
  root->SetActive(!offer.carriesDoubleHP);
  offer.doubleHP->gameObject()->SetActive(offer.carriesDoubleHP);
  return offer;
}

namespace {}  // namespace

// Needs the controller and GameCenter to exist already, as their fields receive the roots built
// here. The pause overlay, the out-of-health panel, the trial end and the result chain are hidden
// after wiring and wait to be switched on through those fields. The pause button is left visible.
void BuildPlayScreens(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  // Pause: the button at the top right, the overlay over the play.
  GameObject* overlay = Node(ui, "PauseUI");
  // Depth 12 puts the overlay above the pre-play offer and the out-of-health panel, both at 10,
  // and above the result chain at 7 to 9.
  overlay->AddComponent<UIPanel>()->depth = 12;
  Sprite(overlay, "Dim", {0, 0}, {2400, 2400}, "white", {0.02f, 0.01f, 0.06f, 0.6f}, 0);
  Text(overlay, "Title", {0, 120}, 64, "Paused", theme.text);
  UIButton* pauseBtn = Button(ui, "PauseButton", {0, 560}, {76, 76}, "", {0.2f, 0.15f, 0.4f, 0.8f}, nullptr);
  UISprite* icon = Sprite(pauseBtn->gameObject(), "icon", {0, 0}, {40, 40}, "pause", theme.text, 23);
  // PauseButton sits on the button's own object, and RESUME calls Toggle on this same component,
  // so both ways of resuming go through one pause state.
  PauseButton* pause = pauseBtn->gameObject()->AddComponent<PauseButton>();
  pause->rhythmGameController = controller;
  pause->image = icon;
  pause->overlay = overlay;
  Button(overlay, "resume", {0, -40}, {300, 100}, "RESUME", theme.buttonGo, [pause] { pause->Toggle(); });
  overlay->SetActive(false);

  // Out of health.
  controller->gameOverUI = BuildRecover(ui, center, controller);

  // The trial end.
  center->tryEndUI = BuildTrialEnd(ui, center);
  center->tryEndUI->SetActive(false);

  // The result chain: medal -> gold box -> puzzle piece -> result panel.
  GameObject* chain = Node(ui, "TopUI");
  chain->AddComponent<UIPanel>()->depth = 7;
  // Dark enough that the play's read-outs under the result's top bar do not show through.
  Sprite(chain, "Dim", {0, 0}, {2400, 2400}, "white", theme.resultShade, 0);
  // Built from the end backwards, because a stage needs a pointer to the one after it: result,
  // puzzle, gold box, then medal. A new stage goes between two of these, with the pointer of the
  // stage before it changed.
  GameObject* result = BuildResult(chain, controller);
  result->SetActive(false);
  GameObject* puzzle = Node(chain, "puzzle");
  puzzle->AddComponent<PassOn>()->next = result;
  GameObject* goldBox = Node(chain, "goldBox");
  goldBox->AddComponent<PassOn>()->next = puzzle;
  GameObject* medal = BuildMedal(chain, controller, goldBox);
  // The stages and the chain itself are both off, so showing the medal takes two switches; that is
  // why GameCenter receives the chain as well as the medal.
  for (GameObject* g : {puzzle, goldBox, medal}) g->SetActive(false);
  chain->SetActive(false);
  center->TopUI = chain;
  center->medalUI = medal;

  // A replay without the energy for it opens the buy panel.
  GameObject* buyPanel = EnergyParts::BuildBuyPanel(ui, 20)->gameObject();
  // Matches the names given in BuildResult. Both lookups are checked for null, so after a rename
  // the game still runs, but the replay button is left without its buy panel.
  if (GameObject* replay = chain->FindChild("returnBTN/replay"))
    if (ReplayGame* r = replay->GetComponent<ReplayGame>()) r->buyTiLi = buyPanel;
}
