#pragma once
// A one-line text field. Pressing it selects it (keyboard focus); the app feeds typed text
// and editing keys through UIInputRouter::Text / Key, which reach the selected field. The
// value is UTF-8, kept valid (bad bytes become U+FFFD), and at most `characterLimit` code
// points long (0: no limit); typing beyond it is dropped. `label` shows the value, or
// `defaultText` when the value is empty, and a caret follows the edit point while selected.
// `onChange` runs after each change of the value, `onSubmit` on Enter. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIInputRouter.h"

class UILabel;
class UISprite;

class UIInput : public Component, public UIEventHandler {
 public:
  UILabel* label = nullptr;
  int characterLimit = 0;
  std::string defaultText;
  std::vector<std::function<void()>> onChange;
  std::vector<std::function<void()>> onSubmit;
  // The field whose handlers are running, else null.
  static UIInput* current;

  const std::string& value() const { return value_; }
  // Replaces the value (cut to the limit); the caret goes to its end.
  void SetValue(std::string_view text);
  bool isSelected() const { return selected_; }
  // Caret position in code points from the start.
  size_t caretPosition() const { return caret_; }

  void Insert(std::string_view utf8);
  void ProcessKey(UIKey key);
  void Submit();

  void OnSelect(bool selected) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::u32string chars_;
  std::string value_;
  size_t caret_ = 0;
  bool selected_ = false;
  float blink_ = 0;
  UISprite* caretSprite_ = nullptr;
  void Changed();
  void Refresh();
};
