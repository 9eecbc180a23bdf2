/*
 * Builds the whole out-of-health panel around one Recover component, which is created first so
 * that the helpers can fill its fields and the buttons can call its methods. Under the root sit
 * the caption and the revive offer; the offer holds the endless revive, the level heading with its
 * two checkpoints, and the shared countdown, progress bars and balance. Groups that exclude each
 * other are laid over one another, and Recover is given the checkpoint variants as separate
 * objects to switch.
 */
#include "scenes/parts/RecoverPanel.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/Recover.h"

using namespace UIKit;

namespace {

// The endless mode's revive ("WJ"): play on where the play failed, for a video or diamonds.
void BuildEndlessRevive(GameObject* offer, Recover* r) {
  const UITheme& theme = UITheme::Current();
  // Its title and subtitle lie exactly where those of "t" do in BuildRecoverPanel, so the two
  // groups must not be on together.
  GameObject* wj = Node(offer, "WJ");
  Text(wj, "Title", {0, 350}, 60, "REVIVE", theme.gold, UIPivot::Center, 12);
  Text(wj, "Sub", {0, 292}, 26, "Play on right where you failed", theme.dim, UIPivot::Center, 12);
  // The handlers hold `r` as a raw pointer; it belongs to the panel's root, which is above these
  // buttons in the tree.
  UIButton* wjAd = Button(wj, "WJ_AD", {-150, -120}, {270, 110}, "", theme.buttonVideo, [r] { r->WJ_AD(); });
  Sprite(wjAd->gameObject(), "video", {-60, 0}, {44, 44}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(wjAd->gameObject(), "Caption", {20, 0}, 34, "FREE", theme.text, UIPivot::Center, 23);
  UIButton* wjCoin = Button(wj, "WJ_Coin", {150, -120}, {270, 110}, "", theme.buttonCoin, [r] { r->WJ_Coin(); });
  Sprite(wjCoin->gameObject(), "diamond", {-60, 0}, {44, 44}, "diamond", theme.text, 23);
  // Price labels are appended in the order of the build calls: endless, then SS, then SSS.
  // Swapping those calls changes the indexes.
  r->coin_label.push_back(Text(wjCoin->gameObject(), "price", {20, 0}, 36, "-0", theme.text, UIPivot::Center, 23));
}

// The countdown ring, where the play failed and where the checkpoints lie.
void BuildReviveProgress(GameObject* offer, Recover* r) {
  const UITheme& theme = UITheme::Current();
  GameObject* count = Node(offer, "countDown", {0, 180});
  Sprite(count, "ring", {0, 0}, {120, 120}, "ring", theme.pink, 10);
  r->countDownLabel = Text(count, "Num", {0, 0}, 60, "6", theme.text, UIPivot::Center, 12);

  GameObject* progress = Node(offer, "progress", {0, 40});
  // Kept as a group so that the three captions and bars can be switched in one go.
  r->progressGroup = progress;
  Text(progress, "failCaption", {-280, 40}, 24, "FAILED AT", theme.dim, UIPivot::Left, 12);
  // All three bars have the same x and width (from -130 to 250), so equal shares of the song line
  // up and the failure can be compared with the checkpoints by eye.
  r->progress_Slider = Bar(progress, "progress_Slider", {60, 40}, {380, 16}, theme.red, false);
  Text(progress, "ssCaption", {-280, -10}, 24, "SS", theme.gold, UIPivot::Left, 12);
  r->ss_Slider = Bar(progress, "ss_Slider", {60, -10}, {380, 16}, theme.gold, false);
  Text(progress, "sssCaption", {-280, -60}, 24, "SSS", theme.pink, UIPivot::Left, 12);
  r->sss_Slider = Bar(progress, "sss_Slider", {60, -60}, {380, 16}, theme.pink, false);
}

// A level revive (SS or SSS) as a video or a diamond button ("button_ss"), and its look when
// the checkpoint was not reached ("button_ss2").
void BuildCheckpoint(GameObject* offer, Recover* r, const std::string& name, float x, Color c, std::function<void()> ad,
                     std::function<void()> coin, GameObject** group, GameObject** dim, GameObject** adBtn,
                     GameObject** coinBtn, UILabel** percent) {
  const UITheme& theme = UITheme::Current();
  // Any name but "ss" is labelled "SSS"; a third checkpoint would need a case here. The lower-case
  // name goes into the group's object name, the label into those of the buttons and the
  // percentage.
  const std::string label = name == "ss" ? "SS" : "SSS";
  GameObject* g = Node(offer, "button_" + name, {x, -140});
  Text(g, "Caption", {0, 82}, 40, label, c, UIPivot::Center, 12);
  *percent = Text(g, label + "_Lable", {0, 44}, 26, "0%", theme.text, UIPivot::Center, 12);
  // The video and the diamond button have the same place and size, so one of them has to be off.
  // Both are handed back through the out parameters for that.
  UIButton* a = Button(g, "buyBtn_AD_" + label, {0, -30}, {270, 100}, "", theme.buttonVideo, std::move(ad));
  Sprite(a->gameObject(), "video", {-60, 0}, {40, 40}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(a->gameObject(), "Caption", {20, 0}, 32, "FREE", theme.text, UIPivot::Center, 23);
  UIButton* k = Button(g, "buyBtn_coin_" + label, {0, -30}, {270, 100}, "", theme.buttonCoin, std::move(coin));
  Sprite(k->gameObject(), "diamond", {-60, 0}, {40, 40}, "diamond", theme.text, 23);
  r->coin_label.push_back(Text(k->gameObject(), "price", {20, 0}, 34, "-0", theme.text, UIPivot::Center, 23));
  // The unavailable look stands at the same spot as the group above. It has a plain sprite in
  // place of a button, so there is nothing to press.
  GameObject* d = Node(offer, "button_" + name + "2", {x, -140});
  Text(d, "Caption", {0, 82}, 40, label, theme.dim, UIPivot::Center, 12);
  Sprite(d, "Back", {0, -30}, {270, 100}, "rounded", theme.unavailable, 10);
  Sprite(d, "lock", {-80, -30}, {40, 40}, "lock", theme.dim, 11);
  Text(d, "Text", {20, -30}, 26, "not reached", theme.dim, UIPivot::Center, 12);
  *group = g;
  *dim = d;
  *adBtn = a->gameObject();
  *coinBtn = k->gameObject();
}

}  // namespace

GameObject* BuildRecoverPanel(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(ui, "GameOver", 10);
  Blocker(root, "Dim", 0.6f, 0);
  // Added before any child is built: the helpers below write into it, and the button handlers
  // capture it.
  Recover* r = root->AddComponent<Recover>();
  r->rhy = controller;
  r->GC = center;
  // Beside the offer, not inside it, so the caption can be shown while the offer is still off.
  GameObject* caption = Node(root, "gameOverText", {0, 80});
  Text(caption, "Title", {0, 40}, 80, "OUT OF HEALTH", theme.red, UIPivot::Center, 12);
  Text(caption, "Sub", {0, -40}, 30, "The music stops...", theme.dim, UIPivot::Center, 12);
  r->gameOverText = caption;

  GameObject* offer = Node(root, "recover");
  r->recoverUI = offer;
  PanelBack(offer, {650, 860});
  PanelFrame(offer, {650, 860}, theme.reviveFrame);
  // The heading for a level, the counterpart of the one in "WJ".
  GameObject* t = Node(offer, "t");
  Text(t, "Title", {0, 350}, 60, "REVIVE", theme.gold, UIPivot::Center, 12);
  Text(t, "Sub", {0, 292}, 26, "Rewind to a checkpoint and play on", theme.dim, UIPivot::Center, 12);
  BuildEndlessRevive(offer, r);
  BuildReviveProgress(offer, r);

  // The two level revives, each as a video or a coin button, and their unavailable look.
  BuildCheckpoint(
      offer, r, "ss", -155, theme.gold, [r] { r->AD_ss(); }, [r] { r->coin_ss(); }, &r->button_ss, &r->button_ss2,
      &r->buyBtn_AD_SS, &r->buyBtn_coin_SS, &r->SS_Lable);
  // At 155 either side of the centre, buttons 270 wide reach from 20 to 290, so the pair has a gap
  // of 40 and stays within the 650 panel.
  BuildCheckpoint(
      offer, r, "sss", 155, theme.pink, [r] { r->AD_sss(); }, [r] { r->coin_sss(); }, &r->button_sss, &r->button_sss2,
      &r->buyBtn_AD_SSS, &r->buyBtn_coin_SSS, &r->SSS_Lable);

  // The icon is left of the node and the number starts at its centre, so a larger balance grows to
  // the right.
  GameObject* balance = Node(offer, "coin", {0, -275});
  Sprite(balance, "icon", {-30, 0}, {40, 40}, "diamond", theme.cyan, 10);
  r->nowCoinLabel = Text(balance, "coin_num", {0, 0}, 34, "0", theme.text, UIPivot::Left, 12);
  UILabel* poor = Text(offer, "noEnoughCoin", {0, -222}, 30, "Not enough diamonds", theme.red, UIPivot::Center, 14);
  // Slides in from the left and ends where the label was placed, so the end point must be changed
  // along with the position above.
  Slide(poor->gameObject(), {-560, -222}, {0, -222}, 0.3f);
  r->noEnoughCoin = poor->gameObject();
  Button(
      offer, "giveUp", {0, -360}, {300, 84}, "END PLAY", theme.buttonQuiet, [r] { r->GameOver(); }, 32);
  // Off separately from the root: switching on the root shows the caption alone, and the offer
  // needs its own switch.
  offer->SetActive(false);
  root->SetActive(false);
  return root;
}
