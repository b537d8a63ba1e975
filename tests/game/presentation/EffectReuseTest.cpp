// The ball's bursts and splashes are copies used again once they have switched themselves off:
// a used-again copy must look like a fresh one (the same sparks, the splash's first colour and
// fade), and a rally must not pile up copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/BallEffects.h"
#include "presentation/BlockDisapear.h"
#include "presentation/DestroyEffect.h"
#include "scene/effects/EmitOnEnable.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

// Below 1 on purpose for the check: a used-again splash reset to full opacity instead of its first
// colour would show.
constexpr float kFirstAlpha = 0.9f;

class EffectReuseTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [](engine::Scene& s) {
      auto& effects = *s.FindOne<BallEffects>();
      engine::GameObject& notes = s.CreateObject("burstTemplate");
      // With no steady emission, the 12 sparks given out on enabling are the only ones, which is
      // the count the test asserts for each hit.
      notes.AddComponent<engine::ParticleSystem>(7).SetEmissionRate(0.0f);
      notes.AddComponent<EmitOnEnable>(12);
      notes.AddComponent<DestroyEffect>();
      // The template is switched off, so it neither plays nor removes itself; it serves only to be
      // copied. The splash template below is treated the same way.
      notes.SetActive(false);
      effects.notesEffect = &notes;

      engine::GameObject& block = s.CreateObject("splashTemplate");
      engine::Material tint("splash");
      tint.SetColor(BlockDisapear::kTintColor, engine::kWhite.WithAlpha(kFirstAlpha));
      auto& mesh = block.AddComponent<engine::MeshRenderer>(engine::MeshShape::Plane, std::move(tint));
      block.AddComponent<BlockDisapear>().meshRenderer = &mesh;
      block.AddComponent<DestroyEffect>();
      block.SetActive(false);
      effects.blockEffect = &block;
    };
    LoadMatch();
  }

  BallEffects& effects() const { return *engine.scene()->FindOne<BallEffects>(); }
  // The copies (not the template) of the burst or splash template named `name`.
  std::vector<engine::GameObject*> Copies(const char* name, bool activeOnly) const {
    const engine::GameObject* original =
        name == std::string("burstTemplate") ? effects().notesEffect : effects().blockEffect;
    std::vector<engine::GameObject*> found;
    for (const auto& object : engine.scene()->objects())
      if (object.get() != original && object->name() == name && !object->IsDestroyed() &&
          (!activeOnly || object->activeSelf()))
        found.push_back(object.get());
    return found;
  }
  // The only burst or splash switched on.
  engine::GameObject& Shown(const char* name) const {
    const auto shown = Copies(name, true);
    EXPECT_EQ(shown.size(), 1u) << name;
    return *shown.front();
  }
  float SplashAlpha() const {
    return Shown("splashTemplate")
        .GetComponent<engine::MeshRenderer>()
        ->material()
        .GetColor(BlockDisapear::kTintColor)
        .a;
  }
};

TEST_F(EffectReuseTest, AUsedAgainBurstAndSplashLookLikeFreshCopiesAndNoCopiesPileUp) {
  const std::size_t burstsMade = Copies("burstTemplate", false).size();
  const std::size_t splashesMade = Copies("splashTemplate", false).size();

  std::vector<engine::ParticleSystem::Particle> firstSparks;
  std::vector<float> firstFade;
  for (int hit = 0; hit < 12; ++hit) {
    effects().PlayHitEffect();
    effects().PlayBlockEffect();
    const auto& sparks = Shown("burstTemplate").GetComponent<engine::ParticleSystem>()->particles();
    ASSERT_EQ(sparks.size(), 12u);
    std::vector<float> fade;
    for (int frame = 0; frame < 63; ++frame) {
      fade.push_back(SplashAlpha());
      RunFrames(1);
    }
    if (hit == 0) {
      firstSparks = sparks;
      firstFade = fade;
    }
    for (std::size_t i = 0; i < sparks.size(); ++i)
      EXPECT_EQ(sparks[i].velocity, firstSparks[i].velocity) << "hit " << hit << ", spark " << i;
    EXPECT_EQ(fade, firstFade) << "hit " << hit;
    EXPECT_EQ(fade.front(), kFirstAlpha);
    // Its own fade, from the frame after it is switched on (when it is first active): 0.1 after
    // 0.1 s (7 frames of 1/64 s), then on toward 0 at 1.1 s, so it is all but gone when it
    // switches itself off at 1 s; the template keeps its colour.
    EXPECT_NEAR(fade[1 + 7], 0.1f, 1e-6f) << "hit " << hit;
    EXPECT_LT(fade.back(), 0.02f) << "hit " << hit;
    EXPECT_EQ(
        effects().blockEffect->GetComponent<engine::MeshRenderer>()->material().GetColor(BlockDisapear::kTintColor).a,
        kFirstAlpha);
    RunUntil([&] { return Copies("burstTemplate", true).empty() && Copies("splashTemplate", true).empty(); });
  }
  EXPECT_EQ(Copies("burstTemplate", false).size(), burstsMade);
  EXPECT_EQ(Copies("splashTemplate", false).size(), splashesMade);
}

}  // namespace
}  // namespace testing_match
