#include "scenes/SaveNoticePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "screens/SaveNotice.h"

GameObject* BuildSaveNotice(GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* root = UIBuild::Node(parent, "SaveNotice", pos);
  root->AddComponent<UIPanel>()->depth = 60;  // over the panels it shares the screen with
  SaveNotice* notice = root->AddComponent<SaveNotice>();
  GameObject* strip =
      UIBuild::Sprite(root, "Strip", {0, 0}, size, "rounded", {0.45f, 0.08f, 0.1f, 0.92f}, 0)->gameObject();
  notice->label =
      UIBuild::Label(strip, "Label", {0, 0}, size.y > 40 ? 24 : 22, "", {1, 0.95f, 0.9f, 1}, UIPivot::Center, 1);
  notice->shown = strip;
  strip->SetActive(false);
  return root;
}
