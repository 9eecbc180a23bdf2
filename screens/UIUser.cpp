/*
 * Copies the stored name to the label every frame, but loads the picture only when the icon number
 * differs from the one shown.
 */
#include "screens/UIUser.h"

#include "economy/PlayerProfile.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UITexture.h"
#include "screens/UISetUser.h"

void UIUser::OnClickIcon() { UISetUser::Show(); }

void UIUser::Update() {
  UIKit::SetText(label, PlayerProfile::Name());
  const int icon = PlayerProfile::Icon();
  if (texture && icon != shownIcon_) {
    if (!texture->Load(PlayerProfile::IconPath(icon))) texture->SetTexture(nullptr);
    shownIcon_ = icon;
  }
}
