// What a player sees of the ball's own effects: the bounce splash on the table whatever the
// ball's height, the paddle explosion starting over on every hit, and the ball shrinking away
// after the finishing smash's rings.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "presentation/BallEffects.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

// Counts the times its object is switched on: an effect restarts from its beginning each time.
class EnableCounter : public engine::Component {
 public:
  void OnEnable() override { ++enables; }
  int enables = 0;
};

class BallEffectsTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [](engine::Scene& s) {
      engine::GameObject& explosion = *s.FindOne<BallEffects>()->explosionEffect;
      explosion.AddComponent<EnableCounter>();
    };
    LoadMatch();
  }
  BallEffects& effects() const { return *engine.scene()->FindOne<BallEffects>(); }
  engine::Transform& ball() const { return effects().transform(); }
};

TEST_F(BallEffectsTest, TheBounceSplashLiesAtItsFixedHeightUnderTheBallWhateverTheBallsHeight) {
  float x = 0.0f;
  for (float height : {0.5f, 3.0f, 1.2f}) {
    x += 1.5f;  // each splash under a ball of its own
    ball().SetPosition({x, height, 12.0f});
    effects().PlayBlockEffect();
    int under = 0;
    for (const auto& object : engine.scene()->objects()) {
      if (object.get() == effects().blockEffect || object->name() != "blockEffect" || !object->activeSelf()) continue;
      const engine::Vec3 at = object->transform().position();
      if (at.x != x) continue;
      ++under;
      EXPECT_EQ(at, engine::Vec3(x, 1.2f, 12.0f)) << "ball at height " << height;
    }
    EXPECT_EQ(under, 1) << "ball at height " << height;
  }
}

TEST_F(BallEffectsTest, ThePaddleExplosionStartsOverOnEveryHit) {
  const auto& counter = *effects().explosionEffect->GetComponent<EnableCounter>();
  for (int hit = 1; hit <= 3; ++hit) {
    effects().OnPaddleHitEffect();
    RunFrames(5);
    EXPECT_EQ(counter.enables, hit) << "still on from the hit before, it must be switched off first";
    EXPECT_TRUE(effects().explosionEffect->activeSelf());
  }
}

TEST_F(BallEffectsTest, AfterTheFinishingSmashsRingsTheBallShrinksAway) {
  ball().SetLocalScale(engine::Vec3(1.0f));
  effects().PlaySuperShotSonicEffect();
  RunFrames(54);  // 0.84 s: the third ring is out, the ball not yet shrinking
  EXPECT_EQ(ball().localScale(), engine::Vec3(1.0f));
  RunFrames(32);  // half way through its shrink
  EXPECT_GT(ball().localScale().x, 0.2f);
  EXPECT_LT(ball().localScale().x, 0.8f);
  RunFrames(40);  // past 1.85 s
  EXPECT_EQ(ball().localScale(), engine::Vec3(0.0f));
}

}  // namespace
}  // namespace testing_match
