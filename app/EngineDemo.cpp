/*
 * Runs a scene with a single ball for the asked time and prints what the ball counted beside the
 * engine's own clocks. OnStart sets two things going: an endless counting routine and a delayed
 * call that slows time and starts a second routine to restore it. The counters are public members
 * of the ball, which the report reads from the scene after the run.
 */
#include "app/EngineDemo.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace app {
namespace {

using engine::Component;
using engine::Routine;

// A ball thrown up and down the table on the fixed step, a bounce counted by a routine, and a
// delayed call that slows time to a crawl and back: every clock of the frame at work.
class DemoBall : public Component {
 public:
  void OnStart() override {
    StartRoutine(CountBounces());
    Invoke(&DemoBall::SlowDown, 2.0);
  }
  void OnFixedStep() override {
    // The velocity is updated before the position, so each step moves by the new speed.
    velocity.y -= 9.81f * static_cast<float>(time().deltaTime());
    engine::Vec3 p = transform().localPosition() + velocity * static_cast<float>(time().deltaTime());
    if (p.y < 0.0f) {
      // The part of the step below the floor is mirrored upwards: a height of -0.02 becomes 0.02,
      // and the speed keeps its size.
      p.y = -p.y;
      velocity.y = -velocity.y;
      ++bounces;
    }
    transform().SetLocalPosition(p);
    ++fixedSteps;
  }
  void SlowDown() {
    // One real second at this scale adds 0.25 s of game time, so 5 s of real time come to about
    // 4.25 s.
    time().SetTimeScale(0.25);
    StartRoutine(SpeedUpSoon());
  }
  Routine SpeedUpSoon() {
    // The wait is in real time because the scale is already lowered: one game second would last
    // four real ones at 0.25.
    co_await engine::WaitRealSeconds(1.0);
    time().SetTimeScale(1.0);
  }
  Routine CountBounces() {
    while (true) {
      co_await engine::WaitSeconds(0.5);
      ++routineTicks;
    }
  }

  engine::Vec3 velocity{0.0f, 4.0f, 1.0f};
  int bounces = 0;
  int fixedSteps = 0;
  int routineTicks = 0;
};

}  // namespace

int RunEngineDemo(const EngineDemoOptions& options, std::ostream& out) {
  engine::Engine eng;
  eng.RegisterScene("demo", [](engine::Scene& s) {
    engine::GameObject& ball = s.CreateObject("ball");
    ball.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    ball.AddComponent<DemoBall>();
  });
  eng.LoadSceneNow("demo");
  // The steady clock does not jump when the system time is changed, and it starts after the scene
  // is loaded, so only the run is measured.
  const auto wallStart = std::chrono::steady_clock::now();
  eng.RunSeconds(options.seconds, options.frameDelta);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  const auto* ball = eng.scene()->FindFirst<DemoBall>();
  const engine::Vec3 p = ball->transform().position();
  out << "Rally Beat engine demo (headless, manual clock)\n"
      << "  frames:          " << eng.time().frameCount() << "\n"
      << "  real time:       " << eng.time().realTime() << " s\n"
      << "  game time:       " << eng.time().time() << " s (slowed to 1/4 for 1 s of real time)\n"
      << "  fixed steps:     " << ball->fixedSteps << "\n"
      << "  bounces:         " << ball->bounces << "\n"
      << "  routine ticks:   " << ball->routineTicks << "\n"
      << "  ball at:         (" << p.x << ", " << p.y << ", " << p.z << ")\n"
      << "  wall time:       " << wall * 1000.0 << " ms\n";
  return 0;
}

}  // namespace app
