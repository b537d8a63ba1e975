#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Constant;
using audiotest::Headless;

constexpr int kRate = 48000;

// The first frame of a recording where the left channel is not silent; -1 when all is.
long FirstSounding(const std::vector<float>& stereo) {
  for (std::size_t i = 0; i < stereo.size(); i += 2)
    if (stereo[i] != 0.0f) return static_cast<long>(i / 2);
  return -1;
}

struct ScheduleCase {
  std::string name;
  double target;  // clock seconds the shot is asked for
  // Done to the clock between the scheduling and the recording.
  std::function<void(engine::AudioPlayer& clock)> then;
  long expectedFrame;  // first sounding frame of the recording that starts at clock 0.5 s; -1 none
};

class ScheduledOneShot : public testing::TestWithParam<ScheduleCase> {};

// A silent song clip at 44.1 kHz is the clock; a constant clip on a second player is the shot, so
// the first non-zero sample of the mix is the sample the shot began on.
TEST_P(ScheduledOneShot, BeginsOnTheSampleThatCarriesTheClocksMoment) {
  const ScheduleCase& c = GetParam();
  Headless headless(kRate);
  auto clock = headless.audio.CreatePlayer("song"), effects = headless.audio.CreatePlayer("effects");
  clock->SetClip(Constant(0.0f, 10.0, 44100));
  clock->Play();
  headless.Advance(0.5);
  ASSERT_NEAR(clock->Position(), 0.5, 1e-12);

  effects->PlayOneShotAt(Constant(0.5f, 0.2, 44100), *clock, c.target);
  if (c.then) c.then(*clock);
  const auto out = headless.Record(1.0);
  EXPECT_EQ(FirstSounding(out), c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduledOneShot,
    testing::Values(
        // 0.1 s and a fraction of a sample ahead: the sample at or just after that moment.
        ScheduleCase{"Ahead", 0.6 + 0.3 / kRate, nullptr, 4801},
        ScheduleCase{"AheadOnASampleExactly", 0.75, nullptr, 12000}, ScheduleCase{"AlreadyPassed", 0.3, nullptr, 0},
        ScheduleCase{"LaterThanTheRecording", 1.6, nullptr, -1},
        ScheduleCase{"ClockStoppedWhileWaiting", 0.9, [](engine::AudioPlayer& p) { p.Stop(); }, 0},
        ScheduleCase{"ClockSeekedPastIt", 0.9, [](engine::AudioPlayer& p) { p.SetPosition(2.0); }, 0},
        ScheduleCase{"ClockSeekedBackMovesItLater", 0.9, [](engine::AudioPlayer& p) { p.SetPosition(0.4); }, 24000},
        ScheduleCase{"ClockDropsItsClip", 0.9, [](engine::AudioPlayer& p) { p.SetClip(nullptr); }, 0}),
    [](const testing::TestParamInfo<ScheduleCase>& param) { return param.param.name; });

// A silent clip at the output rate on the clock player, and a player for the effects.
class ScheduledOneShotWaits : public testing::Test {
 protected:
  ScheduledOneShotWaits() { clock->SetClip(Constant(0.0f, 10.0, kRate)); }
  Headless headless{kRate};
  std::shared_ptr<engine::AudioPlayer> clock = headless.audio.CreatePlayer("song");
  std::shared_ptr<engine::AudioPlayer> effects = headless.audio.CreatePlayer("effects");
};

TEST_F(ScheduledOneShotWaits, WithItsPausedClockAndGoesOnWhenItResumes) {
  clock->Play();
  headless.Advance(0.5);
  effects->PlayOneShotAt(Constant(0.5f, 0.2, kRate), *clock, 0.6);
  clock->Pause();
  EXPECT_EQ(FirstSounding(headless.Record(1.0)), -1);
  clock->Resume();
  EXPECT_EQ(FirstSounding(headless.Record(1.0)), 4800);
}

TEST_F(ScheduledOneShotWaits, UntilStopCutsIt) {
  clock->Play();
  effects->PlayOneShotAt(Constant(0.5f, 0.2, kRate), *clock, 0.5);
  headless.Advance(0.25);
  effects->Stop();
  EXPECT_EQ(FirstSounding(headless.Record(1.0)), -1);
}

TEST_F(ScheduledOneShotWaits, NotForAClockThatIsNotPlaying) {
  effects->PlayOneShotAt(Constant(0.5f, 0.2, kRate), *clock, 0.5);
  clock->Play();
  EXPECT_EQ(FirstSounding(headless.Record(1.0)), 0);
}

// Several shots on one clock, each on its own moment (one just before a block boundary of the
// mixer, one just after), mixed over the same effects player.
TEST_F(ScheduledOneShotWaits, ManyAtOnceEachOnItsMoment) {
  clock->Play();
  const std::vector<std::size_t> at = {100, 1018, 1030, 2053, 30000};
  for (std::size_t frame : at)
    effects->PlayOneShotAt(Constant(0.25f, 10.0 / kRate, kRate), *clock, static_cast<double>(frame) / kRate);
  const auto out = headless.Record(1.0);
  for (std::size_t frame : at) {
    EXPECT_EQ(out[2 * (frame - 1)], 0.0f) << frame;
    EXPECT_EQ(out[2 * frame], 0.25f) << frame;
    EXPECT_EQ(out[2 * (frame + 9) + 1], 0.25f) << frame;
    EXPECT_EQ(out[2 * (frame + 10)], 0.0f) << frame;
  }
}

}  // namespace
