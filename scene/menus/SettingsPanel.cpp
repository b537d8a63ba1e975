#include "scene/menus/SettingsPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"
#include "scene/session/SettingsSystem.h"

namespace {

std::string Percent(int value) { return std::to_string(value) + "%"; }

std::string Milliseconds(int value) {
  std::string text = value > 0 ? "+" : "";
  text += std::to_string(value);
  text += " ms";
  return text;
}

}  // namespace

SettingsSystem* SettingsPanel::System() const { return engine().GetSystem<SettingsSystem>(); }

PlayerSettings SettingsPanel::Current() const {
  const SettingsSystem* system = System();
  return system ? system->settings() : local_;
}

void SettingsPanel::Open() {
  engine::Log::Info("SETTINGS: open");
  gameObject().SetActive(true);
}

void SettingsPanel::Close() { gameObject().SetActive(false); }

void SettingsPanel::Apply(const PlayerSettings& next) {
  if (SettingsSystem* system = System())
    system->Change(next);
  else
    local_ = next.Clamped();
  Refresh();
}

void SettingsPanel::OnFrame() {
  if (!(Current() == shown_)) Refresh();
}

void SettingsPanel::Refresh() {
  const PlayerSettings shown = Current();
  shown_ = shown;
  if (musicValue) musicValue->SetText(Percent(shown.musicVolume));
  if (effectsValue) effectsValue->SetText(shown.effectsMuted ? "muted" : Percent(shown.effectsVolume));
  if (muteLabel) muteLabel->SetText(shown.effectsMuted ? "UNMUTE" : "MUTE");
  if (fullscreenLabel) fullscreenLabel->SetText(shown.fullscreen ? "ON" : "OFF");
  if (offsetValue) offsetValue->SetText(Milliseconds(shown.audioOffsetMs));
}
