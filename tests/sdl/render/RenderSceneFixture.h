// A scene rendered offscreen at the reference size (540 x 960, so canvas pixels are output
// pixels), with a camera at the origin looking along +z and a light that leaves colours as
// they are, so pixels can be compared with the colours the scene was given.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace render_test {

using Bytes = std::array<std::uint8_t, 4>;

inline constexpr Bytes kSky{20, 30, 40, 255};  // the camera's clear colour

inline Bytes BytesOf(const engine::Color& c) { return c.ToBytes(); }

class RenderSceneTest : public ::testing::Test {
 protected:
  explicit RenderSceneTest(int width = 540, int height = 960) : target(width, height), renderer(target) {
    renderer.composer().SetLight({{0, 0, -1}, 1.0f});
  }

  // Builds the scene: `build` adds what the test needs after the camera.
  void Build(const std::function<void(engine::Scene&)>& build, bool withCamera = true) {
    engine.RegisterScene("test", [build, withCamera](engine::Scene& s) {
      if (withCamera) {
        auto& camera = s.CreateObject("camera").AddComponent<engine::Camera>();
        camera.SetClearColor(engine::Color::FromBytes(kSky[0], kSky[1], kSky[2]));
      }
      build(s);
    });
    engine.LoadSceneNow("test");
  }
  void Draw() { renderer.Render(engine.scene()); }
  Bytes Pixel(int x, int y) const { return target.PixelAt(x, y).ToBytes(); }

  static engine::MeshRenderer& AddCube(engine::Scene& s, const engine::Vec3& at, const engine::Color& color,
                                       float size = 1.0f) {
    auto& object = s.CreateObject("cube");
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalScale(engine::Vec3(size));
    engine::Material material("cube");
    material.SetColor(engine::Material::kMainColor, color);
    return object.AddComponent<engine::MeshRenderer>(engine::MeshShape::Cube, material);
  }
  // A UI element at `rect` (canvas pixels) under `parent`.
  static engine::GameObject& AddElement(engine::Scene& s, engine::GameObject& parent, const engine::Rect& rect) {
    auto& object = s.CreateObject("element", &parent.transform());
    object.AddComponent<engine::RectTransform>(engine::Vec2(0.0f), rect.position(), rect.size(), engine::Vec2(0.0f));
    return object;
  }

  engine::Engine engine;
  engine::OffscreenTarget target;
  engine::Renderer renderer;
};

}  // namespace render_test
