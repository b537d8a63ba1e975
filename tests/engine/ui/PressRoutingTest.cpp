// Pressable controls through the pointer: which control a press belongs to, when it clicks,
// where a named control can be pressed, and how a scrolling list moves and clips its controls.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIScrollView.h"

namespace {

using engine::GameObject;
using engine::UIButton;
using engine::Vec2;

class PressRoutingTest : public ::testing::Test {
 protected:
  // The game area is half the reference canvas, so pointer pixels are half canvas pixels.
  static constexpr int kScreenW = 270, kScreenH = 480;

  void Load() {
    engine.RegisterScene("ui", [this](engine::Scene& s) {
      GameObject& low = Canvas(s, "low", 0);
      Control(s, "under", low, {100, 100}, {200, 100});
      Control(s, "left", low, {400, 100}, {100, 100});
      GameObject& high = Canvas(s, "high", 5);
      Control(s, "over", high, {100, 100}, {100, 100});  // covers the middle of "under"
      // A list: a 300 px viewport at y 500..800, content 3 x 200 px controls tall.
      GameObject& view = Element(s, "view", high, {270, 650}, {540, 300});
      auto& scroll = view.AddComponent<engine::UIScrollView>();
      GameObject& content = s.CreateObject("content", &view.transform());
      content.AddComponent<engine::RectTransform>(Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(540, 0), Vec2(0.5f, 0.0f));
      content.AddComponent<engine::UIVerticalLayout>(0.0f, 0.0f);
      scroll.content = content.GetComponent<engine::RectTransform>();
      for (int i = 0; i < 3; ++i) Control(s, "item" + std::to_string(i), content, Vec2(0.0f), {400, 200});
    });
    engine.LoadSceneNow("ui");
    Frame(Held());
  }
  static GameObject& Canvas(engine::Scene& s, const char* name, int order) {
    GameObject& canvas = s.CreateObject(name);
    canvas.AddComponent<engine::Canvas>(order);
    return canvas;
  }
  static GameObject& Element(engine::Scene& s, const std::string& name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject& object = s.CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>(Vec2(0.0f), centre, size);
    return object;
  }
  void Control(engine::Scene& s, const std::string& name, GameObject& parent, Vec2 centre, Vec2 size) {
    auto& control = Element(s, name, parent, centre, size).AddComponent<UIButton>();
    control.onClick.Add(control.gameObject(), [this](GameObject& o) { clicks += o.name() + " "; });
  }

  engine::InputFrame Held() const {
    engine::InputFrame in = engine.input().HeldState();
    in.screenWidth = kScreenW;
    in.screenHeight = kScreenH;
    return in;
  }
  void Frame(const engine::InputFrame& in) { engine.Frame(1.0 / 60.0, in); }
  // Pointer positions are given in canvas pixels.
  void Press(Vec2 canvas) {
    engine::InputFrame in = Held();
    in.pointerX = canvas.x / 2;
    in.pointerY = canvas.y / 2;
    in.pointerPressed = in.pointerDown = true;
    Frame(in);
  }
  void Move(Vec2 canvas) {
    engine::InputFrame in = Held();
    in.pointerX = canvas.x / 2;
    in.pointerY = canvas.y / 2;
    Frame(in);
  }
  void Release() {
    engine::InputFrame in = Held();
    in.pointerPressed = false;
    in.pointerUp = true;
    Frame(in);
  }
  void Tap(Vec2 canvas) {
    Press(canvas);
    Release();
  }
  std::optional<Vec2> PointOf(const char* name) const { return engine::FindControlPoint(*engine.scene(), name); }

  engine::Engine engine;
  std::string clicks;
};

TEST_F(PressRoutingTest, APressGoesToTheTopmostControlAndClicksOnlyWhenReleasedWithoutADrag) {
  Load();
  struct Case {
    const char* what;
    Vec2 press, release;
    std::string clicked;
  };
  const Case cases[] = {
      {"the covering control", {80, 100}, {80, 100}, "over "},
      {"the covered one where it shows", {180, 100}, {180, 100}, "under "},
      {"the covered one under the cover", {120, 100}, {120, 100}, "over "},
      {"released off the control", {400, 100}, {400, 300}, ""},
      {"dragged away and back", {380, 100}, {420, 100}, ""},
      {"a short wobble", {400, 100}, {405, 104}, "left "},
      {"nothing there", {300, 300}, {300, 300}, ""},
  };
  for (const Case& c : cases) {
    clicks.clear();
    Press(c.press);
    Move(c.release);
    Release();
    EXPECT_EQ(clicks, c.clicked) << c.what;
  }
}

TEST_F(PressRoutingTest, AControlIsFoundByNameWhereItShowsAndNotWhenHiddenCoveredOrScrolledOut) {
  Load();
  ASSERT_TRUE(PointOf("left"));
  EXPECT_EQ(*PointOf("left"), Vec2(200, 50));  // pointer pixels: half the canvas point
  EXPECT_FALSE(PointOf("under"));  // covered at its centre
  EXPECT_FALSE(PointOf("nothing"));
  // item0 fills the top 200 px of the viewport, item1 shows its top 100 px, item2 is out.
  EXPECT_EQ(*PointOf("item1"), Vec2(135, 375));
  EXPECT_FALSE(PointOf("item2"));

  // Pressing it there clicks it; hidden, it is gone.
  Tap({270, 750});
  EXPECT_EQ(clicks, "item1 ");
  engine.scene()->FindObject("left")->SetActive(false);
  EXPECT_FALSE(PointOf("left"));
}

TEST_F(PressRoutingTest, TheListScrollsByDragAndWheelWithinItsEndsAndADragIsNoClick) {
  Load();
  auto& scroll = *engine.scene()->FindFirst<engine::UIScrollView>();
  EXPECT_FLOAT_EQ(scroll.MaxOffset(), 300.0f);
  // A drag that starts on a control of the list moves the list and clicks nothing.
  Press({270, 750});
  Move({270, 650});
  Release();
  EXPECT_FLOAT_EQ(scroll.offset(), 100.0f);
  EXPECT_EQ(clicks, "");
  // The wheel over the list: each notch towards the user scrolls on, up to the end.
  engine::InputFrame wheel = Held();
  wheel.pointerX = 135;
  wheel.pointerY = 325;
  wheel.wheel = -2.0f;
  Frame(wheel);
  EXPECT_FLOAT_EQ(scroll.offset(), 100.0f + 2 * engine::UIScrollView::kWheelStep);
  wheel.wheel = -10.0f;
  Frame(wheel);
  EXPECT_FLOAT_EQ(scroll.offset(), 300.0f);
  EXPECT_TRUE(PointOf("item2"));
  EXPECT_FALSE(PointOf("item0"));
  // The wheel over anything else does not scroll it.
  wheel.pointerY = 50;
  wheel.wheel = 5.0f;
  Frame(wheel);
  EXPECT_FLOAT_EQ(scroll.offset(), 300.0f);
}

}  // namespace
