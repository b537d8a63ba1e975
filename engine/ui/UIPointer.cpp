/*
 * Converts between screen and canvas points and decides which control gets a press. Controls are
 * gathered afresh for each lookup, canvas by canvas in drawing order, and searched from the end,
 * so the one drawn last wins. FindControlPoint goes through the same lookup, so a point it returns
 * is one that TopControlAt gives to that control.
 */
#include "engine/ui/UIPointer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"

namespace engine {

namespace {

// The live controls under a top-level canvas, in drawing order (depth-first, components in the
// order added, then children).
void CollectControls(const GameObject& object, std::vector<UIButton*>& out) {
  // An inactive or destroyed object hides its whole subtree, so its children are not visited.
  if (!object.activeInHierarchy() || object.IsDestroyed()) return;
  for (UIButton* control : object.GetComponents<UIButton>())
    if (control->IsLive()) out.push_back(control);
  for (const Transform* child : object.transform().children()) CollectControls(child->gameObject(), out);
}

// A nested canvas is reached through the outer one's hierarchy; listing it as well would collect
// its controls twice.
bool UnderAnotherCanvas(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// Every live control, in the order the canvases draw them.
std::vector<UIButton*> ControlsInDrawingOrder(const Scene& scene) {
  std::vector<const Canvas*> canvases;
  for (const auto& object : scene.objects())
    if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && !UnderAnotherCanvas(*object))
      canvases.push_back(canvas);
  // Stable, so canvases with equal sort orders keep the scene's object order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  std::vector<UIButton*> controls;
  for (const Canvas* canvas : canvases) CollectControls(canvas->gameObject(), controls);
  return controls;
}

Vec2 CanvasScale(const Input& input) {
  // Without a screen size the scale is 1, which also keeps ToScreen from dividing by zero. A 1080
  // x 1920 screen gives (0.5, 0.5), so screen point (100, 200) becomes canvas point (50, 100).
  if (input.screenWidth() <= 0 || input.screenHeight() <= 0) return Vec2(1.0f);
  return {Canvas::kReferenceWidth / static_cast<float>(input.screenWidth()),
          Canvas::kReferenceHeight / static_cast<float>(input.screenHeight())};
}

}  // namespace

Vec2 UIPointer::ToCanvas(const Input& input) { return ToCanvas(input, input.pointerPosition()); }

Vec2 UIPointer::ToCanvas(const Input& input, const Vec2& screenPoint) { return screenPoint * CanvasScale(input); }

Vec2 UIPointer::ToScreen(const Input& input, const Vec2& canvasPoint) { return canvasPoint / CanvasScale(input); }

UIButton* UIPointer::TopControlAt(const Scene& scene, const Vec2& canvasPoint) {
  const std::vector<UIButton*> controls = ControlsInDrawingOrder(scene);
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->interactable && (*it)->Contains(canvasPoint)) return *it;
  return nullptr;
}

bool UIPointer::PointerOnControl(const Scene& scene, const Input& input) {
  return TopControlAt(scene, ToCanvas(input)) != nullptr;
}

std::optional<Vec2> FindControlPoint(const Scene& scene, std::string_view name) {
  for (const auto& object : scene.objects()) {
    // Names may repeat: each failed test moves on to the next object, so the first pressable match
    // is the one used.
    if (object->name() != name || !object->activeInHierarchy() || object->IsDestroyed()) continue;
    UIButton* control = object->GetComponent<UIButton>();
    if (!control || !control->IsLive() || !control->interactable) continue;
    const Rect area = control->PressableRect();
    const Vec2 centre = area.center();
    const Rect canvas{0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    if (area.width <= 0.0f || area.height <= 0.0f || !canvas.Contains(centre)) continue;
    // Only the centre is tried; a control covered there is passed over even if its edges show.
    if (UIPointer::TopControlAt(scene, centre) != control) continue;
    return UIPointer::ToScreen(scene.engine().input(), centre);
  }
  return std::nullopt;
}

}  // namespace engine
