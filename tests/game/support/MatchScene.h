// A match scene for the game's tests: the real game state manager, music manager and rhythm
// walk, with recording stand-ins for the tutorial gate, the spawn manager and the scoreboard,
// on an engine with the virtual audio output. Frames and fixed steps are both `frameSeconds`
// long, 1/64 s unless a test changes it before LoadMatch, so game time, the song clock and audio
// positions (750 samples a frame at 48 kHz) stay exact.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/animation/AnimatorControllerData.h"
#include "engine/core/Engine.h"
#include "engine/events/Event.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "match/GameStateManager.h"
#include "match/TutorialManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "music/SongData.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "players/PaddleController.h"
#include "rally/GameData.h"
#include "rally/ObjectLogic.h"
#include "rally/SpawnManager.h"

namespace testing_match {

// Counts overlays. When it holds the game it does what the gate does: freezes game time and
// pauses the music until Touch().
class RecordingTutorial : public Halvex::TutorialManager {
 public:
  void ShowTutorial() override;
  void Touch();
  int shows = 0;
  bool holdsGame = false;
};

// Records each first launch with the song clock and walk position of that moment.
class RecordingSpawner : public Halvex::SpawnManager {
 public:
  struct Launch {
    float songClock;
    float onset;
  };
  void ManageObjectsOnBeat(float spawnerId) override;
  void ClearAllTheBalls() override { ++clears; }
  void OnGameReset() override { ++resets; }
  std::vector<Launch> launches;
  int clears = 0;
  int resets = 0;
};

class RecordingBoardViev : public BoardViev {
 public:
  void AIScoreAfterRestart() override {
    BoardViev::AIScoreAfterRestart();
    ++restarts;
  }
  int restarts = 0;
};

// Hears a hub event for as long as it lives (the hub outlives every test).
template <typename... Args>
class HubListener {
 public:
  explicit HubListener(engine::Event<Args...>& event) : event_(event) {
    event_.Subscribe(this, 0, [this](Args... args) { heard.emplace_back(args...); });
  }
  ~HubListener() { event_.Unsubscribe(this, 0); }
  HubListener(const HubListener&) = delete;
  HubListener& operator=(const HubListener&) = delete;

  std::vector<std::tuple<std::decay_t<Args>...>> heard;

 private:
  engine::Event<Args...>& event_;
};

// Onset timestamps with strength 1, one chroma record at 0 (none if `withChroma` is false), and
// a click clip `seconds` long at 48 kHz.
Halvex::SongDataRef MakeSong(const std::string& title, std::vector<float> onsets, double seconds,
                             bool withChroma = true);

class MatchSceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A controller description shipped in assets/controllers.
  static engine::AnimatorControllerData ShippedController(const std::string& file);
  // The players with the shipped controllers: the character (with the ball's controller on the
  // ball), its paddle and the camera, the opponent, and the scoreboard with its two texts.
  static void AddPlayers(engine::Scene& s);
  // Registers and loads the match scene and runs its first frame (every component started).
  void LoadMatch();
  // Hands the song over the way the menu does and runs until the delayed start has set up the
  // walk (the frame in which the music manager calls GameStart).
  void StartSong(const Halvex::SongDataRef& song);
  void RunFrames(int count = 1) { engine.RunFrames(count, frameSeconds); }
  // Runs frames until `done` holds; fails the test after `maxFrames`.
  void RunUntil(const std::function<bool()>& done, int maxFrames = 64 * 120);
  // One frame in which `key` goes down.
  void PressKey(engine::Key key);

  Halvex::GameStateManager& gsm() const { return *engine.scene()->FindOne<Halvex::GameStateManager>(); }
  MusicManager& music() const { return *engine.scene()->FindOne<MusicManager>(); }
  Halvex::RhythmizationManager& rhythm() const { return *engine.scene()->FindOne<Halvex::RhythmizationManager>(); }
  RecordingTutorial& tutorial() const { return *engine.scene()->FindOne<RecordingTutorial>(); }
  // The tutorial gate, real or recording.
  Halvex::TutorialManager& gate() const { return *engine.scene()->FindOne<Halvex::TutorialManager>(); }
  RecordingSpawner& spawner() const { return *engine.scene()->FindOne<RecordingSpawner>(); }
  RecordingBoardViev& board() const { return *engine.scene()->FindOne<RecordingBoardViev>(); }
  CharacterAnimation& character() const { return *engine.scene()->FindOne<CharacterAnimation>(); }
  PaddleController& paddle() const { return *engine.scene()->FindOne<PaddleController>(); }
  MoveAIPaddle& opponent() const { return *engine.scene()->FindOne<MoveAIPaddle>(); }
  ObjectLogic& ball() const { return *engine.scene()->FindOne<ObjectLogic>(); }
  engine::GameObject& loadingCanvas() const { return *engine.scene()->FindObject("loading"); }
  double audioPosition() const;

  double frameSeconds = 1.0 / 64.0;
  // Read by the scene builder at every (re)load.
  Halvex::GameData gameData;
  bool tutorialHoldsGame = false;
  // The real tutorial gate, with its overlay "tutorialOverlay" (inactive at load), instead of
  // the recording one.
  bool realTutorialGate = false;
  std::vector<Halvex::SongDataRef> songList;
  // When set, the scene has no recording spawner; this adds the real spawn manager and the
  // court's objects instead, after everything else is built.
  std::function<void(engine::Scene&)> rallyScene;
  // When set, adds objects (and their bindings) at the very end of the scene's build.
  std::function<void(engine::Scene&)> moreObjects;

  std::filesystem::path prefsDir;
  std::unique_ptr<engine::PreferenceStore> store;
  engine::Haptics haptics;
  engine::Engine engine;
};

}  // namespace testing_match
