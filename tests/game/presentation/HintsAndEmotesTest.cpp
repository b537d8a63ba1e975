// The landing hints and the opponent's emote, on the rally's moments as the ball raises them:
// where and when the hints fade in and out (the later request wins), that two enemy hints keep
// their own fades, the emote's chance, growth, hide and the end-of-song sad face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenSystem.h"
#include "presentation/EmotikonAnimation.h"
#include "presentation/EnemyHinter.h"
#include "presentation/Hinter.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using engine::Vec3;

class HintsTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [](engine::Scene& s) {
      PathManager& path = *s.FindOne<PathManager>();
      auto marker = [&s](const char* name, Vec3 at) {
        engine::Transform& t = s.CreateObject(name).transform();
        t.SetPosition(at);
        return &t;
      };
      path.paddlePoint = marker("paddlePoint", {0.0f, 3.0f, 0.0f});
      path.fromAIMidPoint = marker("fromAIMidPoint", {0.0f, 0.4f, 11.0f});
      path.fromPaddleMidPoint = marker("fromPaddleMidPoint", {0.0f, 0.4f, 25.0f});
      path.AIPoint = marker("AIPoint", {0.0f, 3.0f, 36.0f});
      // T cannot be deduced from the arguments, so calls must name it through operator()<T>. Hints
      // start fully transparent, so an alpha of 1 later proves that a show ran.
      auto hint = [&s]<typename T>(const char* name, Vec3 at) -> T& {
        engine::GameObject& object = s.CreateObject(name);
        object.transform().SetPosition(at);
        auto& h = object.AddComponent<T>();
        h.spriteRenderer = &object.AddComponent<engine::SpriteRenderer>();
        h.spriteRenderer->SetColor(engine::kWhite.WithAlpha(0.0f));
        return h;
      };
      // Each hint has its own height and depth, so the tests can tell a coordinate it keeps from
      // one it takes from the path.
      hint.operator()<Hinter>("playerHint", {0.0f, 0.1f, 5.0f});
      hint.operator()<EnemyHinter>("enemyHintA", {0.0f, 0.2f, 25.0f});
      hint.operator()<EnemyHinter>("enemyHintB", {0.0f, 0.3f, 26.0f});
    };
    LoadMatch();
    // The path is laid out once the markers are in place; the tests compare the hints with its
    // points instead of flying a ball.
    engine.scene()->FindOne<PathManager>()->SetupWholePath(2.0f, -4.0f);
  }

  engine::GameObject& Hint(const char* name) const { return *engine.scene()->FindObject(name); }
  float Alpha(const char* name) const { return Hint(name).GetComponent<engine::SpriteRenderer>()->color().a; }
  void OpponentHalfBounce() { ball().onFromPlayerFloorHit.Raise(); }
  void PlayerHit() { ball().onPlayerHit.Raise(); }
  // Rounds up to whole frames, so at least the asked time passes: 0.3 s is 19.2 frames and runs
  // 20. Taking off 1e-9 keeps rounding noise from turning an exact 32 into 33.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 64.0 - 1e-9))); }
};

TEST_F(HintsTest, ThePlayersHintShowsAtTheReturnAndTheEnemyHintsAtTheShotsBounce) {
  const PathManager& path = *engine.scene()->FindOne<PathManager>();
  PlayerHit();
  RunSeconds(0.3);
  for (const char* name : {"enemyHintA", "enemyHintB"}) {
    EXPECT_FLOAT_EQ(Alpha(name), 1.0f) << name;
    EXPECT_FLOAT_EQ(Hint(name).transform().position().x, path.savedFloorFromPlayerWaypoint.x);
  }
  EXPECT_EQ(Hint("enemyHintB").transform().position().z, 26.0f) << "its own depth and height";
  EXPECT_FLOAT_EQ(Alpha("playerHint"), 0.0f);

  OpponentHalfBounce();
  // These 7 frames complete the hide but leave the player's hint still fading in; the 13 that
  // follow bring it to 20 frames, just past its 0.3 s.
  RunSeconds(0.1);
  EXPECT_FLOAT_EQ(Alpha("enemyHintA"), 0.0f) << "hidden in 0.1 s";
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(Alpha("playerHint"), 1.0f) << "shown in 0.3 s";
  const Vec3 at = Hint("playerHint").transform().position();
  EXPECT_EQ(at, Vec3(path.GetPaddlePoint().x, 0.1f, path.GetFromAIMidPoint().z));
  EXPECT_EQ(at.x, 2.0f);
}

TEST_F(HintsTest, AHideRightAfterAShowWinsAndEnemyHintsFadeUnderTheirOwnIds) {
  OpponentHalfBounce();
  // Three frames are 0.047 s, about a sixth of the 0.3 s show, so the alpha is still low when the
  // hide comes. Left running, the show would reach 1 within the 40 frames sampled.
  RunFrames(3);
  PlayerHit();  // within 0.1 s of the show
  float highest = 0.0f;
  for (int frame = 0; frame < 40; ++frame) {
    RunFrames(1);
    highest = std::max(highest, Alpha("playerHint"));
  }
  EXPECT_FLOAT_EQ(Alpha("playerHint"), 0.0f);
  EXPECT_LT(highest, 0.5f) << "the show was killed, not left to fight the hide";

  // The player's hit showed both enemy hints; hiding one leaves the other's fade alone.
  auto& a = *Hint("enemyHintA").GetComponent<EnemyHinter>();
  auto& b = *Hint("enemyHintB").GetComponent<EnemyHinter>();
  EXPECT_EQ(a.animationID, "enemyHinterAnimationenemyHintA");
  EXPECT_NE(a.animationID, b.animationID);
  // The first hit's show is long over after those 40 frames, so this one starts both hints
  // together. A is hidden two frames later, and B must still end at full alpha.
  PlayerHit();
  RunFrames(2);
  a.DisableAnimation();
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(Alpha("enemyHintA"), 0.0f);
  EXPECT_FLOAT_EQ(Alpha("enemyHintB"), 1.0f);
}

class EmoteTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [this](engine::Scene& s) {
      engine::GameObject& carrier = s.CreateObject("aiCarrier");
      // The emote hangs under a carrier scaled by 2, so a world size of 1 takes a local scale of
      // 0.5.
      carrier.transform().SetLocalScale(Vec3(2.0f));
      engine::GameObject& object = s.CreateObject("emote", &carrier.transform());
      object.transform().SetLocalEulerAngles({0.0f, 30.0f, 10.0f});
      auto& emote = object.AddComponent<EmotikonAnimation>();
      emote.spriteRenderer = &object.AddComponent<engine::SpriteRenderer>();
      emote.aiOb = &carrier.transform();
      emote.emojiScale = 1.0f;
      emote.emojiHideTime = kHide;
      // Funny and taunt share a texture, so the tests tell a sad face from the other two but not
      // those two apart. Textures are compared by pointer, not by content.
      emote.sad = {engine::Sprite(sad)};
      emote.funny = {engine::Sprite(funny)};
      emote.taunt = {engine::Sprite(funny)};
    };
    LoadMatch();
  }

  static constexpr float kHide = 1.0f;
  EmotikonAnimation& emote() const { return *engine.scene()->FindOne<EmotikonAnimation>(); }
  Vec3 Scale() const { return emote().transform().localScale(); }
  const std::shared_ptr<engine::Texture>& Shown() const { return emote().spriteRenderer->sprite().texture(); }
  void OpponentHit() { ball().onAIHit.Raise(); }
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 64.0 - 1e-9))); }

  std::shared_ptr<engine::Texture> sad = std::make_shared<engine::Texture>(4, 4);
  std::shared_ptr<engine::Texture> funny = std::make_shared<engine::Texture>(4, 4);
};

TEST_F(EmoteTest, AnOpponentHitShowsAFunnyFaceOneTimeInTenThatGrowsStaysAndShrinksAway) {
  // The emote shows exactly on the hits whose draw from 0 to 100 is 90 or more.
  int hits = 0;
  // The cap bounds the loop: at one in ten, 200 hits without an emote have a chance of about 7 in
  // ten billion.
  for (; hits < 200 && !emote().emoShowing; ++hits) {
    // A copy of the engine's generator gives the next number without using it up. The comparison
    // holds as long as the hit's first draw is the one that decides the emote.
    engine::Random replay = engine.random();
    const bool due = replay.Range(0.0f, 100.0f) >= 90.0f;
    OpponentHit();
    ASSERT_EQ(emote().emoShowing, due) << "hit " << hits;
  }
  ASSERT_TRUE(emote().emoShowing);
  EXPECT_EQ(Shown(), funny);
  // While it shows, a hit draws nothing and starts nothing.
  engine::Random before = engine.random();
  OpponentHit();
  // Both generators giving the same next number shows that the hit took none.
  EXPECT_EQ(engine.random().Range(0, 1 << 30), before.Range(0, 1 << 30));

  RunSeconds(0.45);
  EXPECT_EQ(Scale(), Vec3(0.5f, 0.5f, 0.0f)) << "its world size is emojiScale, whatever the carrier's scale";
  EXPECT_EQ(emote().transform().eulerAngles(), Vec3(0.0f)) << "kept upright while shown";
  // With the 29 frames before, these 48 make 77, or 1.2 s: past the 1 s hide time with the shrink
  // still running. The 20 after them reach 1.52 s, when the emote is gone.
  RunSeconds(kHide - 0.45 + 0.2);
  EXPECT_TRUE(emote().emoShowing) << "shrinking";
  RunSeconds(0.3);
  EXPECT_FALSE(emote().emoShowing);
  EXPECT_EQ(Scale(), Vec3(0.0f));
}

TEST_F(EmoteTest, TheSongsEndShowsASadFaceButLeavesAShowingEmoteUpForGood) {
  emote().OnFinish();
  EXPECT_EQ(Shown(), sad);
  RunSeconds(kHide + 0.5);
  EXPECT_FALSE(emote().emoShowing) << "a sad face shown at the end goes away like any other";

  emote().AnimateEmotikon(EmotikonAnimation::EmoReason::Funny);
  RunSeconds(0.2);
  // Called while a face is up, this keeps that face and its scale and stops it from hiding, so it
  // still stands after three hide times.
  emote().OnFinish();
  RunSeconds(kHide * 3);
  EXPECT_TRUE(emote().emoShowing);
  EXPECT_EQ(Shown(), funny);
  EXPECT_EQ(Scale(), Vec3(0.5f, 0.5f, 0.0f));
}

}  // namespace
}  // namespace testing_match
