/*
 * Keeps one copy of the player's settings and carries it to the store, the window and the scene's
 * objects. New settings pass through Change, while an unloaded scene only raises flags that a
 * later OnAnimate acts on.
 */
#include "scene/session/SettingsSystem.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "music/MusicManager.h"
#include "presentation/SFXManager.h"
#include "rally/GameSettings.h"
#include "scene/menus/Toast.h"

SettingsSystem::SettingsSystem(engine::Engine& engine, engine::PreferenceStore* store, FullscreenSwitch setFullscreen)
    : engine_(engine), store_(store), setFullscreen_(std::move(setFullscreen)) {
  if (store_) settings_ = PlayerSettings::Read(*store_);
  // Called only for true, so a stored windowed state leaves the window as the front-end made it.
  if (setFullscreen_ && settings_.fullscreen) setFullscreen_(true);
}

void SettingsSystem::Change(const PlayerSettings& settings) {
  const PlayerSettings next = settings.Clamped();
  // Compared before settings_ is replaced; afterwards the two would be equal and the window would
  // never switch.
  const bool fullscreenChanged = next.fullscreen != settings_.fullscreen;
  settings_ = next;
  if (store_) settings_.Write(*store_);
  if (fullscreenChanged && setFullscreen_) setFullscreen_(settings_.fullscreen);
  ApplyToScene();
}

void SettingsSystem::OnAnimate(double /*gameDelta*/, double /*realDelta*/) {
  // Comes before the F11 check because Change writes settings_ back to the store: an old copy
  // would overwrite what was stored in the meantime.
  if (rereadPending_ && store_) settings_ = PlayerSettings::Read(*store_);
  rereadPending_ = false;
  if (engine_.input().GetKeyDown(engine::Key::F11)) {
    PlayerSettings flipped = settings_;
    flipped.fullscreen = !flipped.fullscreen;
    Change(flipped);
  }
  if (engine_.input().GetKeyDown(engine::Key::M)) {
    // settings_ keeps its volumes, so the second press brings them back.
    soundOff_ = !soundOff_;
    ApplyToScene();
    if (engine_.scene()) Toast::Show(*engine_.scene(), soundOff_ ? "Sound off" : "Sound on", kNoticeSeconds);
  }
  if (applyPending_) ApplyToScene();
}

void SettingsSystem::OnSceneUnloaded() {
  // Read when the next scene runs: the store may be going away with the session now.
  applyPending_ = true;
  rereadPending_ = true;
}

void SettingsSystem::ApplyToScene() {
  engine::Scene* scene = engine_.scene();
  // Without a scene applyPending_ stays set, and OnAnimate tries again on its next call.
  if (!scene) return;
  applyPending_ = false;
  if (auto* music = scene->FindOne<MusicManager>(); music && music->delayedAudioSource)
    music->delayedAudioSource->SetVolume(soundOff_ ? 0.0f : settings_.MusicGain());
  if (auto* sfx = scene->FindOne<SFXManager>()) sfx->effectsVolume = soundOff_ ? 0.0f : settings_.EffectsVolumeGain();
  // The tuning asset's switch is the mute: flipped through its own front, which shows the HUD's
  // "SFX OFF" while the effects are off.
  if (auto* gameSettings = scene->FindOne<GameSettings>(); gameSettings && gameSettings->gameData) {
    // The two flags have opposite senses, so equal means out of step: sfx true with effectsMuted
    // true flips the switch, while sfx true with effectsMuted false already agrees and a call
    // would undo it.
    if (gameSettings->gameData->sfx == settings_.effectsMuted) gameSettings->OffSFX();
    if (gameSettings->sfxModeButton) gameSettings->sfxModeButton->SetActive(!gameSettings->gameData->sfx);
  }
}
