/*
 * Opens, fills and closes the one profile panel. Showing it finds or builds the panel, reloads the
 * name and icon from PlayerProfile and rebuilds the grid of choices. A press on a choice only
 * stores the number; Update then sees that it differs from shownIcon_ and moves the picture and
 * the ring.
 */
#include "screens/UISetUser.h"

#include <string>

#include "economy/PlayerProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UITexture.h"
#include "screens/UIUtil.h"

namespace {

void ShowIcon(UITexture* tex, int number) {
  // A failed load clears the texture, so the previous icon does not stay up under a new number.
  if (tex && !tex->Load(PlayerProfile::IconPath(number))) tex->SetTexture(nullptr);
}

}  // namespace

UISetUser* UISetUser::Show() {
  GameObject* root = GameObject::Find("/UI Root");
  if (!root) {
    Log::Error("UISetUser: no UI Root");
    return nullptr;
  }
  UISetUser* panel = nullptr;
  if (Transform* kept = root->transform().Find("UISetUser")) panel = kept->gameObject()->GetComponent<UISetUser>();
  if (!panel) {
    GameObject* made = Resources::Instantiate("UI/UISetUser", root);
    if (!made) return nullptr;
    panel = made->GetComponent<UISetUser>();
    if (!panel) {
      GameObject::Destroy(made);
      return nullptr;
    }
  }
  panel->_Show();
  return panel;
}

void UISetUser::_Show() {
  gameObject()->SetActive(true);
  if (nameInput) nameInput->SetValue(PlayerProfile::Name());
  ShowChosen(PlayerProfile::Icon());
  if (iconContainer && iconFactory) {
    // The panel is reused, so without this each opening would add another full set of choices.
    UIUtil::DestoryChildren(&iconContainer->transform());
    for (int i = 1; i <= PlayerProfile::kIconCount; ++i) {
      GameObject* choice = Instantiate(iconFactory, iconContainer);
      if (!choice) continue;
      choice->SetName("icon" + std::to_string(i));
      choice->transform().localPosition = CellPosition(i);
      ShowIcon(choice->GetComponent<UITexture>(), i);
      if (UIButton* btn = choice->GetComponent<UIButton>()) {
        btn->onClick.push_back([i] { PlayerProfile::SetIcon(i); });
      }
      choice->SetActive(true);
    }
  }
  if (nameInput && !hooked_) {
    // The hook is added once per panel, guarded by hooked_. Hide clears listening_, so filling the
    // field on a later opening does not count as typing.
    nameInput->onChange.push_back([this] {
      if (listening_) OnConfirmName();
    });
    hooked_ = true;
  }
  listening_ = true;
}

void UISetUser::OnConfirmName() {
  if (nameInput) PlayerProfile::SetName(nameInput->value());
}

void UISetUser::Hide() {
  listening_ = false;
  // listening_ is already false here, so a change raised by the deselection is not stored.
  if (nameInput && nameInput->isSelected()) nameInput->OnSelect(false);
  gameObject()->SetActive(false);
}

void UISetUser::ShowChosen(int icon) {
  ShowIcon(userIcon, icon);
  if (selectedMark && iconContainer) {
    // Cells are measured from the container's origin, and the ring is the container's sibling, so
    // the container's own position is added.
    selectedMark->transform().localPosition = iconContainer->transform().localPosition + CellPosition(icon);
  }
  shownIcon_ = icon;
}

Vector3 UISetUser::CellPosition(int icon) const {
  const int perRow = columns > 0 ? columns : 1;
  // Icons count from 1. With 5 columns and a cell of 112, icon 7 falls in column 1, row 1, at
  // (112, -112).
  const int col = (icon - 1) % perRow, row = (icon - 1) / perRow;
  return {col * cell, -row * cell, 0};
}

void UISetUser::Update() {
  const int icon = PlayerProfile::Icon();
  if (icon != shownIcon_) ShowChosen(icon);
}
