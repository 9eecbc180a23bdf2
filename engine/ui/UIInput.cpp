/*
 * Edits one line of text as code points in chars_, with caret_ as an index from 0 to its length.
 * SetValue, Insert and ProcessKey change these, then call Changed, which encodes value_ and runs
 * the handlers, and Refresh, which updates the label. LateUpdate places and blinks the caret
 * sprite.
 */
#include "engine/ui/UIInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/Utf8.h"

UIInput* UIInput::current = nullptr;

void UIInput::Start() {
  if (!label) label = GetComponent<UILabel>();
  Refresh();
}

void UIInput::SetValue(std::string_view text) {
  const auto cps = Utf8::Decode(text);
  std::u32string next(cps.begin(), cps.end());
  if (characterLimit > 0 && next.size() > size_t(characterLimit)) next.resize(size_t(characterLimit));
  const bool changed = next != chars_;
  chars_ = std::move(next);
  // The caret moves to the end before Changed, so handlers never meet an index past the new text.
  caret_ = chars_.size();
  if (changed) Changed();
  Refresh();
}

void UIInput::Insert(std::string_view utf8) {
  bool changed = false;
  for (char32_t c : Utf8::Decode(utf8)) {
    if (c < 32 || c == 0x7F) continue;  // no control characters in a one-line field
    // At the limit the rest is dropped: with limit 5 and 3 characters held, inserting "abcd" adds
    // "ab". Handlers run once for the whole insertion.
    if (characterLimit > 0 && chars_.size() >= size_t(characterLimit)) break;
    chars_.insert(chars_.begin() + long(caret_), c);
    ++caret_;
    changed = true;
  }
  if (changed) Changed();
  Refresh();
}

void UIInput::ProcessKey(UIKey key) {
  switch (key) {
    case UIKey::Backspace:
      if (caret_ > 0) {
        chars_.erase(caret_ - 1, 1);
        --caret_;
        Changed();
      }
      break;
    case UIKey::Delete:
      if (caret_ < chars_.size()) {
        chars_.erase(caret_, 1);
        Changed();
      }
      break;
    case UIKey::Left:
      if (caret_ > 0) --caret_;
      break;
    case UIKey::Right:
      if (caret_ < chars_.size()) ++caret_;
      break;
    case UIKey::Home:
      caret_ = 0;
      break;
    case UIKey::End:
      caret_ = chars_.size();
      break;
    case UIKey::Enter:
      Submit();
      break;
    case UIKey::Escape:
      break;
  }
  // Restarts the blink so the caret is visible right after a key.
  blink_ = 0;
  Refresh();
}

void UIInput::Submit() {
  // Saved and restored so that nested calls on other inputs leave `current` right for the outer
  // handlers.
  UIInput* previous = current;
  current = this;
  auto token = LifeToken();
  const auto handlers = onSubmit;
  for (const auto& h : handlers) {
    if (token.expired()) break;
    if (h) h();
  }
  current = previous;
}

void UIInput::Changed() {
  // Encoded before the handlers run, so they read the new text.
  value_ = Utf8::Encode(std::vector<char32_t>(chars_.begin(), chars_.end()));
  UIInput* previous = current;
  current = this;
  auto token = LifeToken();
  const auto handlers = onChange;
  for (const auto& h : handlers) {
    if (token.expired()) break;
    if (h) h();
  }
  current = previous;
}

void UIInput::OnSelect(bool selected) {
  selected_ = selected;
  blink_ = 0;
  Refresh();
}

void UIInput::Refresh() {
  value_ = Utf8::Encode(std::vector<char32_t>(chars_.begin(), chars_.end()));
  if (!label) return;
  // The default text shows only while the field is empty and unfocused; it never enters value_.
  label->text = (value_.empty() && !selected_) ? defaultText : value_;
}

void UIInput::LateUpdate() {
  if (!label) return;
  // Created on first use as a child of the label, so its position is in the label's local space,
  // one depth above the text.
  if (!caretSprite_) {
    GameObject* go = GameObject::Create("caret", label->gameObject());
    caretSprite_ = go->AddComponent<UISprite>();
    caretSprite_->depth = label->depth + 1;
  }
  // Unscaled time keeps the caret blinking when game time is slowed or stopped: half a second on,
  // half a second off.
  blink_ += Time::unscaledDeltaTime();
  const bool show = selected_ && std::fmod(blink_, 1.0f) < 0.5f;
  caretSprite_->gameObject()->SetActive(show);
  if (!show) return;
  // Place the caret after the code points before it, on the first line.
  const float size = float(label->finalFontSize());
  caretSprite_->SetDimensions(std::max(2.0f, size * 0.08f), size);
  caretSprite_->color = label->color;
  float x = 0;
  if (auto font = label->font ? label->font : UIFont::Default()) {
    // Advances are in bake-size pixels: at size 20 and bake size 40, an advance of 24 adds 12 plus
    // the spacing.
    const float s = size / font->bakeSize();
    for (size_t i = 0; i < caret_ && i < chars_.size(); ++i)
      x += font->GetGlyph(chars_[i]).advance * s + label->spacingX;
  }
  const UIRectF r = label->localRect();
  const Vector2 printed = label->printedSize();
  float start = r.xMin;
  const bool centred =
      label->pivot == UIPivot::Top || label->pivot == UIPivot::Center || label->pivot == UIPivot::Bottom;
  const bool right =
      label->pivot == UIPivot::TopRight || label->pivot == UIPivot::Right || label->pivot == UIPivot::BottomRight;
  // The text's left edge follows the pivot: in a rectangle from -100 to 100 with 60 printed,
  // centred text starts at -30 and right-aligned text at 40.
  if (centred) start = (r.xMin + r.xMax) * 0.5f - printed.x * 0.5f;
  if (right) start = r.xMax - printed.x;
  // With no value the printed width is ignored and the caret sits on the alignment point itself.
  if (value_.empty()) start = centred ? (r.xMin + r.xMax) * 0.5f : (right ? r.xMax : r.xMin);
  caretSprite_->transform().localPosition = {start + x, (r.yMin + r.yMax) * 0.5f, 0};
}
