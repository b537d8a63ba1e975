/*
 * Turns the activation of an object into a scene load: a press on the control activates the
 * opener, and its OnEnable asks the engine for the stored scene.
 */
#include "scene/builders/SceneSwitch.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"

void SceneSwitch::OpenOnClick(engine::Scene& scene, engine::UIButton& control, engine::GameObject& parent,
                              const std::string& name, const std::string& sceneName) {
  engine::GameObject& opener = scene.CreateObject(name, &parent.transform());
  opener.AddComponent<SceneSwitch>(sceneName);
  // Must be inactive before the press, since becoming active is what loads the scene.
  opener.SetActive(false);
  control.onClick.AddSetActive(opener, true);
}

void SceneSwitch::OnEnable() { engine().LoadScene(sceneName_); }
