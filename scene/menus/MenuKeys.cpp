#include "scene/menus/MenuKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "scene/menus/PauseMenu.h"
#include "scene/menus/QuitQuestion.h"
#include "scene/menus/SettingsPanel.h"
#include "scene/ScreenNames.h"

bool MenuKeys::AdShowing() const {
  const engine::GameObject* ad = scene().FindObject(std::string(ScreenNames::kAdObject));
  return ad && ad->activeInHierarchy();
}

void MenuKeys::OnFrame() {
  const bool back = input().GetKeyDown(engine::Key::PadB);
  const bool pauseKey = input().GetKeyDown(engine::Key::PadStart);
  if ((!back && !pauseKey) || AdShowing()) return;
  if (settings && settings->gameObject().activeInHierarchy()) {
    if (back) settings->Close();
  } else if (quit && quit->IsAsking()) {
    if (back) quit->No();
  } else if (pause && pause->IsPaused()) {
    pause->Resume();
  } else if (pause && pause->CanPause()) {
    pause->Pause();
  } else if (back && quit && songList && songList->activeInHierarchy()) {
    quit->Ask();
  }
}
