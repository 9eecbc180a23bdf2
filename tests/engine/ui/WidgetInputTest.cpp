/*
 * Drives buttons, a slider, a text field, a scroll view and an event listener with a scripted
 * pointer and keyboard in a headless scene. Each test builds its objects through UITestScene,
 * steps the world, and only then sends input at UI coordinates measured from the screen centre. It
 * checks the components' values and colours, the counters bumped by their callbacks, or a log
 * string. The steps of a test share one scene, so later expectations build on the clicks, text and
 * positions left by earlier ones.
 */
#include <gtest/gtest.h>

#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "tests/engine/ui/UITestScene.h"

TEST(UIButton, ScriptedTapClicksOnlyTheTopmostEnabledButton) {
  UITestScene s;
  // Back covers x -150 to 150 and front x 0 to 100, so x 60 hits both and x -100 hits back alone.
  GameObject* back = s.Sprite("back", {0, 0}, {300, 100}, 1);
  GameObject* front = s.Sprite("front", {50, 0}, {100, 100}, 2);
  int backClicks = 0, frontClicks = 0;
  back->AddComponent<UIButton>()->onClick.push_back([&] { ++backClicks; });
  auto* fb = front->AddComponent<UIButton>();
  fb->onClick.push_back([&] { ++frontClicks; });
  fb->onClick.push_back([&] { ++frontClicks; });  // every handler of the list runs
  s.tw.Step();

  s.Tap({60, 10});  // both rectangles; the deeper one is on top
  EXPECT_EQ(frontClicks, 2);
  EXPECT_EQ(backClicks, 0);
  s.Tap({-100, 0});
  EXPECT_EQ(backClicks, 1);
  EXPECT_FALSE(s.Press({0, 400}));  // nothing there
  s.Release({0, 400});

  fb->isEnabled = false;
  s.tw.Step();
  s.Tap({60, 10});
  EXPECT_EQ(frontClicks, 2);
  EXPECT_EQ(front->GetComponent<UISprite>()->color, fb->disabledColor);

  // A press dragged away is no click; neither is a press on an inactive object.
  fb->isEnabled = true;
  // The release lands on the button again, so only the travel in between, out to y 200, can cancel
  // the click.
  s.Press({60, 10});
  s.Move({60, 200});
  s.Release({60, 10});
  EXPECT_EQ(frontClicks, 2);
  front->SetActive(false);
  s.Tap({60, 10});
  EXPECT_EQ(frontClicks, 2);
  // One click came from the tap at x -100, so exactly one of the later taps at x 60 reached back;
  // if both the disabled and the inactive front let the tap through, this would be 3.
  EXPECT_EQ(backClicks, 2);
}

TEST(UIButton, PressedLookWhileHeldAndPanelDepthWinsOverWidgetDepth) {
  UITestScene s;
  // The widget depths favour low, 50 against 0, so high can win only through the depth of its
  // panel.
  GameObject* low = s.Sprite("low", {0, 0}, {200, 200}, 50);
  GameObject* popup = GameObject::Create("popup", s.root);
  popup->AddComponent<UIPanel>()->depth = 3;
  GameObject* high = s.Sprite("high", {0, 0}, {200, 200}, 0, popup);
  int lowClicks = 0, highClicks = 0;
  low->AddComponent<UIButton>()->onClick.push_back([&] { ++lowClicks; });
  auto* hb = high->AddComponent<UIButton>();
  hb->onClick.push_back([&] { ++highClicks; });
  s.tw.Step();
  // No Step runs between the press, the release and the checks, so the pressed look has to change
  // within the input calls themselves.
  s.Press({0, 0});
  EXPECT_TRUE(hb->isPressed());
  EXPECT_NE(high->GetComponent<UISprite>()->color, hb->defaultColor);
  s.Release({0, 0});
  EXPECT_EQ(high->GetComponent<UISprite>()->color, hb->defaultColor);
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  popup->GetComponent<UIPanel>()->SetEnabled(false);  // a hidden panel takes no touches
  s.Tap({0, 0});
  EXPECT_EQ(lowClicks, 1);
}

TEST(UISlider, DragSetsValueFromThePointer) {
  UITestScene s;
  // The bar is 400 wide and centred on x 100, so it runs from -100 to 300 and the value is (x +
  // 100) / 400: x 0 gives 0.25 and x 200 gives 0.75.
  GameObject* bar = s.Sprite("HPSlider", {100, 0}, {400, 40});
  GameObject* fg = GameObject::Create("fg", bar);
  auto* fill = fg->AddComponent<UISprite>();
  fill->type = UISpriteType::Filled;
  auto* slider = bar->AddComponent<UISlider>();
  slider->foregroundWidget = fill;
  int changes = 0;
  slider->onChange.push_back([&] { ++changes; });
  s.tw.Step();

  s.Press({-100, 0});  // the left end
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  s.Move({0, 5});
  s.Move({200, 5});  // three quarters along
  s.Release({200, 5});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-4);
  s.Press({900, 0});
  s.Release({900, 0});  // outside: nothing
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  // The release repeats the last position and the press at x 900 misses the bar, so neither adds a
  // change.
  EXPECT_EQ(changes, 3);  // 0, 0.25, 0.75

  slider->SetValue(1.7f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST(UIInput, CharacterLimitCountsCodePoints) {
  UITestScene s;
  GameObject* field = s.Sprite("field", {0, 0}, {400, 60});
  auto* label = field->AddComponent<UILabel>();
  auto* input = field->AddComponent<UIInput>();
  input->label = label;
  input->characterLimit = 5;
  input->defaultText = "Enter code";
  int changes = 0, submits = 0;
  input->onChange.push_back([&] { ++changes; });
  input->onSubmit.push_back([&] { ++submits; });
  s.tw.Step();
  // The default text is only shown, not stored: value() is still empty below.
  EXPECT_EQ(label->text, "Enter code");

  s.ui->input().Text("ignored");  // not selected yet
  EXPECT_EQ(input->value(), "");
  s.Tap({0, 0});
  EXPECT_TRUE(input->isSelected());
  s.ui->input().Text("ab");
  s.ui->input().Text("你好世界");  // 3 + 4 code points: only 3 fit
  EXPECT_EQ(input->value(), "ab你好世");
  EXPECT_EQ(label->text, "ab你好世");
  s.ui->input().Text("é");
  EXPECT_EQ(input->value(), "ab你好世");
  s.ui->input().Key(UIKey::Backspace);  // one whole code point
  EXPECT_EQ(input->value(), "ab你好");
  s.ui->input().Key(UIKey::Backspace);
  s.ui->input().Key(UIKey::Home);
  // Two code points are over after the backspaces took three characters down to "ab你", and Home
  // put the caret at 0, so the text goes in front.
  s.ui->input().Text("é\xff!");  // a bad byte becomes U+FFFD and counts once; "!" is over
  // The literal is split because "a" and "b" are hex digits and would otherwise be read as part of
  // the \xBD escape.
  EXPECT_EQ(input->value(),
            "é\xEF\xBF\xBD"
            "ab你");
  EXPECT_EQ(input->caretPosition(), 2u);
  // Two accepted texts, two backspaces and the insertion at the front; the "é" refused by the full
  // field and the Home key do not count.
  EXPECT_EQ(changes, 5);
  s.ui->input().Key(UIKey::Enter);
  EXPECT_EQ(submits, 1);

  input->SetValue("0123456789");
  EXPECT_EQ(input->value(), "01234");
  s.Tap({0, 500});  // elsewhere: focus goes
  EXPECT_FALSE(input->isSelected());
}

TEST(UIScrollView, SpringMovesTheContentToItsTargetAndKeepsTheClip) {
  UITestScene s;
  GameObject* view = GameObject::Create("scroll", s.root);
  auto* panel = view->AddComponent<UIPanel>();
  panel->clipping = true;
  panel->clipRange = {0, 0, 720, 400};
  view->AddComponent<UIScrollView>()->restrictWithinPanel = false;
  auto* spring = view->AddComponent<SpringPanel>();
  EXPECT_FALSE(spring->enabled());
  GameObject* content = GameObject::Create("content", view);
  for (int id = 1; id <= 10; ++id) {
    GameObject* item = s.Sprite("Item" + std::to_string(id), {id * 300.0f, 50}, {200, 200}, 0, content);
    item->AddComponent<UIDragScrollView>();
  }
  s.tw.Step();

  int finished = 0;
  spring->onFinished = [&] { ++finished; };
  spring->target = {-300.0f * 4, 0, 0};
  spring->SetEnabled(true);
  s.tw.Step(10);
  const float midway = view->transform().localPosition.x;
  EXPECT_LT(midway, 0.0f);
  EXPECT_GT(midway, -1200.0f);
  s.tw.StepSeconds(3);
  // The comparison is exact, so the spring must end on the target itself, not merely close to it,
  // before it switches itself off.
  EXPECT_EQ(view->transform().localPosition, Vector3(-1200, 0, 0));
  EXPECT_FALSE(spring->enabled());
  EXPECT_EQ(finished, 1);
  // The clip offset is the negated panel position: content moved by -1200 needs the clip moved by
  // +1200 to stay in place.
  EXPECT_FLOAT_EQ(panel->clipOffset.x, 1200.0f);  // the clip region stays on screen
  // Item 4 is centred: at world x 0.
  EXPECT_NEAR(view->FindChild("content/Item4")->transform().position().x, 0.0f, 1e-4);

  // Dragging an item scrolls the list by the drag.
  s.Press({0, 50});
  // The press is on Item4, now centred at x 0. The moves add up to -120, and the first 20 count
  // too: -1200 - 120 = -1320.
  s.Move({-20, 50});
  s.Move({-120, 50});
  s.Release({-120, 50});
  EXPECT_NEAR(view->transform().localPosition.x, -1320.0f, 1e-3);
  EXPECT_FLOAT_EQ(panel->clipOffset.x, 1320.0f);
}

TEST(UIEventListener, ReportsPressClickAndDrag) {
  UITestScene s;
  GameObject* go = s.Sprite("item", {0, 0}, {100, 100});
  auto* l = UIEventListener::Get(go);
  EXPECT_EQ(UIEventListener::Get(go), l);
  std::string log;
  l->onPress = [&](GameObject*, bool down) { log += down ? "P" : "R"; };
  l->onClick = [&](GameObject*) { log += "C"; };
  l->onDrag = [&](GameObject*, Vector2 d) { log += d.x > 0 ? ">" : "<"; };
  s.tw.Step();
  s.Tap({0, 0});
  s.Press({0, 0});
  s.Move({30, 0});
  s.Release({30, 0});
  // The tap gives "PRC", with the release reported before the click. The drag gives "P>R" and no
  // click, although x 30 is still inside the item, whose edge is at 50.
  EXPECT_EQ(log, "PRCP>R");
}
