#include "scene/menus/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UIText.h"
#include "scene/panels/PanelParts.h"
#include "scene/Palette.h"

void Toast::Show(engine::Scene& scene, const std::string& text, double seconds) {
  Toast* toast = scene.FindOne<Toast>();
  if (!toast) {
    engine::GameObject& root = PanelParts::Canvas(scene, "toast", kOrder);
    engine::GameObject& pill = PanelParts::Panel(scene, "toastPill", root, {0.5f, 1.0f}, {0.0f, -120.0f},
                                                 {360.0f, 64.0f}, Palette::kDeepInk, 32.0f, Palette::kRim, 2.0f);
    toast = &root.AddComponent<Toast>();
    toast->text_ =
        &PanelParts::Text(scene, "toastText", pill, engine::Vec2(0.5f), engine::Vec2(0.0f), {340.0f, 56.0f}, "", 26);
  }
  toast->text_->SetText(text);
  toast->left_ = seconds;
  toast->gameObject().SetActive(true);
}

void Toast::OnFrame() {
  left_ -= time().realDeltaTime();
  if (left_ <= 0.0) gameObject().SetActive(false);
}
