#include "scene/menus/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIScrollView.h"

namespace {

// The canvas a control is drawn on: its root object's.
const engine::Canvas* CanvasOf(const engine::UIButton& control) {
  const engine::Transform* t = &control.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().GetComponent<engine::Canvas>();
}

engine::Rect RectOf(const engine::UIButton& control) {
  const auto* rect = control.gameObject().GetComponent<engine::RectTransform>();
  return rect ? rect->canvasRect() : engine::Rect{};
}

bool ReadingOrder(const engine::UIButton* a, const engine::UIButton* b) {
  const engine::Vec2 pa = RectOf(*a).center(), pb = RectOf(*b).center();
  if (std::fabs(pa.y - pb.y) > 8.0f) return pa.y < pb.y;
  return pa.x < pb.x;
}

constexpr float kRingMargin = 6.0f;

}  // namespace

void MenuFocus::FindControls() {
  scene().FindAllInto(all_);
  controls_.clear();
  int top = -1;
  const engine::Canvas* topCanvas = nullptr;
  for (engine::UIButton* control : all_) {
    // A control with nothing wired is a press catcher (a backdrop), not something to focus.
    if (!control->interactable || control->onClick.Empty() || !control->IsLive()) continue;
    const engine::Canvas* canvas = CanvasOf(*control);
    if (!canvas || canvas->sortOrder() < top) continue;
    if (canvas->sortOrder() > top) {
      controls_.clear();
      top = canvas->sortOrder();
      topCanvas = canvas;
    }
    controls_.push_back(control);
  }
  if (topCanvas && topCanvas->gameObject().name() == "hud") controls_.clear();
}

engine::UIButton* MenuFocus::DefaultControl() const {
  for (engine::UIButton* control : controls_)
    if (control->gameObject().tag() == kDefaultTag) return control;
  return controls_.empty() ? nullptr : controls_.front();
}

void MenuFocus::Move(float dx, float dy) {
  const engine::Vec2 from = RectOf(*focused_).center();
  // The nearest control on that side, the sideways distance counting double; a control far off
  // to the side of a short step that way (more than about 73 degrees off) is not that way at all.
  engine::UIButton* best = nullptr;
  float bestScore = 0.0f;
  for (engine::UIButton* control : controls_) {
    if (control == focused_) continue;
    const engine::Vec2 to = RectOf(*control).center();
    const float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
    const float across = std::fabs((to.x - from.x) * dy - (to.y - from.y) * dx);
    if (along <= 1.0f || along < 0.3f * across) continue;
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = control;
      bestScore = score;
    }
  }
  if (best) focused_ = best;
}

void MenuFocus::ScrollIntoView(const engine::UIButton& control) const {
  for (const engine::Transform* t = control.transform().parent(); t; t = t->parent()) {
    auto* scroll = t->gameObject().GetComponent<engine::UIScrollView>();
    if (!scroll) continue;
    const engine::Rect view = scroll->Viewport(), rect = RectOf(control);
    if (rect.y + rect.height > view.y + view.height)
      scroll->SetOffset(scroll->offset() + (rect.y + rect.height) - (view.y + view.height) + 2.0f * kRingMargin);
    else if (rect.y < view.y)
      scroll->SetOffset(scroll->offset() - (view.y - rect.y) - 2.0f * kRingMargin);
    return;
  }
}

void MenuFocus::PlaceRing() {
  if (!ring) return;
  const bool show = ringShown_ && focused_;
  if (ring->gameObject().activeSelf() != show) ring->gameObject().SetActive(show);
  if (!show) return;
  const engine::Rect rect = RectOf(*focused_);
  ring->SetAnchor(engine::Vec2(0.0f));
  ring->SetPivot(engine::Vec2(0.0f));
  ring->SetPosition({rect.x - kRingMargin, rect.y - kRingMargin});
  ring->SetSize({rect.width + 2.0f * kRingMargin, rect.height + 2.0f * kRingMargin});
}

void MenuFocus::OnFrame() {
  using engine::Key;
  FindControls();
  if (focused_ && std::find(controls_.begin(), controls_.end(), focused_) == controls_.end()) focused_ = nullptr;
  if (input().pointerDown()) ringShown_ = false;
  const bool up = input().GetKeyDown(Key::PadUp), down = input().GetKeyDown(Key::PadDown);
  const bool left = input().GetKeyDown(Key::PadLeft), right = input().GetKeyDown(Key::PadRight);
  const bool press = input().GetKeyDown(Key::PadA);
  if (!controls_.empty() && (up || down || left || right || press)) {
    const bool wasShown = ringShown_ && focused_;
    // Put in reading order only when a key needs it: most frames press nothing.
    std::sort(controls_.begin(), controls_.end(), ReadingOrder);
    if (!focused_) focused_ = DefaultControl();
    // The first arrow only shows where the focus is; the next ones move it.
    if (wasShown) Move(right ? 1.0f : left ? -1.0f : 0.0f, down ? 1.0f : up ? -1.0f : 0.0f);
    ringShown_ = true;
    ScrollIntoView(*focused_);
    if (press) {
      engine::UIButton* pressed = focused_;
      pressed->Click();
    }
  }
  PlaceRing();
}
