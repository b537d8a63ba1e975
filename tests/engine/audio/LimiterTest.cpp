#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::Headless;

constexpr int kRate = 48000;

// A stereo song of sines, `amplitude(t)` loud, at the output's rate so nothing is converted.
std::shared_ptr<const engine::AudioClip> Song(double seconds, double (*amplitude)(double)) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> samples(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    samples[2 * i] = static_cast<float>(amplitude(t) * std::sin(2.0 * std::numbers::pi * 440.0 * t));
    samples[2 * i + 1] = static_cast<float>(amplitude(t) * std::cos(2.0 * std::numbers::pi * 330.0 * t));
  }
  return engine::AudioClip::FromSamples(std::move(samples), 2, kRate, "song");
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// A song whose loudest sample stays just under -1 dBFS, at any volume, comes out as it went in.
TEST(Limiter, AMixUnderTheCeilingComesOutBitForBit) {
  const auto song = Song(3.0, [](double) { return 0.891; });
  for (float volume : {1.0f, 0.5f}) {
    SCOPED_TRACE(volume);
    Headless headless(kRate);
    auto player = headless.audio.CreatePlayer();
    player->SetClip(song);
    player->SetVolume(volume);
    player->Play();
    const auto out = headless.Record(3.0);
    ASSERT_EQ(out.size(), song->interleaved().size());
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], song->interleaved()[i] * volume) << "sample " << i;
  }
}

// A quiet mix with one odd frame in it, wherever it falls among its neighbours (first, inside a
// run, the run's last, the block's last): a broken frame is silenced and a loud one limited,
// exactly there; every frame before it passes bit for bit.
TEST(Limiter, AnOddFrameAmongQuietOnesIsFoundWhereItIs) {
  constexpr int kFrames = 37;
  const float kNan = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
  struct Odd {
    float left, right;
    bool silenced;
  };
  for (const Odd odd : {Odd{kNan, 0.1f, true}, Odd{0.1f, -kInf, true}, Odd{0.2f, -1.5f, false}})
    for (int at : {0, 3, 7, 8, 15, 31, kFrames - 1}) {
      SCOPED_TRACE(testing::Message() << "frame " << at << " (" << odd.left << ", " << odd.right << ")");
      std::vector<float> in(2 * kFrames);
      for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = 0.8f * static_cast<float>(std::sin(0.3 * static_cast<double>(i)));
      in[2 * at] = odd.left;
      in[2 * at + 1] = odd.right;
      std::vector<float> out = in;
      engine::Limiter limiter(kRate);
      limiter.Process(out.data(), kFrames);
      for (int i = 0; i < 2 * at; ++i) ASSERT_EQ(out[i], in[i]) << "sample " << i;
      if (odd.silenced) {
        EXPECT_EQ(out[2 * at], 0.0f);
        EXPECT_EQ(out[2 * at + 1], 0.0f);
        EXPECT_EQ(limiter.Gain(), 1.0f) << "a broken frame moves no gain";
      } else {
        EXPECT_FLOAT_EQ(out[2 * at + 1], -engine::Limiter::kCeiling);
        EXPECT_FLOAT_EQ(out[2 * at], 0.2f * engine::Limiter::kCeiling / 1.5f);
        EXPECT_LT(limiter.Gain(), 1.0f);
      }
      for (int i = 2 * at + 2; i < 2 * kFrames; ++i) ASSERT_LE(std::abs(out[i]), engine::Limiter::kCeiling);
    }
}

// A full-scale song with loud hits over it: nothing crosses the ceiling, the loud part keeps its
// shape (turned down, not flattened), and once the song is quiet again the gain is back at 1
// and the song comes out bit for bit.
TEST(Limiter, LoudPlayersStayUnderTheCeilingAndTheSongComesBackUntouched) {
  const auto song = Song(4.0, [](double t) { return t < 1.5 ? 1.0 : 0.5; });
  Headless headless(kRate);
  auto music = headless.audio.CreatePlayer(), hits = headless.audio.CreatePlayer();
  music->SetClip(song);
  music->Play();
  const auto hit = audiotest::Constant(0.9f, 0.05, kRate);
  std::vector<float> out;
  for (int i = 0; i < 10; ++i) {  // a hit every 0.1 s through the loud part
    hits->PlayOneShot(hit);
    const auto block = headless.Record(0.1);
    out.insert(out.end(), block.begin(), block.end());
  }
  const auto rest = headless.Record(3.0);
  out.insert(out.end(), rest.begin(), rest.end());
  ASSERT_EQ(out.size(), song->interleaved().size());

  EXPECT_LE(Peak(out), engine::Limiter::kCeiling);
  EXPECT_GT(Peak(out), 0.88f) << "turned down only as far as the ceiling";
  // Well after the last hit the full-scale song alone is turned down as a whole, not flattened
  // at the ceiling: quiet and loud samples alike come out about 1 dB under what they were.
  const auto& in = song->interleaved();
  for (auto i = static_cast<std::size_t>(2 * 1.2 * kRate); i < static_cast<std::size_t>(2 * 1.5 * kRate); ++i) {
    if (std::abs(in[i]) < 0.1f) continue;
    ASSERT_GT(out[i] / in[i], 0.85f) << "sample " << i;
    ASSERT_LT(out[i] / in[i], 0.9f) << "sample " << i;
  }
  // The quiet part: the gain climbs back (never down again) and reaches 1 within half a second.
  const auto quietFrom = static_cast<std::size_t>(1.5 * kRate), untouchedFrom = static_cast<std::size_t>(2.0 * kRate);
  float gain = 0.0f;
  for (std::size_t i = quietFrom; i < untouchedFrom; ++i) {
    if (std::abs(in[2 * i]) < 0.1f) continue;
    const float now = out[2 * i] / in[2 * i];
    ASSERT_GE(now, gain - 1e-6f) << "frame " << i;
    gain = now;
  }
  for (std::size_t i = 2 * untouchedFrom; i < out.size(); ++i) ASSERT_EQ(out[i], in[i]) << "sample " << i;
}

}  // namespace
