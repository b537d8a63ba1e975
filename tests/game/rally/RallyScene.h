// The match scene with the real rally: the spawn manager (its flight-time search scriptable),
// the court markers, the ball with its trigger collider, a paddle trigger tagged "Paddle", the
// trash container and the score effect. Flight starts and arrivals are recorded with their game
// time from the ball's flight notices. Trigger contacts run through the physics system.
#pragma once

#include <deque>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "players/MoveAIPaddle.h"
#include "presentation/BallEffects.h"
#include "rally/DestinationTargets.h"
#include "rally/ObjectCollisionsLogic.h"
#include "rally/PathManager.h"
#include "rally/SpawnManager.h"
#include "tests/game/support/MatchScene.h"

namespace testing_rally {

// Hears only the opponent's loss; the opponent's own moves are left out.
class RecordingOpponent : public MoveAIPaddle {
 public:
  void OnCreate() override {}
  void OnStart() override {}
  void OnFrame() override {}
  void OnWinGame() override { lostAt.push_back(time().time()); }
  // Game times of each loss.
  std::vector<double> lostAt;
};

// Answers the flight-time searches from `answers` while any are left, then asks the song.
class ScriptedSpawnManager : public Halvex::SpawnManager {
 public:
  float ManageAnimationTime() override;
  std::deque<float> answers;
};

class RallySceneTest : public testing_match::MatchSceneTest {
 protected:
  struct Flight {
    DestinationTargets target;
    float duration;
    double startedAt;
    engine::Vec3 destination;
  };
  struct Arrival {
    DestinationTargets target;
    double at;
  };

  // Court depths: paddle 0, bounce on the player's half 10, on the opponent's half 30,
  // opponent 40.
  static constexpr float kPaddleZ = 0.0f;
  static constexpr float kOpponentZ = 40.0f;

  void SetUp() override;
  // Loads the match scene with the rally and starts recording flights.
  void LoadRally();
  // Whole frames covering at least `seconds`.
  void RunSeconds(double seconds);
  double now() const { return engine.time().time(); }

  ScriptedSpawnManager& spawnManager() const { return *engine.scene()->FindOne<ScriptedSpawnManager>(); }
  BallEffects& effects() const { return *ball().ballEffects; }
  ObjectCollisionsLogic& contacts() const { return *ball().objectCollisionsLogic; }
  PathManager& path() const { return *engine.scene()->FindOne<PathManager>(); }
  RecordingOpponent& loser() const { return *engine.scene()->FindOne<RecordingOpponent>(); }
  // Sits far below the court until a test moves it.
  engine::GameObject& paddleTrigger() const { return *engine.scene()->FindObject("paddleTrigger"); }
  engine::Transform& trash() const { return engine.scene()->FindObject("trash")->transform(); }
  engine::AnimatorController& scoreEffect() const {
    return *engine.scene()->FindObject("effectScore")->GetComponent<engine::AnimatorController>();
  }

  std::vector<Flight> flights;
  std::vector<Arrival> arrivals;
};

}  // namespace testing_rally
