/*
 * Small helpers for screens whose scene settings may be unset: a null object, label or path result
 * is passed over quietly. Text and active state are written only on a change, so screens can call
 * these every frame.
 */
#include "screens/ScreenKit.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"

namespace ScreenKit {

GameObject* Child(GameObject* root, std::string_view path) { return root ? root->FindChild(path) : nullptr; }

UILabel* LabelAt(GameObject* root, std::string_view path) {
  GameObject* go = Child(root, path);
  return go ? go->GetComponent<UILabel>() : nullptr;
}

void SetText(UILabel* label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

void SetText(GameObject* root, std::string_view path, const std::string& text) { SetText(LabelAt(root, path), text); }

void Show(GameObject* object, bool on) {
  // Compares the object's own flag, so the setting also takes effect under an inactive parent.
  if (object && object->activeSelf() != on) object->SetActive(on);
}

void Show(GameObject* root, std::string_view path, bool on) { Show(Child(root, path), on); }

void Replay(GameObject* object) {
  if (!object) return;
  for (UITweener* t : object->GetComponents<UITweener>()) {
    // Rewinding first makes a tween that has already finished run again from its start.
    t->ResetToBeginning();
    t->PlayForward();
  }
}

// Rounds to a whole number, so 99.6 gives "100".
std::string F0(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", value);
  return buf;
}

std::string F2(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

}  // namespace ScreenKit
