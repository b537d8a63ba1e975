/*
 * Runs a particle emitter inside a real engine scene and checks its bursts, its continuous
 * emission and its seeded replay. The fixture loads a scene with one configured emitter; the tests
 * then change its settings, step the engine in frames of 1/60 s and read back the particle list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene("court", [](engine::Scene& s) {
      engine::GameObject& emitter = s.CreateObject("sparks");
      emitter.transform().SetPosition({1, 2, 3});
      auto& system = emitter.AddComponent<ParticleSystem>(7u);
      system.SetStartSpeed(2.0f);
      system.SetLifetime(0.5f);
      system.SetStartColor({1, 0.5f, 0, 1});
      system.SetStartSize(0.25f);
    });
    engine.LoadSceneNow("court");
    // The scene held by the engine owns this component, so the pointer is good only while that
    // scene stays loaded.
    sparks = engine.scene()->FindFirst<ParticleSystem>();
  }
  engine::Engine engine;
  ParticleSystem* sparks = nullptr;
};

TEST_F(ParticleSystemTest, ABurstFliesOutAtTheStartSpeedAndDiesAtItsLifetime) {
  sparks->Emit(20);
  ASSERT_EQ(sparks->particles().size(), 20u);
  EXPECT_EQ(sparks->particles()[0].position, Vec3(1, 2, 3));
  EXPECT_EQ(sparks->particles()[0].size, 0.25f);
  EXPECT_EQ(sparks->particles()[0].color, (engine::Color{1, 0.5f, 0, 1}));
  // 15 frames make 0.25 s, half the 0.5 s lifetime, so all 20 particles must still be alive.
  engine.RunFrames(15, 1.0 / 60.0);
  ASSERT_EQ(sparks->particles().size(), 20u);
  Vec3 sum(0.0f);
  for (const auto& p : sparks->particles()) {
    EXPECT_NEAR(glm::length(p.position - Vec3(1, 2, 3)), 0.5f, 1e-4f) << "2 units/s for 0.25 s";
    EXPECT_NEAR(p.age, 0.25f, 1e-5f);
    sum += p.position - Vec3(1, 2, 3);
  }
  // Had all flown one way, the mean offset would be 0.5 long, the distance each has covered.
  EXPECT_LT(glm::length(sum) / 20.0f, 0.3f) << "directions spread out rather than all one way";
  engine.RunFrames(15, 1.0 / 60.0);
  EXPECT_TRUE(sparks->particles().empty());
}

TEST_F(ParticleSystemTest, PlayEmitsAtTheRateUntilStoppedAndTheCapHolds) {
  // Outlasts the 2 s this test runs, so no particle dies and the count changes only through
  // emission.
  sparks->SetLifetime(10.0f);
  sparks->SetEmissionRate(30.0f);
  engine.RunFrames(30, 1.0 / 60.0);
  EXPECT_TRUE(sparks->particles().empty()) << "not playing: no continuous emission";
  sparks->Play();
  engine.RunFrames(60, 1.0 / 60.0);
  EXPECT_NEAR(static_cast<double>(sparks->particles().size()), 30.0, 1.0);
  sparks->Stop();
  const auto count = sparks->particles().size();
  engine.RunFrames(30, 1.0 / 60.0);
  EXPECT_EQ(sparks->particles().size(), count);
  sparks->SetMaxParticles(count + 5);
  sparks->Emit(100);
  EXPECT_EQ(sparks->particles().size(), count + 5);
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameSparks) {
  auto directions = [this] {
    sparks->Clear();
    sparks->Emit(5);
    std::vector<Vec3> v;
    for (const auto& p : sparks->particles()) v.push_back(p.velocity);
    return v;
  };
  sparks->SetSeed(42);
  const auto first = directions();
  // Drawn without reseeding, so it continues the random sequence and must differ from the first
  // burst.
  const auto other = directions();
  sparks->SetSeed(42);
  EXPECT_EQ(directions(), first);
  EXPECT_NE(other, first);
}

}  // namespace
