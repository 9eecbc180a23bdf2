/*
 * Builds the board's fixed parts once and leaves the rows to rank, which calls the two factories
 * when the server's answers arrive. Showing the panel runs rank::OnEnable, which clears old rows
 * and asks anew; closing only switches the object off, so the same panel can be shown again.
 * Colours come from the theme that is current when a widget is made, so a row follows the theme at
 * the time of its answer.
 */
#include "online/RankPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/UIRankItem.h"
#include "online/rank.h"

using namespace UIKit;

namespace {

// A board label: shown as typed (player names), no effect; its text set by the board.
UILabel* BoardLabel(GameObject* parent, const std::string& name, Vector2 pos, int size, Color color, UIPivot pivot,
                    int depth) {
  const UITheme& theme = UITheme::Current();
  return Label(parent, name, pos, size, "", color, pivot, depth, theme.boardTextStyle);
}

// One board row, 600 x 72, centred on its origin.
GameObject* MakeRow(GameObject* parent) {
  const UITheme& theme = UITheme::Current();
  GameObject* row = Node(parent, "RankItem", {0, 0});
  UIRankItem* item = row->AddComponent<UIRankItem>();
  item->bg = Sprite(row, "bg", {0, 0}, {600, 72}, "rounded", theme.boardRow, 2)->gameObject();
  item->bgMy = Sprite(row, "bgMy", {0, 0}, {600, 72}, "rounded", theme.boardRowMine, 2)->gameObject();
  item->bgMy->SetActive(false);
  item->lbNum = BoardLabel(row, "lbNum", {-250, 0}, 32, theme.boardGold, UIPivot::Center, 5);
  item->texIcon = Node(row, "texIcon", {-170, 0})->AddComponent<UITexture>();
  item->texIcon->SetDimensions(60, 60);
  // Between the backgrounds (2) and the labels (5), so swapping the backgrounds does not cover the
  // icon.
  item->texIcon->depth = 4;
  UILabel* name = BoardLabel(row, "lbName", {-125, 0}, 30, theme.boardText, UIPivot::Left, 5);
  name->overflowMethod = UILabelOverflow::ClampContent;
  name->SetDimensions(250, 40);
  name->maxLineCount = 1;
  item->lbName = name;
  // Pivoted at its right edge, so scores of any length line up at x = 280, 20 inside the row's
  // edge at 300.
  item->lbScore = BoardLabel(row, "lbScore", {280, 0}, 30, theme.boardText, UIPivot::Right, 5);
  return row;
}

}  // namespace

rank* BuildRankPanel(GameObject* parent) {
  const UITheme& theme = UITheme::Current();
  GameObject* panel = Node(parent, "RankPanel", {0, 0});
  panel->SetActive(false);  // built hidden: its requests go out when it is shown
  panel->AddComponent<UIPanel>()->depth = 30;
  Sprite(panel, "Back", {0, 0}, {660, 1240}, "rounded", theme.boardBack, 0);
  UILabel* title = BoardLabel(panel, "Title", {0, 570}, 34, theme.boardGold, UIPivot::Center, 5);
  title->text = "Leaderboard";
  rank* board = panel->AddComponent<rank>();
  board->nameLabel = BoardLabel(panel, "SongName", {0, 520}, 40, theme.boardText, UIPivot::Center, 5);
  board->rankItemParent = Node(panel, "Grid", {0, 450});
  board->RankItemPrefab = [](GameObject* p) { return MakeRow(p); };
  // Runs after this function has returned, so it captures nothing and looks the theme up again.
  // The dots, 14 wide at x = -30, 0 and 30, leave 16 between them.
  board->pointPrefab = [](GameObject* p) {
    GameObject* gap = Node(p, "Point", {0, 0});
    for (int i = -1; i <= 1; ++i) Sprite(gap, "Dot", {float(i) * 30, 0}, {14, 14}, "circle", UITheme::Current().boardText, 3);
    return gap;
  };
  UIButton* close = Button(panel, "Close", {0, -560}, {260, 80}, "Close", theme.boardButton);
  close->onClick.push_back([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  return board;
}
