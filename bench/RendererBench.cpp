// One offscreen frame at the reference size: a table, a floor, a ball, two paddles, a progress
// bar and three texts (about 200 source triangles before big faces are cut), drawn in software.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenComposer.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Every call builds a material of its own, so the meshes share none and a colour given to one
// leaves the others alone.
void AddMesh(engine::Scene& s, engine::MeshShape shape, const Vec3& at, const Vec3& scale, const Color& color) {
  auto& object = s.CreateObject("mesh");
  object.transform().SetLocalPosition(at);
  object.transform().SetLocalScale(scale);
  engine::Material material("bench");
  material.SetColor(engine::Material::kMainColor, color);
  object.AddComponent<engine::MeshRenderer>(shape, material);
}

// Builds the scene that both court benchmarks measure, so a change here shifts the figures of
// both. The camera has to stay: BM_ComposeCourtFrame looks it up and dereferences it unchecked.
void BuildCourt(engine::Scene& s) {
  auto& camera = s.CreateObject("camera");
  camera.transform().SetLocalPosition({0, 2.6f, -2.4f});
  camera.transform().SetLocalEulerAngles({33, 0, 0});
  camera.AddComponent<engine::Camera>().SetClearColor(Color::FromBytes(18, 22, 44));
  // The numbers at the line ends are triangles per mesh: 2 + 12 + 168 + 12 + 12 = 206, most of
  // them in the ball.
  AddMesh(s, engine::MeshShape::Plane, {0, 0, 2}, {14, 1, 16}, Color::FromBytes(52, 60, 78));     // 2
  AddMesh(s, engine::MeshShape::Cube, {0, 0.74f, 1.37f}, {1.525f, 0.04f, 2.74f}, Color::FromBytes(24, 70, 140));  // 12
  AddMesh(s, engine::MeshShape::Sphere, {0.2f, 1.0f, 1.2f}, Vec3(0.06f), Color::FromBytes(255, 150, 30));  // 168
  AddMesh(s, engine::MeshShape::Cube, {0.4f, 1.0f, -0.2f}, {0.16f, 0.16f, 0.02f}, Color::FromBytes(200, 30, 40));  // 12
  AddMesh(s, engine::MeshShape::Cube, {-0.3f, 1.0f, 2.9f}, {0.16f, 0.16f, 0.02f}, Color::FromBytes(200, 30, 40));  // 12

  auto& hud = s.CreateObject("hud");
  hud.AddComponent<engine::Canvas>();
  // Parents each element to the object holding the Canvas and returns it by reference, so the
  // caller can chain the text or image onto it. The placements are meant for a 540 x 960 area: the
  // bar runs from x 60 to 60 + 420 = 480.
  auto ui = [&s, &hud](Vec2 position, Vec2 size) -> engine::GameObject& {
    auto& object = s.CreateObject("ui", &hud.transform());
    object.AddComponent<engine::RectTransform>(Vec2(0.0f), position, size, Vec2(0.0f));
    return object;
  };
  ui({20, 30}, {500, 60}).AddComponent<engine::UIText>("Sunrise", 40);
  ui({20, 100}, {500, 80}).AddComponent<engine::UIText>("12", 64).SetColor(Color::FromBytes(255, 214, 64));
  ui({20, 760}, {500, 40}).AddComponent<engine::UIText>("Drag to move the paddle", 24);
  auto& bar = ui({60, 820}, {420, 22}).AddComponent<engine::UIImage>();
  bar.SetColor(Color::FromBytes(255, 120, 200));
  bar.SetFillAmount(0.62f);
}

// The scene is loaded in the constructor, so it can be drawn at once. Neither benchmark steps the
// engine, which leaves the picture the same in every iteration.
class CourtFrame {
 public:
  CourtFrame() {
    engine.RegisterScene("court", BuildCourt);
    engine.LoadSceneNow("court");
  }
  engine::Engine engine;
};

void BM_RenderCourtFrame540x960(benchmark::State& state) {
  engine::Log::SetConsole(false);
  CourtFrame court;
  engine::OffscreenTarget target(540, 960);
  // Declared after the target it draws into, and therefore destroyed before it.
  engine::Renderer renderer(target);
  renderer.Render(court.engine.scene());  // texts rendered and cached once, as in play
  for (auto _ : state) renderer.Render(court.engine.scene());
  // Three vertices make one triangle, so 900 vertices count as 300. This is the composed output of
  // the last frame; the next counter is the list it was composed from.
  state.counters["triangles"] = static_cast<double>(renderer.composer().vertices().size() / 3);
  state.counters["sourceTriangles"] = static_cast<double>(renderer.drawList().triangles().size());
  engine::Log::SetConsole(true);
}
BENCHMARK(BM_RenderCourtFrame540x960)->Unit(benchmark::kMillisecond);

// The same frame without SDL: gathering the scene and projecting, sorting and cutting it.
void BM_ComposeCourtFrame(benchmark::State& state) {
  CourtFrame court;
  const engine::Rect area{0, 0, 540, 960};
  engine::DrawList list;
  engine::ScreenComposer composer;
  // Looked up once, outside the timing; the pointer stays good because the scene is not reloaded.
  const auto* camera = court.engine.scene()->FindFirst<engine::Camera>();
  for (auto _ : state) {
    // The list and composer outlive the iterations, so the previous frame's draws are dropped
    // before gathering again.
    list.Clear();
    engine::DrawCollector::Collect(*court.engine.scene(), list);
    // Worked out inside the loop, so the camera's projection setup is part of the measured time.
    const engine::CameraView view = engine::CameraView::Of(*camera, area);
    composer.Compose(list, &view, area);
    benchmark::DoNotOptimize(composer.vertices().data());
  }
}
BENCHMARK(BM_ComposeCourtFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
