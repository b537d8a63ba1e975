// The settings panel as a player uses it in the window: opened from the song list, every
// control changes its setting and shows it, the volumes reach the music and the effects at once
// and after every reload, fullscreen goes to the window (and F11 flips it), and the choices are
// there again at the next launch; the sync row opens the calibration. Stored values out of range
// are brought back into range. Set RB_LOOK_DIR to keep the song list and the panel as PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UIText.h"
#include "music/MusicManager.h"
#include "presentation/SFXManager.h"
#include "rally/GameSettings.h"
#include "scene/calibration/CalibrationSceneBuilder.h"
#include "music/AudioOffsetSetting.h"
#include "scene/calibration/CalibrationAutoplayer.h"
#include "scene/session/GameSession.h"
#include "scene/run/HeadlessRun.h"
#include "scene/session/SettingsSystem.h"
#include "scene/run/MatchScreenshot.h"
#include "services/GlobalInfos.h"
#include "tests/support/MenuSteps.h"

namespace {

namespace fs = std::filesystem;

class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    dir_ = fs::temp_directory_path() / ("rallybeat-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
    engine::Log::SetConsole(true);
  }

  // A launch in a window: the session, its settings, and the song list.
  void Launch() {
    session_.reset();
    SessionOptions options;
    options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
    options.dataDir = dir_ / "data";
    session_ = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session_->Load(&error)) << error;
    settings_ = &session_->engine().AddSystem<SettingsSystem>(session_->engine(), &session_->store(),
                                                              [this](bool on) { fullscreenCalls_.push_back(on); });
    testsupport::ShowSongList(*session_);
  }
  engine::Scene& scene() { return session_->scene(); }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = scene().FindObject(name);
    return object && object->activeInHierarchy();
  }
  std::string Text(const std::string& name) { return scene().FindObject(name)->GetComponent<engine::UIText>()->text(); }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      session_->Frame(session_->engine().input().HeldState(), 1.0 / 60.0);
  }
  void Press(const std::string& control, int times = 1) {
    for (int i = 0; i < times; ++i) testsupport::PressControl(*session_, control);
  }
  float MusicVolume() { return scene().FindOne<MusicManager>()->delayedAudioSource->Volume(); }

  fs::path dir_;
  std::unique_ptr<GameSession> session_;
  SettingsSystem* settings_ = nullptr;
  std::vector<bool> fullscreenCalls_;
};

TEST_F(SettingsPanelTest, EveryControlChangesItsSettingAtOnceAndTheChoicesHoldAcrossLaunches) {
  Launch();
  EXPECT_TRUE(fullscreenCalls_.empty()) << "a first launch stays in its window";
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
  if (const char* keep = std::getenv("RB_LOOK_DIR")) {
    EXPECT_TRUE(MatchScreenshot::Save(scene(), (fs::path(keep) / "screen-song-list.png").string(), nullptr));
  }
  Press("Settings");
  ASSERT_TRUE(Shown("settingsPanel"));
  EXPECT_EQ(Text("MusicValue"), "100%");

  Press("MusicDown", 3);
  Press("MusicUp");  // 80%
  Press("EffectsDown", 12);  // stops at 0%
  Press("EffectsUp", 5);
  Press("EffectsMute");
  Press("Fullscreen");
  Press("OffsetUp", 3);
  Press("OffsetDown");
  EXPECT_EQ(Text("MusicValue"), "80%");
  EXPECT_EQ(Text("EffectsValue"), "muted");
  EXPECT_EQ(Text("EffectsMuteLabel"), "UNMUTE");
  EXPECT_EQ(Text("FullscreenLabel"), "ON");
  EXPECT_EQ(Text("OffsetValue"), "+10 ms");
  if (const char* keep = std::getenv("RB_LOOK_DIR")) {
    EXPECT_TRUE(MatchScreenshot::Save(scene(), (fs::path(keep) / "screen-settings.png").string(), nullptr));
  }
  EXPECT_EQ(fullscreenCalls_, std::vector<bool>{true});
  // Applied at once: the music's player, and the tuning asset's effects switch with its HUD sign.
  EXPECT_FLOAT_EQ(MusicVolume(), PlayerSettings::VolumeGain(80));
  EXPECT_FALSE(scene().FindOne<GameSettings>()->gameData->sfx);
  Press("SettingsBack");
  EXPECT_FALSE(Shown("settingsPanel"));

  // A song's scene is a new scene: the settings reach its players too.
  Press("Play:Sunrise Drive");
  Run(1.0);
  ASSERT_EQ(GlobalInfos::currentSongData->title, "Sunrise Drive");
  EXPECT_FLOAT_EQ(MusicVolume(), PlayerSettings::VolumeGain(80));
  EXPECT_FLOAT_EQ(scene().FindOne<SFXManager>()->effectsVolume, PlayerSettings::VolumeGain(50));
  EXPECT_TRUE(Shown("sfxIndicator"));

  // F11 flips fullscreen wherever the game is.
  engine::InputFrame f11 = session_->engine().input().HeldState();
  f11.keysDown.Set(engine::Key::F11);
  f11.keysHeld.Set(engine::Key::F11);
  session_->Frame(f11, 1.0 / 60.0);
  EXPECT_EQ(fullscreenCalls_, (std::vector<bool>{true, false}));

  // The next launch starts with every choice, fullscreen off as F11 left it.
  fullscreenCalls_.clear();
  Launch();
  PlayerSettings expected;
  expected.musicVolume = 80;
  expected.effectsVolume = 50;
  expected.effectsMuted = true;
  expected.fullscreen = false;
  expected.audioOffsetMs = 10;
  EXPECT_EQ(settings_->settings(), expected);
  EXPECT_TRUE(fullscreenCalls_.empty());
  EXPECT_FLOAT_EQ(MusicVolume(), PlayerSettings::VolumeGain(80));
  Press("Settings");
  EXPECT_EQ(Text("EffectsValue"), "muted");
  Press("EffectsMute");
  EXPECT_EQ(Text("EffectsValue"), "50%");
  EXPECT_TRUE(scene().FindOne<GameSettings>()->gameData->sfx);
}

TEST_F(SettingsPanelTest, TheSyncRowsCalibrateControlOpensTheCalibration) {
  Launch();
  Press("Settings");
  ASSERT_TRUE(Shown("Calibrate"));
  Press("Calibrate");
  Run(0.1);
  EXPECT_EQ(scene().name(), CalibrationSceneBuilder::kSceneName);
}

// A calibration opened from the panel: its accepted offset shows in the panel it returns to, and
// -/+ go on from there; F11 while the panel is open flips its fullscreen button at once.
TEST_F(SettingsPanelTest, AnAcceptedCalibrationReturnsToThePanelWhichShowsItsOffsetAndStepsFromIt) {
  Launch();
  Press("Settings");
  Press("Calibrate");
  Run(0.1);
  ASSERT_EQ(scene().name(), CalibrationSceneBuilder::kSceneName);
  // Taps 60 ms late on the clicks and 20 ms late on the landings: +40 ms, accepted.
  CalibrationAutoplayer tapper(0.060, 0.020);
  tapper.Attach(scene());
  for (int i = 0; i < 60 * 60 && scene().name() == CalibrationSceneBuilder::kSceneName; ++i) {
    const engine::InputFrame in = tapper.NextInput(session_->engine().input().HeldState(), 1.0 / 60.0);
    session_->Frame(in, 1.0 / 60.0);
  }
  ASSERT_NE(scene().name(), CalibrationSceneBuilder::kSceneName) << "the calibration was not accepted";
  Run(1.0);
  ASSERT_TRUE(Shown("songList"));
  ASSERT_TRUE(Shown("settingsPanel")) << "ACCEPT should come back to the settings panel";
  EXPECT_EQ(Text("OffsetValue"), "+40 ms");
  EXPECT_EQ(settings_->settings().audioOffsetMs, 40);
  if (const char* keep = std::getenv("RB_LOOK_DIR")) {
    EXPECT_TRUE(
        MatchScreenshot::Save(scene(), (fs::path(keep) / "screen-settings-after-calibration.png").string(), nullptr));
  }
  Press("OffsetUp");
  EXPECT_EQ(Text("OffsetValue"), "+45 ms");
  EXPECT_EQ(AudioOffsetSetting::Load(session_->store()), 45);

  EXPECT_EQ(Text("FullscreenLabel"), "OFF");
  engine::InputFrame f11 = session_->engine().input().HeldState();
  f11.keysDown.Set(engine::Key::F11);
  f11.keysHeld.Set(engine::Key::F11);
  session_->Frame(f11, 1.0 / 60.0);
  Run(0.05);
  EXPECT_EQ(Text("FullscreenLabel"), "ON");

  // SYNC from the song list comes back to the song list alone.
  Press("SettingsBack");
  Press("syncControl");
  Run(0.1);
  ASSERT_EQ(scene().name(), CalibrationSceneBuilder::kSceneName);
  Press("back");
  Run(1.0);
  EXPECT_TRUE(Shown("songList"));
  EXPECT_FALSE(Shown("settingsPanel"));
}

TEST_F(SettingsPanelTest, AStoredFullscreenFillsTheScreenAtLaunchAndStoredValuesComeBackInRange) {
  {
    auto store = engine::PreferenceStore::Open(dir_ / "data" / GameSession::kPreferencesFile);
    store->SetInt(PlayerSettings::kFullscreenKey, 1);
    store->SetInt(PlayerSettings::kMusicVolumeKey, 250);
    store->SetInt(PlayerSettings::kEffectsVolumeKey, -40);
    store->SetInt(PlayerSettings::kAudioOffsetKey, -9000);
  }
  Launch();
  EXPECT_EQ(fullscreenCalls_, std::vector<bool>{true});
  EXPECT_EQ(settings_->settings().musicVolume, 100);
  EXPECT_EQ(settings_->settings().effectsVolume, 0);
  EXPECT_EQ(settings_->settings().audioOffsetMs, -PlayerSettings::kLargestOffset);
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
}

// A headless run plays at full volume whatever the player chose, and takes the volumes only when
// given, without storing them.
TEST_F(SettingsPanelTest, AHeadlessRunTakesTheVolumesOnlyWhenGivenAndStoresNone) {
  {
    auto store = engine::PreferenceStore::Open(dir_ / "data" / GameSession::kPreferencesFile);
    store->SetInt(PlayerSettings::kMusicVolumeKey, 30);
    store->SetInt(PlayerSettings::kEffectsVolumeKey, 40);
    store->SetInt(PlayerSettings::kEffectsMutedKey, 1);
  }
  struct Case {
    std::optional<int> music, effects;
    float musicGain, effectsGain;
    bool effectsOn;
  };
  for (const Case& c :
       {Case{std::nullopt, std::nullopt, 1.0f, 1.0f, true}, Case{40, 0, PlayerSettings::VolumeGain(40), 0.0f, false},
        Case{std::nullopt, 70, 1.0f, PlayerSettings::VolumeGain(70), true}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.music.value_or(-1) << ", effects " << c.effects.value_or(-1));
    HeadlessRunOptions options;
    options.assetsDir = fs::path(RB_SOURCE_DIR) / "assets";
    options.dataDir = dir_ / "data";
    options.song = "Sunrise Drive";
    options.startDirectly = true;
    options.player.autoplay = true;
    options.musicVolume = c.music;
    options.effectsVolume = c.effects;
    HeadlessRun run(options);
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    for (int frame = 0; frame < 30; ++frame) run.Step();
    EXPECT_FLOAT_EQ(run.scene().FindOne<MusicManager>()->delayedAudioSource->Volume(), c.musicGain);
    EXPECT_FLOAT_EQ(run.scene().FindOne<SFXManager>()->effectsVolume, c.effectsGain);
    EXPECT_EQ(run.scene().FindOne<GameSettings>()->gameData->sfx, c.effectsOn);
  }
  auto store = engine::PreferenceStore::Open(dir_ / "data" / GameSession::kPreferencesFile);
  EXPECT_EQ(PlayerSettings::Read(*store).musicVolume, 30);
  EXPECT_EQ(PlayerSettings::Read(*store).effectsVolume, 40);
}

}  // namespace
