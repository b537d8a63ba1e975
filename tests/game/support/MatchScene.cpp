/*
 * Builds the scene that the match tests play in and takes it down again. The scene is built inside
 * a callback that captures the fixture, so the fixture's fields are read when the scene loads and
 * must be set before that. Song start, key presses and waiting all work by running whole frames,
 * which keeps the clocks in step. The recording components only note calls and the moment they
 * came. Several pieces of state are static or reached through a raw pointer, so set-up resets them
 * and teardown releases them in a fixed order.
 */
#include "tests/game/support/MatchScene.h"

#include <unistd.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "match/EventsProvider.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/ui/UIText.h"
#include "players/Board.h"
#include "players/CameraManager.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "players/PaddleController.h"
#include "progress/CustomUserData.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/BallEffects.h"
#include "rally/BallFlyEvent.h"
#include "rally/GameSettings.h"
#include "rally/ObjectCollisionsLogic.h"
#include "rally/PathManager.h"
#include "services/GlobalInfos.h"

namespace testing_match {

namespace fs = std::filesystem;

namespace {

// Plain inactive templates for the ball's effects: the rally tests count the effects, the
// presentation tests look at the copies.
void AddEffectTemplates(engine::Scene& s, BallEffects& effects) {
  // The parent stays active and each child is switched off by itself, so activating a copy of one
  // template does not depend on the others.
  engine::GameObject& templates = s.CreateObject("effectTemplates");
  auto inactive = [&](const char* name) -> engine::GameObject& {
    engine::GameObject& object = s.CreateObject(name, &templates.transform());
    object.SetActive(false);
    return object;
  };
  effects.notesEffect = &inactive("notesEffect");
  effects.blockEffect = &inactive("blockEffect");
  effects.explosionEffect = &inactive("explosionEffect");
  // This field takes the renderer component, while the three above take the object itself.
  effects.spriteEffect = &inactive("sonicRing").AddComponent<engine::SpriteRenderer>();
}

}  // namespace

// The count goes up before the holdsGame test, so tests can count overlays even when the game is
// not held.
void RecordingTutorial::ShowTutorial() {
  ++shows;
  if (!holdsGame) return;
  time().SetTimeScale(0.0);
  scene().FindOne<MusicManager>()->PauseMusic();
}

// Undoes both halves of the hold without looking at holdsGame. The music needs its own call
// because ShowTutorial paused it separately from the time scale.
void RecordingTutorial::Touch() {
  time().SetTimeScale(1.0);
  scene().FindOne<MusicManager>()->UnpauseMusic();
}

// The values are read during the call, since both move on with the walk. Their order must match
// the fields of Launch: the song clock first, then the beat as the onset.
void RecordingSpawner::ManageObjectsOnBeat(float /*spawnerId*/) {
  const auto* rhythm = scene().FindOne<Halvex::RhythmizationManager>();
  launches.push_back({rhythm->GetCurrentTime(), rhythm->GetCurrentBeat()});
}

// The clip is mono silence in which each onset becomes 48 samples at 0.8, a click of 1 ms. An
// onset at 0.5 s fills samples 24000 to 24047. The chroma record is optional so that a test can
// have a song without any.
Halvex::SongDataRef MakeSong(const std::string& title, std::vector<float> onsets, double seconds, bool withChroma) {
  constexpr int kRate = 48000;
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate), 0.0f);
  for (float at : onsets) {
    // Rounding picks the nearest sample where a cast alone would drop to the one below. The upper
    // bound below cuts a click at the end of the clip, and an onset past the end writes no samples
    // but still enters the song's onset list.
    const auto start = static_cast<std::size_t>(std::lround(at * kRate));
    for (std::size_t i = start; i < std::min(samples.size(), start + 48); ++i) samples[i] = 0.8f;
  }
  auto song = std::make_shared<Halvex::SongData>();
  song->title = title;
  song->isUnlocked = true;
  song->audioClip = engine::AudioClip::FromSamples(std::move(samples), 1, kRate, title);
  for (float at : onsets) song->onsets.push_back({at, 1.0f});
  if (withChroma) song->chromas.push_back({0.0f, 0.5f, Halvex::Note::C});
  return song;
}

// The launch state and the three game state values are static, so they would carry over from the
// test that ran before in the same process.
void MatchSceneTest::SetUp() {
  engine::Log::SetConsole(false);  // the walk logs every onset
  GlobalInfos::ResetForNewLaunch();
  Halvex::GameStateManager::die = false;
  Halvex::GameStateManager::finish = false;
  Halvex::GameStateManager::musicDelay = 0.0f;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's full name keep parallel runs out of each other's folder.
  // Clearing it first covers a leftover folder from an earlier process with the same id.
  prefsDir = fs::temp_directory_path() /
             ("rallybeat-match-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  fs::remove_all(prefsDir);
  store = engine::PreferenceStore::Open(prefsDir / "prefs.db");
  // CustomUserData gets a plain pointer while the fixture keeps ownership, so TearDown has to take
  // the pointer back before it destroys the store.
  CustomUserData::SetStore(store.get());
  engine.AddSystem<engine::AudioSystem>();
  engine.AddSystem<engine::TweenSystem>();
}

void MatchSceneTest::TearDown() {
  // The scene goes first: its components unsubscribe from the hub as they are disabled.
  engine.RegisterScene("empty", [](engine::Scene&) {});
  engine.LoadSceneNow("empty");
  // The pointer goes before the store it refers to, and the store is released before its folder is
  // deleted.
  CustomUserData::SetStore(nullptr);
  store.reset();
  fs::remove_all(prefsDir);
  engine::Log::SetConsole(true);
}

// Four parent steps lead from this source file through support, game and tests to the project
// root, so moving the file to another depth means changing their number.
engine::AnimatorControllerData MatchSceneTest::ShippedController(const std::string& file) {
  return engine::AnimatorControllerData::LoadFile(
      (fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" / "controllers" / file)
          .string());
}

// The ball must already exist, because its one animator is shared by the ball's effects, the
// character and the opponent. The effects are optional here, so a scene may have a ball without
// them.
void MatchSceneTest::AddPlayers(engine::Scene& s) {
  engine::GameObject* ballObject = s.FindObject("ball");
  RB_ASSERT(ballObject != nullptr, "the match scene's ball comes before the players");
  auto& ballAnimator = ballObject->AddComponent<engine::AnimatorController>(ShippedController("ball.json"));
  if (auto* effects = ballObject->GetComponent<BallEffects>()) effects->ballAnimator = &ballAnimator;

  engine::GameObject& player = s.CreateObject("player");
  player.AddComponent<engine::AnimatorController>(ShippedController("player.json"));
  auto& character = player.AddComponent<CharacterAnimation>();
  character.ballanimator = &ballAnimator;
  s.CreateObject("paddle").AddComponent<PaddleController>().characterAnimation = &character;
  s.CreateObject("camera").AddComponent<CameraManager>();

  engine::GameObject& opponent = s.CreateObject("opponent");
  opponent.AddComponent<engine::AnimatorController>(ShippedController("opponent.json"));
  opponent.AddComponent<MoveAIPaddle>().ballanimator = &ballAnimator;

  engine::GameObject& scoreboard = s.CreateObject("scoreboard");
  auto& view = scoreboard.AddComponent<RecordingBoardViev>();
  // The board and its view sit on the same object, while the two texts are children of it.
  view.board = &scoreboard.AddComponent<Board>();
  view.playerScore = &s.CreateObject("playerScore", &scoreboard.transform()).AddComponent<engine::UIText>();
  view.AIScore = &s.CreateObject("AIScore", &scoreboard.transform()).AddComponent<engine::UIText>();
}

// The fixed step is set before the load so that one frame holds one fixed step from the start.
void MatchSceneTest::LoadMatch() {
  engine.time().SetFixedDeltaTime(frameSeconds);
  engine.RegisterScene("match", [this](engine::Scene& s) {
    auto& settings = s.CreateObject("settings").AddComponent<GameSettings>();
    settings.gameData = &gameData;
    engine::GameObject& ballObject = s.CreateObject("ball");
    auto& ballLogic = ballObject.AddComponent<ObjectLogic>();
    ballLogic.objectCollisionsLogic = &ballObject.AddComponent<ObjectCollisionsLogic>();
    ballLogic.ballEffects = &ballObject.AddComponent<BallEffects>();
    AddEffectTemplates(s, *ballLogic.ballEffects);
    s.CreateObject("serveRelay").AddComponent<BallFlyEvent>();
    engine::GameObject& loading = s.CreateObject("loading");

    engine::GameObject& managers = s.CreateObject("managers");
    managers.AddComponent<Halvex::GameStateManager>().loadingCanvas = &loading;
    managers.AddComponent<MusicManager>().allSongsDataArray = songList;
    managers.AddComponent<Halvex::RhythmizationManager>();
    // Only one gate is ever built, so gate() finds whichever it is. tutorialHoldsGame has an
    // effect only on the recording one.
    if (realTutorialGate) {
      engine::GameObject& overlay = s.CreateObject("tutorialOverlay");
      overlay.SetActive(false);
      s.CreateObject("tutorial").AddComponent<Halvex::TutorialManager>().tutCanvas = &overlay;
    } else {
      s.CreateObject("tutorial").AddComponent<RecordingTutorial>().holdsGame = tutorialHoldsGame;
    }
    // With rallyScene set, that callback has to supply the spawn manager which is bound below.
    if (!rallyScene) s.CreateObject("spawner").AddComponent<RecordingSpawner>();
    s.CreateObject("path").AddComponent<PathManager>();
    AddPlayers(s);

    engine::Injector& in = s.injector();
    // The bindings name the base types, so this one list serves both the recording components and
    // the real ones.
    in.BindComponent<Halvex::RhythmizationManager>();
    in.BindComponent<Halvex::GameStateManager>();
    in.BindComponent<Halvex::TutorialManager>();
    in.BindComponent<Halvex::SpawnManager>();
    in.BindComponent<MusicManager>();
    in.BindComponent<PathManager>();
    in.BindComponent<MoveAIPaddle>();
    in.BindComponent<Board>();
    in.BindComponent<BoardViev>();
    in.BindComponent<CharacterAnimation>();
    in.BindComponent<BallEffects>();
    // The haptics belong to the fixture and are declared before the engine, so they are destroyed
    // after it and the bound pointer stays valid.
    in.BindInstance<engine::Haptics>(&haptics);
    // Both callbacks run last, when the objects and bindings above can already be used.
    if (rallyScene) rallyScene(s);
    if (moreObjects) moreObjects(s);
  });
  engine.LoadSceneNow("match");
  RunFrames(1);
}

// The limit of 64 frames is one second at the default frame length. A song whose start takes
// longer fails here.
void MatchSceneTest::StartSong(const Halvex::SongDataRef& song) {
  EventsProvider::onSongDataChanged.Raise(song);
  RunUntil([&] { return rhythm().CheckIfBeatsReady(); }, 64);
}

// The condition is tested before each frame, so nothing runs if it already holds. It is called
// once more in the assertion and must give the same answer when repeated. A failure leaves only
// this function, and the calling test goes on unless it checks for it.
void MatchSceneTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) RunFrames(1);
  ASSERT_TRUE(done()) << "condition not reached in " << maxFrames << " frames";
}

// The press is added to the input already held, and the call itself runs the frame, so the caller
// needs no further one for the key to be seen.
void MatchSceneTest::PressKey(engine::Key key) {
  engine::InputFrame input = engine.input().HeldState();
  input.keysDown.Set(key);
  engine.Frame(frameSeconds, input);
}

double MatchSceneTest::audioPosition() const { return music().delayedAudioSource->Position(); }

}  // namespace testing_match
