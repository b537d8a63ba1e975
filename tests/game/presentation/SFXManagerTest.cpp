// The rally's sounds are scheduled one flight ahead: a bounce schedules the racket sound, a
// stroke (or the serve) the table sound, each to start when the flight that has just begun
// arrives. Heard in the virtual output, with no song playing (the sound then starts as soon as
// its call runs, 0.1 s ahead of the arrival).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/events/CallbackList.h"
#include "presentation/SFXManager.h"
#include "rally/ObjectLogic.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

constexpr int kRate = 48000;

// 20 ms at a constant level: the racket sound at 0.25, the table sound at 0.5.
std::shared_ptr<const engine::AudioClip> Level(float level) {
  return engine::AudioClip::FromSamples(std::vector<float>(kRate / 50, level), 1, kRate, "level");
}

class SFXManagerTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    moreObjects = [](engine::Scene& s) {
      auto& sfx = s.CreateObject("sfx").AddComponent<SFXManager>();
      sfx.playerHit = Level(0.25f);
      sfx.ballHit = Level(0.5f);
    };
    LoadMatch();
    device().SetCapture(true);
  }

  engine::VirtualAudioDevice& device() const {
    return dynamic_cast<engine::VirtualAudioDevice&>(engine.GetSystem<engine::AudioSystem>()->Device());
  }
  // Seconds from the capture's start to the first sample at `level` (or -1), on the left channel.
  double FirstAt(float level) const {
    const auto& samples = device().Captured();
    for (std::size_t i = 0; i < samples.size(); i += 2)
      if (std::abs(samples[i] - level) < 1e-3f) return static_cast<double>(i / 2) / device().SampleRate();
    return -1.0;
  }
  // A flight of `seconds` has just begun, and the ball raises `list`.
  void Raise(engine::CallbackList<>& list, float seconds) {
    spawner().animationTime = seconds;
    list.Raise();
  }
};

TEST_F(SFXManagerTest, ABounceSchedulesTheRacketSoundAndAStrokeTheTableSoundOneFlightAhead) {
  struct Case {
    const char* event;
    engine::CallbackList<> ObjectLogic::*list;
    float level;  // which sound
  };
  const Case cases[] = {{"bounce on the player's half", &ObjectLogic::onFromAIFloorHit, 0.25f},
                        {"bounce on the opponent's half", &ObjectLogic::onFromPlayerFloorHit, 0.25f},
                        {"player's stroke", &ObjectLogic::onPlayerHit, 0.5f},
                        {"opponent's stroke", &ObjectLogic::onAIHit, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    device().ClearCaptured();
    Raise(ball().*c.list, 1.2f);
    RunFrames(64 * 2);
    // The call runs 1.1 s after the event, in the first frame at or past it.
    EXPECT_NEAR(FirstAt(c.level), 1.1, 1.0 / 64 + 1e-3);
    EXPECT_EQ(FirstAt(0.75f - c.level), -1.0) << "the other sound is not played";
  }
}

TEST_F(SFXManagerTest, AFlightShorterThanTheLeadSoundsAtOnceAndBothSoundsCanOverlap) {
  Raise(ball().onFromAIFloorHit, 0.05f);
  Raise(ball().onAIHit, 0.05f);
  RunFrames(2);
  EXPECT_GE(FirstAt(0.75f), 0.0) << "both sounds at once, added";
  EXPECT_LT(FirstAt(0.75f), 1.0 / 64 + 1e-3);
}

}  // namespace
}  // namespace testing_match
