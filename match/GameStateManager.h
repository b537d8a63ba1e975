// The match state machine of the game scene: starts a match once the song's music has started,
// handles the first failure (a continue may follow) and the second one, finishes the song,
// resumes after a continue, reloads the scene, and pauses game time and music. It is also the
// front through which presentation components register on the ball's hit, bounce and serve
// moments, and it owns the start and finish callback lists. `die`, `finish` and `musicDelay`
// are static: they outlive the scene reloads. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/CallbackList.h"
#include "rally/DestinationTargets.h"

namespace engine {
class GameObject;
class Haptics;
}  // namespace engine

class BallFlyEvent;
class BoardViev;
class CharacterAnimation;
class MusicManager;
class ObjectLogic;
class PathManager;

namespace Halvex {

class RhythmizationManager;
class SpawnManager;
class TutorialManager;

class GameStateManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // The player has failed and play stands still until a continue.
  static inline bool die = false;
  // The song has been finished.
  static inline bool finish = false;
  bool alreadyDiedThisGame = false;
  ObjectLogic* ballLogic = nullptr;
  TutorialManager* tutorialManager = nullptr;
  MusicManager* musicManager = nullptr;
  SpawnManager* spawnManager = nullptr;
  RhythmizationManager* rhytmizationManager = nullptr;
  BallFlyEvent* ballFlyEvent = nullptr;
  PathManager* pathManager = nullptr;
  BoardViev* boardViev = nullptr;
  CharacterAnimation* characterAnimation = nullptr;
  // The overlay shown on failure and finish, hidden at start and on resume; set by the scene.
  engine::GameObject* loadingCanvas = nullptr;
  engine::CallbackList<> onGameStart;
  engine::CallbackList<> onGameFinish;
  // Seconds the song clock runs ahead of the audio; copied from the tuning data at start.
  static inline float musicDelay = 0.0f;
  int LostBall = 0;
  bool lostball = false;
  // The device's haptics, when the game binds one.
  engine::Haptics* haptics = nullptr;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void OnFrame() override;

  void GameStart();
  void GameDie();
  void GameFinish();
  // Raises onGameFinish now and finishes after `delay` seconds of game time.
  void GameFinishDelayed(float delay);
  void GameResume();
  // Reloads the scene: everything in it is rebuilt, static state stays.
  void GameReset();
  void GameStartBySongTitle(const std::string& songTitleId);
  void GameStartBySongId(int songId);

  void PauseTime();
  void UnpauseTime();
  void PauseWholeGames();
  void UnpauseWholeGame();

  void LostGame();
  void ResetLostGameBool();
  void MissBall();
  void GoBackHome();
  // A light haptic pulse; registered on the player-hit list.
  void NoteHit();
  // Waits 0.5 s of real time, then clears `die`.
  engine::Routine PlayerDeadReset();

  // Registration on the ball's, the serve relay's and this manager's callback lists. Nothing
  // is ever removed: the scene reload discards the lists.
  void OnBallBounce(std::function<void(DestinationTargets)> callback);
  void OnBallEffect(Callback callback);
  void AfterPlayerServe(Callback callback);
  void AfterAIServe(Callback callback);
  void OnAIHitInvoke(Callback callback);
  void OnPlayerHitInvoke(Callback callback);
  void OnFloorFromAIHitInvoke(Callback callback);
  void OnFloorFromPlayerHitInvoke(Callback callback);
  void OnGameStart(Callback callback);
  void OnGameFinish(Callback callback);

 private:
  bool gamestarted = false;
};

}  // namespace Halvex
