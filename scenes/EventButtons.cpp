#include "scenes/EventButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"

void ReportOnClick(GameObject* button, MyEventBtn::BtnName kind) {
  UIButton* b = button ? button->GetComponent<UIButton>() : nullptr;
  if (!b) return;
  MyEventBtn* event = button->AddComponent<MyEventBtn>();
  event->btnName = kind;
  // Before the button's own handlers: the start is reported as the player asked for it.
  b->onClick.insert(b->onClick.begin(), [event] { event->OnClick(); });
}
