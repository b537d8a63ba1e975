// The parts the menu panels and the HUD are built from, in the court's look: canvas elements,
// texts, rounded panels, pressable buttons with a label, and rows of star icons. Each helper
// makes one object under `parent` and returns it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "scene/Palette.h"

namespace engine {
class GameObject;
class Scene;
class UIButton;
class UIText;
}  // namespace engine

class PanelParts {
 public:
  PanelParts() = delete;

  // An object with a RectTransform.
  static engine::GameObject& Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                     const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& size,
                                     const engine::Vec2& pivot = engine::Vec2(0.5f));
  static engine::UIText& Text(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                              const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& size,
                              std::string text, int fontSize, const engine::Color& color = Palette::kText);
  // A rounded panel filling the element.
  static engine::GameObject& Panel(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                   const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& size,
                                   const engine::Color& fill, float radius, const engine::Color& rim = engine::kClear,
                                   float rimWidth = 0.0f);
  // A canvas of this sort order, as a root object.
  static engine::GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortOrder);
  // A full-canvas element that takes every press on it (nothing below it gets them).
  static engine::GameObject& PressCatcher(engine::Scene& scene, const std::string& name, engine::GameObject& parent);
  // A press catcher painted in one colour: the backdrop of a screen or the veil over the court.
  static engine::GameObject& Backdrop(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                      const engine::Color& color);
  // A pressable rounded button with a centred label; the caller wires its onClick.
  static engine::UIButton& Button(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                  const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& size,
                                  const std::string& label, const engine::Color& fill, int fontSize = 30);
  // A row of `count` star slots centred in a new element: dim stars always shown, each with a
  // gold star over it that is inactive until lit. Returns the gold ones, first to last.
  static std::vector<engine::GameObject*> StarRow(engine::Scene& scene, const std::string& name,
                                                  engine::GameObject& parent, const engine::Vec2& anchor,
                                                  const engine::Vec2& position, float starSize, int count = 3);
};
