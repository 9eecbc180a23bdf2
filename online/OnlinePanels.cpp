#include "online/OnlinePanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/GetGiftManager.h"
#include "online/UIRankItem.h"
#include "online/rank.h"

namespace {

const Color kBack{0.09f, 0.06f, 0.18f, 0.96f};
const Color kRow{0.20f, 0.16f, 0.34f, 1.0f};
const Color kRowMine{0.80f, 0.38f, 0.10f, 1.0f};
const Color kText{0.96f, 0.95f, 1.0f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.35f, 1.0f};

using UIBuild::Node;
using UIBuild::Sprite;

UILabel* Label(GameObject* parent, const std::string& name, Vector2 pos, int size, Color color, UIPivot pivot,
               int depth) {
  UILabel* l = UIBuild::Label(parent, name, pos, size, "", color, pivot, depth);
  l->supportEncoding = false;  // names are shown as typed
  return l;
}

UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& text,
                 Color color) {
  UISprite* back = Sprite(parent, name, pos, size, "rounded", color, 20);
  UILabel* l = Label(back->gameObject(), "Label", {0, 0}, 34, kText, UIPivot::Center, 21);
  l->text = text;
  return UIBuild::MakeButton(back);
}

// One board row, 600 x 72, centred on its origin.
GameObject* MakeRow(GameObject* parent) {
  GameObject* row = Node(parent, "RankItem", {0, 0});
  UIRankItem* item = row->AddComponent<UIRankItem>();
  item->bg = Sprite(row, "bg", {0, 0}, {600, 72}, "rounded", kRow, 2)->gameObject();
  item->bgMy = Sprite(row, "bgMy", {0, 0}, {600, 72}, "rounded", kRowMine, 2)->gameObject();
  item->bgMy->SetActive(false);
  item->lbNum = Label(row, "lbNum", {-250, 0}, 32, kGold, UIPivot::Center, 5);
  item->texIcon = Node(row, "texIcon", {-170, 0})->AddComponent<UITexture>();
  item->texIcon->SetDimensions(60, 60);
  item->texIcon->depth = 4;
  UILabel* name = Label(row, "lbName", {-125, 0}, 30, kText, UIPivot::Left, 5);
  name->overflowMethod = UILabelOverflow::ClampContent;
  name->SetDimensions(250, 40);
  name->maxLineCount = 1;
  item->lbName = name;
  item->lbScore = Label(row, "lbScore", {280, 0}, 30, kText, UIPivot::Right, 5);
  return row;
}

}  // namespace

rank* BuildRankPanel(GameObject* parent) {
  GameObject* panel = Node(parent, "RankPanel", {0, 0});
  panel->SetActive(false);  // built hidden: its requests go out when it is shown
  panel->AddComponent<UIPanel>()->depth = 30;
  Sprite(panel, "Back", {0, 0}, {660, 1240}, "rounded", kBack, 0);
  UILabel* title = Label(panel, "Title", {0, 570}, 34, kGold, UIPivot::Center, 5);
  title->text = "Leaderboard";
  rank* board = panel->AddComponent<rank>();
  board->nameLabel = Label(panel, "SongName", {0, 520}, 40, kText, UIPivot::Center, 5);
  board->rankItemParent = Node(panel, "Grid", {0, 450});
  UILabel* offline = Label(panel, "Offline", {0, 300}, 34, kText, UIPivot::Center, 5);
  offline->text = "Offline: the board cannot be reached";
  offline->gameObject()->SetActive(false);
  board->offlineLabel = offline->gameObject();
  board->RankItemPrefab = [](GameObject* p) { return MakeRow(p); };
  board->pointPrefab = [](GameObject* p) {
    GameObject* gap = Node(p, "Point", {0, 0});
    for (int i = -1; i <= 1; ++i) Sprite(gap, "Dot", {float(i) * 30, 0}, {14, 14}, "circle", kText, 3);
    return gap;
  };
  UIButton* close = Button(panel, "Close", {0, -560}, {260, 80}, "Close", {0.35f, 0.22f, 0.7f, 1});
  close->onClick.push_back([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  return board;
}

GetGiftManager* BuildGiftPanel(GameObject* parent) {
  GameObject* panel = Node(parent, "GiftPanel", {0, 0});
  panel->AddComponent<UIPanel>()->depth = 30;
  Sprite(panel, "Back", {0, 0}, {620, 520}, "rounded", kBack, 0);
  Label(panel, "Title", {0, 190}, 40, kGold, UIPivot::Center, 5)->text = "Gift code";
  GetGiftManager* gifts = panel->AddComponent<GetGiftManager>();
  gifts->giftTableText = GetGiftManager::LoadGiftTableText();

  UISprite* field = Sprite(panel, "Input", {0, 60}, {480, 80}, "rounded", {0.2f, 0.16f, 0.34f, 1}, 2);
  UILabel* shown = Label(field->gameObject(), "Label", {0, 0}, 34, kText, UIPivot::Center, 5);
  field->gameObject()->AddComponent<UICollider>();
  UIInput* input = field->gameObject()->AddComponent<UIInput>();
  input->label = shown;
  input->defaultText = "Enter your code";
  input->characterLimit = 16;
  input->onChange.push_back([gifts] { gifts->GetGiftCode(); });
  gifts->input = input;

  UIButton* claim = Button(panel, "Claim", {0, -70}, {300, 90}, "Claim", {0.2f, 0.6f, 0.35f, 1});
  claim->onClick.push_back([gifts] { gifts->GetGift(); });
  UIButton* close = Button(panel, "Close", {0, -190}, {260, 80}, "Close", {0.35f, 0.22f, 0.7f, 1});
  close->onClick.push_back([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  return gifts;
}
