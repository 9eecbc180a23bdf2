/*
 * Builds the whole panel under an inactive object and switches it on as the last step. The text,
 * the two buttons and the callback are handed to the guide component as fields, so a new field has
 * to be set before that last step as well.
 */
#include "scenes/ConsentPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIKit.h"
#include "screens/ShowVersion.h"
#include "screens/UserDataGuide.h"

using namespace UIKit;

namespace {
const UITheme& theme = UITheme::Current();
}  // namespace

GameObject* BuildConsentPanel(std::function<void()> onAgreed) {
  GameObject* ui = UIRoot::Create("UI Root");
  GameObject* root = Node(ui, "UserDataGuide");
  root->SetActive(false);  // wakes once its fields are set
  UserDataGuide* guide = root->AddComponent<UserDataGuide>();
  guide->onAgreed = std::move(onAgreed);
  // With the visuals on a child, they can be hidden while the guide on the parent stays active.
  GameObject* view = Node(root, "View");
  view->AddComponent<UIPanel>()->depth = 60;
  Blocker(view, "Dim", 1.0f, 0);
  Sprite(view, "Back", {0, -10}, {640, 900}, "rounded", theme.panel, 2);
  Sprite(view, "Icon", {0, 340}, {110, 110}, "ring", theme.cyan, 3);
  Sprite(view, "IconHub", {0, 340}, {40, 40}, "circle", theme.pink, 4);
  Text(view, "Title", {0, 240}, 46, "Before you play", theme.gold, UIPivot::Center, 12);
  // [4FD8FF] colours the words up to [-], and [url=...] carries the link's name, "agreement" or
  // "privacy".
  UILabel* text = Text(view, "textSelector_B", {0, 40}, 28,
                       "Slashbeat keeps your progress on this device and sends anonymous play events to help us "
                       "improve the game. Please read our [4FD8FF][url=agreement]User Agreement[/url][-] and "
                       "[4FD8FF][url=privacy]Privacy Policy[/url][-] and agree to them to start playing.",
                       theme.text, UIPivot::Center, 12);
  // The width is fixed and the height follows the wrapped text. The buttons below do not move, so
  // much longer wording could reach them.
  text->overflowMethod = UILabelOverflow::ResizeHeight;
  text->width = 540;
  text->alignment = UILabelAlignment::Center;
  text->spacingY = 8;
  // Makes the label itself a click target, which its links need.
  text->gameObject()->AddComponent<UICollider>();
  guide->textSelector_B = text;
  // Neither button gets a click handler here; the guide receives the buttons themselves.
  guide->btnAgree = Button(view, "btnAgree", {0, -200}, {380, 100}, "Agree", theme.buttonGo, nullptr, 40);
  guide->btnDisAgree =
      Button(view, "btnDisAgree", {0, -320}, {300, 76}, "Disagree", theme.buttonQuiet, nullptr, 30);
  Text(view, "version", {0, -430}, 22, "", theme.dim, UIPivot::Center, 12)->gameObject()->AddComponent<ShowVersion>();
  root->SetActive(true);
  return root;
}
