/*
 * Builds the gift-code panel's objects and connects them. Each change reported by the text field
 * copies its text into the GetGiftManager, Claim sends what the manager then holds, and Close only
 * hides the panel, so its state stays for the next showing. The handlers hold plain pointers to
 * the panel and its component, and so must not run after the panel is gone.
 */
#include "online/GiftPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "online/GetGiftManager.h"

using namespace UIKit;

GetGiftManager* BuildGiftPanel(GameObject* parent) {
  const UITheme& theme = UITheme::Current();
  GameObject* panel = Node(parent, "GiftPanel", {0, 0});
  panel->AddComponent<UIPanel>()->depth = 30;
  Sprite(panel, "Back", {0, 0}, {620, 520}, "rounded", theme.boardBack, 0);
  Label(panel, "Title", {0, 190}, 40, "Gift code", theme.boardGold, UIPivot::Center, 5, theme.boardTextStyle);
  GetGiftManager* gifts = panel->AddComponent<GetGiftManager>();
  // Read once, while building: a table file changed later is not seen by this panel.
  gifts->giftTableText = GetGiftManager::LoadGiftTableText();

  UISprite* field = Sprite(panel, "Input", {0, 60}, {480, 80}, "rounded", theme.boardField, 2);
  UILabel* shown =
      Label(field->gameObject(), "Label", {0, 0}, 34, "", theme.boardText, UIPivot::Center, 5, theme.boardTextStyle);
  field->gameObject()->AddComponent<UICollider>();
  UIInput* input = field->gameObject()->AddComponent<UIInput>();
  input->label = shown;
  input->defaultText = "Enter your code";
  input->characterLimit = 16;
  input->onChange.push_back([gifts] { gifts->GetGiftCode(); });
  gifts->input = input;

  // A copy of the shared style, so the new fill colour reaches Claim and not Close.
  ButtonStyle claimStyle = theme.boardButton;
  claimStyle.fill = theme.boardClaim;
  UIButton* claim = Button(panel, "Claim", {0, -70}, {300, 90}, "Claim", claimStyle);
  claim->onClick.push_back([gifts] { gifts->GetGift(); });
  UIButton* close = Button(panel, "Close", {0, -190}, {260, 80}, "Close", theme.boardButton);
  close->onClick.push_back([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  return gifts;
}
