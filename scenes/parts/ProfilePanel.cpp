/*
 * Registers a builder for the profile panel and makes the badge that opens it. The panel's parts
 * are created once per build and stored in UISetUser's fields, including a hidden sample icon and
 * the function that makes further ones. The badge keeps its picture and label in UIUser, and its
 * click goes to OnClickIcon.
 */
#include "scenes/parts/ProfilePanel.h"

#include "economy/PlayerProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "screens/UISetUser.h"
#include "screens/UIUser.h"

using namespace UIKit;

namespace {

constexpr int kDepth = 38;  // above the shops and the daily panels, below the loading panel
constexpr int kColumns = 5;
// Icons are 96 wide, so neighbours are 16 apart.
constexpr float kCell = 112;

// One icon choice: a picture with a button (the panel places and names the copies).
GameObject* IconChoice(GameObject* parent) {
  UITexture* pic = Picture(parent, "icon", {0, 0}, {96, 96}, 6);
  MakeButton(pic);
  return pic->gameObject();
}

GameObject* BuildPanel(GameObject* parent) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(parent, "UISetUser", kDepth);
  Blocker(root, "Dim", 0.7f, 0);
  PanelBack(root, {640, 900});
  PanelFrame(root, {640, 900}, theme.goldFrame);
  Text(root, "Title", {0, 395}, 46, "Profile", theme.gold);
  UISetUser* panel = root->AddComponent<UISetUser>();

  panel->userIcon = Picture(root, "userIcon", {0, 255}, {160, 160}, 6);

  Text(root, "NameCaption", {-240, 135}, 26, "Name", theme.dim, UIPivot::Left);
  UISprite* field = Sprite(root, "nameInput", {0, 80}, {520, 76}, "rounded", theme.panelRow, 4);
  TextStyle plain = theme.menuText;
  plain.encoding = false;  // a name is shown as typed
  UILabel* shown = Label(field->gameObject(), "Label", {0, 0}, 32, "", theme.text, UIPivot::Center, 6, plain);
  // A long name is shrunk to fit 490 by 60, which leaves 15 free at each side of the 520 field.
  shown->overflowMethod = UILabelOverflow::ShrinkContent;
  shown->width = 490;
  shown->height = 60;
  field->gameObject()->AddComponent<UICollider>();
  UIInput* input = field->gameObject()->AddComponent<UIInput>();
  input->label = shown;
  input->defaultText = "Type your name";
  // The limit comes from PlayerProfile, so the field and the profile share one number.
  input->characterLimit = PlayerProfile::kNameLimit;
  panel->nameInput = input;

  Text(root, "IconCaption", {-240, 0}, 26, "Icon", theme.dim, UIPivot::Left);
  // The x of the leftmost column: -(5 - 1) * 112 / 2 = -224. Steps of 112 then reach 224, which
  // centres the row; changing kColumns or kCell keeps it centred.
  panel->iconContainer = Node(root, "iconContainer", {-(kColumns - 1) * kCell / 2, -60});
  panel->iconPrefab = IconChoice(root);
  panel->iconPrefab->SetName("iconPrefab");
  panel->iconPrefab->SetActive(false);
  panel->iconFactory = IconChoice;
  // The outline is 7 wider than an icon on each side, still inside a cell, and one depth above the
  // picture.
  panel->selectedMark = Sprite(root, "selected", {0, 0}, {110, 110}, "rounded_outline", theme.gold, 7)->gameObject();
  panel->columns = kColumns;
  panel->cell = kCell;

  Button(root, "closeBtn", {0, -390}, {240, 80}, "Close", theme.buttonPrimary, [panel] { panel->Hide(); }, 34);
  root->SetActive(false);
  return root;
}

}  // namespace

void RegisterProfileTemplate() { Resources::RegisterTemplate("UI/UISetUser", BuildPanel); }

UIUser* BuildProfileBadge(GameObject* top, float x, float y) {
  // Registered before the badge exists, so the template is there by the first click.
  RegisterProfileTemplate();
  const UITheme& theme = UITheme::Current();
  // Built without a handler, because the handler needs the UIUser component, and that can only be
  // added once the button's object exists.
  UIButton* btn = Button(top, "UIUserBtn", {x, y}, {104, 118}, "", theme.buttonSecondary, nullptr, 18);
  UIUser* badge = btn->gameObject()->AddComponent<UIUser>();
  btn->onClick.push_back([badge] { badge->OnClickIcon(); });
  badge->texture = Picture(btn->gameObject(), "texture", {0, 14}, {72, 72}, 23);
  TextStyle plain = theme.menuText;
  // As in the panel, markup codes in a name are shown as plain characters.
  plain.encoding = false;
  UILabel* name = Label(btn->gameObject(), "label", {0, -40}, 18, "", theme.text, UIPivot::Center, 23, plain);
  name->overflowMethod = UILabelOverflow::ShrinkContent;
  name->width = 98;
  name->height = 26;
  badge->label = name;
  return badge;
}
