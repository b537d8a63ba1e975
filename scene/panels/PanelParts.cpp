/*
 * Builds UI pieces in layers: Element makes a child object with a RectTransform, Text and Panel
 * add a component to one, and Button, PressCatcher, Backdrop and StarRow combine those. Canvas is
 * the exception, making a root object for the others to hang under. The helpers keep no state: the
 * objects are created in the scene passed in, and the returned references point at them.
 */
#include "scene/panels/PanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "scene/hud/StarIcon.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"

using engine::GameObject;
using engine::Vec2;

// The position is the offset of the element's pivot from the anchor point in the parent; with the
// default pivot of 0.5 it places the centre.
GameObject& PanelParts::Element(engine::Scene& scene, const std::string& name, GameObject& parent, const Vec2& anchor,
                                const Vec2& position, const Vec2& size, const Vec2& pivot) {
  GameObject& object = scene.CreateObject(name, &parent.transform());
  object.AddComponent<engine::RectTransform>(anchor, position, size, pivot);
  return object;
}

engine::UIText& PanelParts::Text(engine::Scene& scene, const std::string& name, GameObject& parent, const Vec2& anchor,
                                 const Vec2& position, const Vec2& size, std::string text, int fontSize,
                                 const engine::Color& color) {
  auto& label =
      Element(scene, name, parent, anchor, position, size).AddComponent<engine::UIText>(std::move(text), fontSize);
  label.SetColor(color);
  return label;
}

GameObject& PanelParts::Panel(engine::Scene& scene, const std::string& name, GameObject& parent, const Vec2& anchor,
                              const Vec2& position, const Vec2& size, const engine::Color& fill, float radius,
                              const engine::Color& rim, float rimWidth) {
  GameObject& panel = Element(scene, name, parent, anchor, position, size);
  panel.AddComponent<UIPanel>(fill, radius, rim, rimWidth);
  return panel;
}

GameObject& PanelParts::Canvas(engine::Scene& scene, const std::string& name, int sortOrder) {
  GameObject& canvas = scene.CreateObject(name);
  canvas.AddComponent<engine::Canvas>(sortOrder);
  return canvas;
}

// The UIButton gets no handler here: it is there to take the press. It spans the canvas's
// reference size around the parent's centre, so it covers the screen only under a full-canvas
// parent.
GameObject& PanelParts::PressCatcher(engine::Scene& scene, const std::string& name, GameObject& parent) {
  GameObject& catcher = Element(scene, name, parent, Vec2(0.5f), Vec2(0.0f),
                                {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight});
  catcher.AddComponent<engine::UIButton>();
  return catcher;
}

GameObject& PanelParts::Backdrop(engine::Scene& scene, const std::string& name, GameObject& parent,
                                 const engine::Color& color) {
  GameObject& backdrop = PressCatcher(scene, name, parent);
  // Radius 0 keeps the corners square, so the colour reaches the corners of the screen.
  backdrop.AddComponent<UIPanel>(color, 0.0f);
  return backdrop;
}

engine::UIButton& PanelParts::Button(engine::Scene& scene, const std::string& name, GameObject& parent,
                                     const Vec2& anchor, const Vec2& position, const Vec2& size,
                                     const std::string& label, const engine::Color& fill, int fontSize) {
  // A radius of half the height makes the ends semicircles: a button 76 high gets 38.
  GameObject& button = Panel(scene, name, parent, anchor, position, size, fill, 0.5f * size.y, Palette::kRim, 3.0f);
  auto& control = button.AddComponent<engine::UIButton>();
  // The settings panel's toggles find their label by this name, the button's plus "Label", so
  // changing the suffix breaks that lookup.
  Text(scene, name + "Label", button, Vec2(0.5f), Vec2(0.0f), size, label, fontSize);
  return control;
}

std::vector<GameObject*> PanelParts::StarRow(engine::Scene& scene, const std::string& name, GameObject& parent,
                                             const Vec2& anchor, const Vec2& position, float starSize, int count) {
  // Slots are a quarter wider than the star. For three stars of 100 the step is 125, the row is
  // 375 wide, and the centres lie at 62.5, 187.5 and 312.5.
  const float step = 1.25f * starSize;
  GameObject& row = Element(scene, name, parent, anchor, position, {step * static_cast<float>(count), starSize});
  std::vector<GameObject*> gold;
  for (int i = 0; i < count; ++i) {
    const Vec2 at{(static_cast<float>(i) + 0.5f) * step, 0.5f * starSize};
    const std::string index = std::to_string(i + 1);
    Element(scene, name + "Slot" + index, row, Vec2(0.0f), at, Vec2(starSize))
        .AddComponent<StarIcon>(Palette::kDimStar);
    GameObject& star = Element(scene, name + "Star" + index, row, Vec2(0.0f), at, Vec2(starSize));
    star.AddComponent<StarIcon>(Palette::kGold);
    star.SetActive(false);
    gold.push_back(&star);
  }
  return gold;
}
