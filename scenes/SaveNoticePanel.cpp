/*
 * Builds a dark red strip with an empty label and hands both to the SaveNotice component on their
 * root.
 */
#include "scenes/SaveNoticePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITheme.h"
#include "screens/SaveNotice.h"

GameObject* BuildSaveNotice(GameObject* parent, Vector2 pos, Vector2 size) {
  const UITheme& theme = UITheme::Current();
  // Over the panels it shares the screen with.
  GameObject* root = UIKit::PanelRoot(parent, "SaveNotice", 60, pos);
  SaveNotice* notice = root->AddComponent<SaveNotice>();
  Color warning = theme.red;
  warning.r *= 0.5f;
  warning.g *= 0.5f;
  warning.b *= 0.5f;
  warning.a = 0.92f;
  GameObject* strip = UIKit::Sprite(root, "Strip", {0, 0}, size, "rounded", warning, 0)->gameObject();
  // The default height of 44 gives size 24; 40 or less gives 22.
  notice->label = UIKit::Text(strip, "Label", {0, 0}, size.y > 40 ? 24 : 22, "", theme.text, UIPivot::Center, 1);
  notice->shown = strip;
  // Only the strip goes off; the root stays on, so SaveNotice itself is not disabled with it.
  strip->SetActive(false);
  return root;
}
