/*
 * Assembles the rank board and the gift-code panel from UIKit widgets and connects them to the
 * components that run them. The builders only lay out and wire: rank fills its board later,
 * through the row and gap factories it is given here, while the gift panel's field and buttons
 * call straight into GetGiftManager. The callbacks hold plain pointers to the panel or to a
 * component on it, and the widgets that keep those callbacks sit under that same panel.
 */
#include "online/OnlinePanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/GetGiftManager.h"
#include "online/UIRankItem.h"
#include "online/rank.h"

namespace {

using namespace UIKit;

const UITheme& theme = UITheme::Current();

// A board label: shown as typed (player names), no effect; its text set by the board.
UILabel* BoardLabel(GameObject* parent, const std::string& name, Vector2 pos, int size, Color color, UIPivot pivot,
                    int depth) {
  return Label(parent, name, pos, size, "", color, pivot, depth, theme.boardTextStyle);
}

// One board row, 600 x 72, centred on its origin.
GameObject* MakeRow(GameObject* parent) {
  GameObject* row = Node(parent, "RankItem", {0, 0});
  UIRankItem* item = row->AddComponent<UIRankItem>();
  // bg and bgMy share one rectangle and depth 2, so just one should be on at a time;
  // UIRankItem::SetBG swaps them, and a new row starts plain.
  item->bg = Sprite(row, "bg", {0, 0}, {600, 72}, "rounded", theme.boardRow, 2)->gameObject();
  item->bgMy = Sprite(row, "bgMy", {0, 0}, {600, 72}, "rounded", theme.boardRowMine, 2)->gameObject();
  item->bgMy->SetActive(false);
  item->lbNum = BoardLabel(row, "lbNum", {-250, 0}, 32, theme.boardGold, UIPivot::Center, 5);
  item->texIcon = Node(row, "texIcon", {-170, 0})->AddComponent<UITexture>();
  item->texIcon->SetDimensions(60, 60);
  item->texIcon->depth = 4;
  UILabel* name = BoardLabel(row, "lbName", {-125, 0}, 30, theme.boardText, UIPivot::Left, 5);
  // A long name is held to one line in 250 x 40: starting at x = -125 it ends by x = 125, clear of
  // the score, which grows leftwards from x = 280.
  name->overflowMethod = UILabelOverflow::ClampContent;
  name->SetDimensions(250, 40);
  name->maxLineCount = 1;
  item->lbName = name;
  item->lbScore = BoardLabel(row, "lbScore", {280, 0}, 30, theme.boardText, UIPivot::Right, 5);
  return row;
}

}  // namespace

rank* BuildRankPanel(GameObject* parent) {
  GameObject* panel = Node(parent, "RankPanel", {0, 0});
  panel->SetActive(false);  // built hidden: its requests go out when it is shown
  panel->AddComponent<UIPanel>()->depth = 30;
  Sprite(panel, "Back", {0, 0}, {660, 1240}, "rounded", theme.boardBack, 0);
  UILabel* title = BoardLabel(panel, "Title", {0, 570}, 34, theme.boardGold, UIPivot::Center, 5);
  title->text = "Leaderboard";
  // Added while the panel is off, so rank::OnEnable cannot run before the labels, the row parent
  // and the factories below are set.
  rank* board = panel->AddComponent<rank>();
  board->nameLabel = BoardLabel(panel, "SongName", {0, 520}, 40, theme.boardText, UIPivot::Center, 5);
  // Rows hang down from y = 450: the tenth is centred at 450 - 9 x 80 = -270, and an own row at
  // -880 lands at -430, above the close button's top edge at -520.
  board->rankItemParent = Node(panel, "Grid", {0, 450});
  UILabel* offline = BoardLabel(panel, "Offline", {0, 300}, 34, theme.boardText, UIPivot::Center, 5);
  offline->text = "Offline: the board cannot be reached";
  offline->gameObject()->SetActive(false);
  board->offlineLabel = offline->gameObject();
  board->RankItemPrefab = [](GameObject* p) { return MakeRow(p); };
  board->pointPrefab = [](GameObject* p) {
    GameObject* gap = Node(p, "Point", {0, 0});
    for (int i = -1; i <= 1; ++i) Sprite(gap, "Dot", {float(i) * 30, 0}, {14, 14}, "circle", theme.boardText, 3);
    return gap;
  };
  UIButton* close = Button(panel, "Close", {0, -560}, {260, 80}, "Close", theme.boardButton);
  close->onClick.push_back([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  return board;
}

GetGiftManager* BuildGiftPanel(GameObject* parent) {
  GameObject* panel = Node(parent, "GiftPanel", {0, 0});
  panel->AddComponent<UIPanel>()->depth = 30;
  Sprite(panel, "Back", {0, 0}, {620, 520}, "rounded", theme.boardBack, 0);
  BoardLabel(panel, "Title", {0, 190}, 40, theme.boardGold, UIPivot::Center, 5)->text = "Gift code";
  GetGiftManager* gifts = panel->AddComponent<GetGiftManager>();
  gifts->giftTableText = GetGiftManager::LoadGiftTableText();

  UISprite* field = Sprite(panel, "Input", {0, 60}, {480, 80}, "rounded", {0.2f, 0.16f, 0.34f, 1}, 2);
  UILabel* shown = BoardLabel(field->gameObject(), "Label", {0, 0}, 34, theme.boardText, UIPivot::Center, 5);
  field->gameObject()->AddComponent<UICollider>();
  UIInput* input = field->gameObject()->AddComponent<UIInput>();
  input->label = shown;
  input->defaultText = "Enter your code";
  input->characterLimit = 16;
  input->onChange.push_back([gifts] { gifts->GetGiftCode(); });
  gifts->input = input;

  // A copy, so that the green fill changes this one button and leaves the shared theme style as it
  // is for Close.
  ButtonStyle claimStyle = theme.boardButton;
  claimStyle.fill = {0.2f, 0.6f, 0.35f, 1};
  UIButton* claim = Button(panel, "Claim", {0, -70}, {300, 90}, "Claim", claimStyle);
  claim->onClick.push_back([gifts] { gifts->GetGift(); });
  UIButton* close = Button(panel, "Close", {0, -190}, {260, 80}, "Close", theme.boardButton);
  close->onClick.push_back([panel] { panel->SetActive(false); });
  // This panel is switched off only after its components were added; BuildRankPanel does so before
  // adding them.
  panel->SetActive(false);
  return gifts;
}
