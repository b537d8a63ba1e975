/*
 * Assembles the splash from a canvas with its card, an inactive object that carries the scene
 * switch, and a camera. The splash logic is given that inactive object; once it is activated, its
 * SceneSwitch loads the next scene. Register only stores a closure, so the objects are made anew
 * each time the engine runs it.
 */
#include "scene/builders/SplashSceneBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "match/SplashSceneLogic.h"
#include "scene/panels/PanelParts.h"
#include "scene/builders/SceneSwitch.h"
#include "scene/hud/StarIcon.h"
#include "scene/Palette.h"

using engine::GameObject;
using engine::Vec2;

void SplashSceneBuilder::Register(engine::Engine& engine, const std::string& nextScene,
                                  engine::Application* application) {
  // The closure copies the scene name, so the caller's string may go once Register returns; of
  // `application` it copies only the pointer.
  engine.RegisterScene(kSceneName,
                       [nextScene, application](engine::Scene& scene) { Build(scene, nextScene, application); });
}

void SplashSceneBuilder::Build(engine::Scene& scene, const std::string& nextScene, engine::Application* application) {
  GameObject& splash = PanelParts::Canvas(scene, "splash", 50);
  PanelParts::Backdrop(scene, "splashBackdrop", splash, Palette::kBackdrop);
  PanelParts::Element(scene, "splashBall", splash, {0.5f, 0.4f}, Vec2(0.0f), Vec2(140.0f))
      .AddComponent<StarIcon>(Palette::kGold);
  PanelParts::Text(scene, "splashTitle", splash, {0.5f, 0.55f}, Vec2(0.0f), {520.0f, 100.0f}, "RALLY BEAT", 76,
                   Palette::kGold);
  PanelParts::Text(scene, "splashTagline", splash, {0.5f, 0.62f}, Vec2(0.0f), {520.0f, 50.0f},
                   "Every return lands on the beat", 26, Palette::kSoftText);

  GameObject& game = scene.CreateObject("game");
  game.AddComponent<SceneSwitch>(nextScene);
  // SceneSwitch loads in OnEnable, so leaving this object active would skip past the splash.
  game.SetActive(false);
  auto& logic = splash.AddComponent<SplashSceneLogic>();
  logic.scene = &game;
  // With a null application no binding is made, and the rest of the splash is built the same.
  if (application) scene.injector().BindInstance<engine::Application>(application);

  // Nothing but the card to draw: the camera only clears behind it.
  scene.CreateObject("camera").AddComponent<engine::Camera>().SetClearColor(Palette::kBackdrop);
}
