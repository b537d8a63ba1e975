/*
 * Builds the court that the flight tests share and records what the ball does on it. SetUp adds
 * the physics system and must run before LoadRally, which hands the match loader a function that
 * places the markers, the triggers and the scripted spawn manager. Once the scene is up, LoadRally
 * subscribes to the ball's notices, and these fill flights and arrivals with game times. The spawn
 * manager uses up its scripted answers in order before it searches the song.
 */
#include "tests/game/rally/RallyScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "rally/ObjectLogic.h"

namespace testing_rally {

float ScriptedSpawnManager::ManageAnimationTime() {
  if (answers.empty()) return SpawnManager::ManageAnimationTime();
  const float answer = answers.front();
  answers.pop_front();
  return answer;
}

void RallySceneTest::SetUp() {
  MatchSceneTest::SetUp();
  engine.AddSystem<engine::PhysicsSystem>(engine);
}

void RallySceneTest::LoadRally() {
  // The ball and the path manager are looked up, not created, so the match scene has to contain
  // both before this function runs.
  rallyScene = [](engine::Scene& s) {
    engine::GameObject& ballObject = *s.FindObject("ball");
    ballObject.transform().SetPosition({0.0f, 1.0f, kPaddleZ});
    ballObject.AddComponent<engine::SphereCollider>(0.2f);

    PathManager& path = *s.FindOne<PathManager>();
    auto marker = [&s](const char* name, engine::Vec3 at) {
      engine::Transform& t = s.CreateObject(name).transform();
      t.SetPosition(at);
      return &t;
    };
    path.paddlePoint = marker("paddlePoint", {0.0f, 1.0f, kPaddleZ});
    path.fromAIMidPoint = marker("fromAIMidPoint", {0.0f, 0.8f, 10.0f});
    path.fromPaddleMidPoint = marker("fromPaddleMidPoint", {0.0f, 0.8f, 30.0f});
    path.AIPoint = marker("AIPoint", {0.0f, 1.0f, kOpponentZ});

    engine::GameObject& paddle = s.CreateObject("paddleTrigger");
    paddle.SetTag("Paddle");
    paddle.transform().SetPosition({0.0f, -100.0f, 0.0f});
    paddle.AddComponent<engine::SphereCollider>(1.5f);

    engine::GameObject& trash = s.CreateObject("trash");
    s.CreateObject("scrap1", &trash.transform());
    s.CreateObject("scrap2", &trash.transform());

    engine::AnimatorControllerData score("score");
    score.AddState("Pop", "pop", 1.0, false);
    score.AddState("Gone", "gone", 1.0, true);
    score.AddTransition("Pop", "Gone").OnClipEnd();
    engine::GameObject& effectScore = s.CreateObject("effectScore");
    effectScore.AddComponent<engine::AnimatorController>(std::move(score));

    s.CreateObject("recordingOpponent").AddComponent<RecordingOpponent>();
    auto& spawner = s.CreateObject("spawner").AddComponent<ScriptedSpawnManager>();
    spawner.ball = &ballObject;
    spawner.spawnableObject = &ballObject;
    spawner.trashCollector = &trash.transform();
    spawner.effectScore = &effectScore;
  };
  flights.clear();
  arrivals.clear();
  LoadMatch();
  spawnManager().moveAIPaddle = &loser();
  // Subscribed after the load, on the new scene's ball. The last waypoint at the moment of the
  // notice is stored as the flight's destination.
  ball().onFlightStarted.Subscribe(this, 0, [this](DestinationTargets target, float duration, double /*arrival*/) {
    flights.push_back({target, duration, now(), ball().waypoints.back()});
  });
  ball().onFlightArrived.Subscribe(this, 0, [this](DestinationTargets target) { arrivals.push_back({target, now()}); });
}

void RallySceneTest::RunSeconds(double seconds) {
  // 0.3 s at 64 frames a second is 19.2 and becomes 20 frames. Subtracting 1e-9 stops a quotient
  // that rounding has pushed just above a whole number from costing an extra frame.
  RunFrames(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9)));
}

}  // namespace testing_rally
