/*
 * Each enabling asks the engine to load the stored scene.
 */
#include "scene/SceneSwitch.h"

#include "engine/core/Engine.h"

void SceneSwitch::OnEnable() { engine().LoadScene(sceneName_); }
