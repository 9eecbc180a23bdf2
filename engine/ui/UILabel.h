#pragma once
// A text widget. `text` is UTF-8; with `supportEncoding` on it may carry [RRGGBB]...[-] colour
// runs and [url=id]...[/url] links. A label with a UICollider on its object reports a click
// on a link to `onClickLink` with the link's id and its visible text.
//
// How the text fits its rectangle (`overflowMethod`):
//   ResizeFreely  one line per '\n', no wrapping; width and height become the printed size
//   ResizeHeight  wraps at `width`; height becomes the printed height
//   ShrinkContent wraps at `width` and shrinks the font until it fits width x height
//   ClampContent  wraps at `width` and drops the lines below `height`
// Lines are `fontSize` + `spacingY` apart; the block sits at the top, middle or bottom of the
// rectangle as the pivot says, each line aligned by `alignment` (Automatic: by the pivot).
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIWidget.h"

class UIFont;

enum class UILabelOverflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
enum class UILabelAlignment { Automatic, Left, Center, Right };
enum class UILabelEffect { None, Shadow, Outline, Outline8 };

class UILabel : public UIWidget, public UIEventHandler {
 public:
  UILabel();
  ~UILabel() override;

  std::string text;
  int fontSize = 30;
  UILabelOverflow overflowMethod = UILabelOverflow::ResizeFreely;
  UILabelAlignment alignment = UILabelAlignment::Automatic;
  float spacingX = 0;
  float spacingY = 0;
  int maxLineCount = 0;  // 0: any
  // Shadow: one copy in `effectColor` moved by `effectDistance` (x right, y down). Outline and
  // Outline8: what four (diagonal) or eight copies moved by it would cover, baked once per glyph
  // into the font's atlas and drawn as one quad under the glyph (a black outline and the glyph
  // as one quad).
  UILabelEffect effectStyle = UILabelEffect::None;
  Color effectColor = Color::black();
  Vector2 effectDistance{1.5f, 1.5f};
  bool supportEncoding = true;
  std::shared_ptr<UIFont> font;  // null: the default font

  std::vector<std::function<void(const std::string& linkId, const std::string& linkText)>> onClickLink;

  void SetText(std::string value) { text = std::move(value); }
  // Size of the laid-out text in virtual pixels (lays it out now if anything changed).
  Vector2 printedSize();
  // Lines after wrapping, and the text of each (markup removed).
  int lineCount();
  std::vector<std::string> printedLines();
  // The font size used after shrinking (ShrinkContent), else `fontSize`.
  int finalFontSize();
  // The id of the link under a point in the label's local space, or "" for none.
  std::string GetUrlAtLocalPosition(Vector2 local);
  // The same for a point in UI space (screen centre origin).
  std::string GetUrlAtPosition(Vector2 uiPoint);

  Texture* mainTexture() const override;
  void Fill(UIGeometry& geometry, float finalAlpha) override;
  void OnClick(const UIPointerEvent& e) override;

 private:
  struct Layout;
  std::unique_ptr<Layout> layout_;
  void EnsureLayout();
  void EnsureRing(UIFont& font);
};
