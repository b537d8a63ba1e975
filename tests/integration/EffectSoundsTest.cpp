// What a player hears of the rally: a song is played headless with its mix written to a WAV
// file, and the stroke and table sounds are found in that file by analysing the audio. The
// song is quiet apart from short marker blips half-way between its onsets, whose song times are
// known, so the file's time of any song position follows from them; every ball's arrival must
// then be heard within 2 ms. A song at full scale shows that the master bus keeps the sum under full scale.
#include <algorithm>
#include <csignal>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClockedAudioDevice.h"
#include "engine/audio/Limiter.h"
#include "engine/platform/StopRequest.h"
#include "music/MusicRealTimeAnalyzer.h"
#include "progress/PlayerSettings.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

constexpr int kSongRate = 48000;
constexpr float kFirstOnset = 2.0f;
constexpr float kOnsetGap = 0.6f;
constexpr float kLastOnset = 16.4f;
constexpr double kTail = 3.0;

// Replaces a song's audio with `render(t)`, stereo, for the song's whole length.
void WriteSongAudio(const fs::path& folder, double seconds, double (*render)(double)) {
  std::string error;
  auto file = engine::AudioCapture::Create(folder / "clicks.wav", &error);
  ASSERT_TRUE(file) << error;
  const auto frames = static_cast<std::size_t>(seconds * kSongRate);
  std::vector<float> stereo(frames * 2);
  for (std::size_t i = 0; i < frames; ++i)
    stereo[2 * i] = stereo[2 * i + 1] = static_cast<float>(render(static_cast<double>(i) / kSongRate));
  file->Write(stereo, kSongRate);
  ASSERT_TRUE(file->Finish(&error)) << error;
}

// The song time of marker `j`: half-way between onsets j and j + 1.
double MarkerTime(int j) { return kFirstOnset + kOnsetGap * (j + 0.5); }

// The one marker that is longer than the others, so that the markers' times in the file can
// be told apart (they repeat every onset gap).
constexpr int kLongMarker = 4;
constexpr double kShortBlip = 0.003, kLongBlip = 0.012;

// A blip at 6 kHz at every marker, silence elsewhere.
double Markers(double t) {
  const double sinceFirst = t - MarkerTime(0);
  if (sinceFirst < 0.0 || t > kLastOnset) return 0.0;
  const double intoMarker = std::fmod(sinceFirst, kOnsetGap);
  const bool isLong = static_cast<int>(sinceFirst / kOnsetGap) == kLongMarker;
  if (intoMarker > (isLong ? kLongBlip : kShortBlip)) return 0.0;
  return 0.5 * std::sin(2.0 * std::numbers::pi * 6000.0 * intoMarker);
}

// A square wave at full scale.
double FullScale(double t) { return std::fmod(t * 220.0, 1.0) < 0.5 ? 1.0 : -1.0; }

// A sound in the mix: where it starts (seconds in the file) and how long it stays audible.
struct Heard {
  double start;
  double length;
};

// Every sound after at least 30 ms under 0.01: from its first sample at 0.01 or more, until it
// has stayed under 0.01 for 10 ms.
std::vector<Heard> Sounds(const engine::AudioClip& mix) {
  const int rate = mix.sampleRate();
  const auto quietFrames = static_cast<std::int64_t>(0.03 * rate), endFrames = static_cast<std::int64_t>(0.01 * rate);
  std::vector<Heard> heard;
  std::int64_t quiet = quietFrames, lastLoud = -1;
  bool inSound = false;
  for (std::int64_t i = 0; i < mix.frames(); ++i) {
    const float v = std::abs(mix.sample(i, 0));
    if (inSound && i - lastLoud > endFrames) {
      inSound = false;
      heard.back().length = static_cast<double>(lastLoud) / rate - heard.back().start;
    }
    if (v >= 0.01f && !inSound && quiet >= quietFrames) {
      heard.push_back({static_cast<double>(i) / rate, 0.0});
      inSound = true;
    }
    if (v >= 0.01f) {
      lastLoud = i;
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return heard;
}

// The file time minus the song time, from the long marker; every other marker must be heard at
// the same offset once the rally has settled the song's position. Marks which sounds were
// markers.
double SongOffset(const std::vector<Heard>& heard, std::vector<bool>& isMarker) {
  // The long marker lasts about 12 ms: longer than the others, shorter than the rally's sounds.
  std::vector<std::size_t> longOnes;

  for (std::size_t k = 0; k < heard.size(); ++k)
    if (heard[k].length > 0.008 && heard[k].length < 0.02) longOnes.push_back(k);
  if (longOnes.size() != 1) {
    ADD_FAILURE() << longOnes.size() << " long markers heard, not one";
    return 0.0;
  }
  const double offset = heard[longOnes[0]].start - MarkerTime(kLongMarker);
  int found = 0;
  for (int j = 0; MarkerTime(j) < kLastOnset; ++j) {
    // The first markers come before the rally has settled the song's position.
    if (MarkerTime(j) < kFirstOnset + 1.0) continue;
    std::size_t best = heard.size();
    for (std::size_t k = 0; k < heard.size(); ++k)
      if (heard[k].length < 0.02 && std::abs(heard[k].start - MarkerTime(j) - offset) < 0.05) best = k;
    if (best == heard.size()) {
      ADD_FAILURE() << "marker " << j << " not heard";
      continue;
    }
    EXPECT_NEAR(heard[best].start - MarkerTime(j), offset, 0.0005) << "the song stays put after its first onset";
    isMarker[best] = true;
    ++found;
  }
  EXPECT_GT(found, 15);
  return offset;
}

double Silence(double) { return 0.0; }

float Peak(const engine::AudioClip& mix) {
  float peak = 0.0f;
  for (std::int64_t i = 0; i < mix.frames(); ++i)
    for (int c = 0; c < mix.channels(); ++c) peak = std::max(peak, std::abs(mix.sample(i, c)));
  return peak;
}

// An output that keeps only the loudest sample it was given.
class PeakMeter final : public engine::ClockedAudioDevice {
 public:
  PeakMeter(int rate, float* peak) : ClockedAudioDevice(rate), peak_(peak) {}
  std::string_view Name() const override { return "peak meter"; }

 protected:
  void Consume(std::span<const float> stereo) override {
    for (float s : stereo) *peak_ = std::max(*peak_, std::abs(s));
  }

 private:
  float* peak_;
};

class EffectSoundsTest : public HeadlessRunTest {
 protected:
  // Plays the song with the given audio and returns its mix; `report` gets the run's report.
  // `settingsFile` replaces the tuning asset when given.
  std::shared_ptr<const engine::AudioClip> Play(const std::string& title, double (*render)(double), RunReport& report,
                                                const fs::path& settingsFile = {},
                                                std::optional<int> effectsVolume = std::nullopt) {
    const fs::path song = WriteSong(title, ClickSongWriter::EvenOnsets(kFirstOnset, kOnsetGap, kLastOnset), kTail);
    WriteSongAudio(song, kLastOnset + kTail, render);
    HeadlessRunOptions options = Options(song);
    options.settingsFile = settingsFile;
    options.effectsVolume = effectsVolume;
    options.audioOut = dir / "mix.wav";
    HeadlessRun match(options);
    std::string error;
    EXPECT_TRUE(match.Load(&error)) << error;
    match.Play();
    EXPECT_TRUE(match.SaveAudio(&error)) << error;
    report = match.report();
    return engine::AudioClip::Load(options.audioOut);
  }
};

TEST_F(EffectSoundsTest, EveryStrokeAndBounceIsHeardWithinTwoMillisecondsOfItsBallsArrival) {
  RunReport report;
  const auto mix = Play("Markers", &Markers, report);
  ASSERT_FALSE(mix->empty());
  ASSERT_GT(report.flights.size(), 15u);
  const std::vector<Heard> heard = Sounds(*mix);

  // The markers fix where the song is in the file: the same offset for all of them, which the
  // report gives too. The file is at the match's own rate.
  std::vector<bool> isMarker(heard.size(), false);
  const double offset = SongOffset(heard, isMarker);
  ASSERT_TRUE(report.audioOutSongStart.has_value());
  EXPECT_NEAR(*report.audioOutSongStart, offset, 0.0005);
  EXPECT_EQ(mix->sampleRate(), MusicRealTimeAnalyzer::kOutputRate);

  // Each flight's arrival sounds, the serve's first bounce included: a stroke (long) at either
  // end, a bounce (short) on the table.
  int matched = 0;
  std::vector<bool> used(heard.size(), false);
  for (const RunReport::Flight& flight : report.flights) {
    const double expected = flight.aimedAudioTime() + offset;
    std::size_t found = heard.size();
    for (std::size_t k = 0; k < heard.size(); ++k)
      if (!isMarker[k] && std::abs(heard[k].start - expected) <= 0.002) found = k;
    ASSERT_NE(found, heard.size()) << "no sound within 2 ms of the arrival at song time " << flight.aimedAudioTime();
    used[found] = true;
    const bool atAnEnd = flight.target == DestinationTargets::Player || flight.target == DestinationTargets::AI;
    EXPECT_EQ(heard[found].length > 0.075, atAnEnd)
        << "a " << (atAnEnd ? "stroke" : "bounce") << " at " << flight.aimedAudioTime() << " lasted "
        << heard[found].length << " s";
    ++matched;
  }
  EXPECT_GT(matched, 15);
  // Nothing else sounds: no stroke for the serve itself, no sound twice.
  for (std::size_t k = 0; k < heard.size(); ++k) {
    if (heard[k].length > 0.02) {
      EXPECT_TRUE(used[k]) << "a sound at " << heard[k].start - offset << " in song time belongs to no arrival";
    }
  }
}

TEST_F(EffectSoundsTest, TheSoundsOverAFullScaleSongNeverTakeTheMixPastFullScale) {
  // The same rally over a quiet song first: it shows where in the file the arrivals fall.
  RunReport quietReport;
  const auto quiet = Play("Markers", &Markers, quietReport);
  std::vector<Heard> heard = Sounds(*quiet);
  std::vector<bool> isMarker(heard.size(), false);
  const double offset = SongOffset(heard, isMarker);

  RunReport report;
  const auto mix = Play("Full Scale", &FullScale, report);
  ASSERT_FALSE(mix->empty());
  ASSERT_EQ(report.flights.size(), quietReport.flights.size()) << "the same rally";
  EXPECT_LE(Peak(*mix), 1.0f);
  // The square wave sits at full scale but where a sound pulls it toward zero.
  const int rate = mix->sampleRate();
  auto pulledIn = [&](double from) {
    int count = 0;
    const auto first = static_cast<std::int64_t>(from * rate);
    for (std::int64_t i = first; i < first + rate / 100 && i < mix->frames(); ++i)
      count += std::abs(mix->sample(i, 0)) < 0.6f;
    return count;
  };
  int duringSounds = 0, beforeSounds = 0;
  for (const RunReport::Flight& flight : report.flights) {
    if (flight.aimedAudioTime() < kFirstOnset + 0.5) continue;
    duringSounds += pulledIn(flight.aimedAudioTime() + offset);
    beforeSounds += pulledIn(flight.aimedAudioTime() + offset - 0.2);
  }
  EXPECT_GT(duringSounds, 4 * beforeSounds + 100) << "the sounds are in the mix, clamped with the song";
}

// A bundled song mastered to full scale, with the rally's sounds over it: the master bus keeps
// every sample of the whole match under its ceiling.
TEST_F(EffectSoundsTest, ALoudBundledSongsMatchStaysUnderFullScale) {
  HeadlessRunOptions options = Options("Sunrise Drive");
  float peak = 0.0f;
  options.audioDevice = [&peak](const engine::AudioConfiguration& c, std::string*) {
    return std::make_unique<PeakMeter>(c.sampleRate, &peak);
  };
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  match.Play();
  EXPECT_EQ(match.report().endReason, RunReport::EndReason::completed);
  EXPECT_LE(peak, engine::Limiter::kCeiling);
  EXPECT_GT(peak, 0.85f) << "the song is loud";
}

TEST_F(EffectSoundsTest, TheEffectsVolumeScalesTheRallysSoundsInTheMix) {
  // Over a silent song the strokes and bounces are all the mix holds: at 50 % each is heard at
  // the amplitude the volume's step gives, scheduled ahead of its arrival as it is.
  RunReport fullReport, halfReport;
  const auto full = Play("Loud Rally", &Silence, fullReport);
  const auto half = Play("Soft Rally", &Silence, halfReport, {}, 50);
  ASSERT_EQ(halfReport.flights.size(), fullReport.flights.size()) << "the same rally";
  ASSERT_GT(Peak(*full), 0.05f);
  EXPECT_NEAR(Peak(*half) / Peak(*full), PlayerSettings::VolumeGain(50), 0.005f);
  EXPECT_LT(PlayerSettings::VolumeGain(50), 0.9f) << "50 % plays quieter than 100 %";
}

// Ctrl+C (or SIGTERM) during a run: it stops at the end of its frame and its mix file is written
// whole, as far as the run got.
TEST_F(EffectSoundsTest, AStopSignalEndsTheRunWithItsMixWritten) {
  const fs::path song = WriteSong("Stopped", ClickSongWriter::EvenOnsets(kFirstOnset, kOnsetGap, kLastOnset), kTail);
  HeadlessRunOptions options = Options(song);
  options.audioOut = dir / "stopped.wav";
  HeadlessRun match(options);
  std::string error;
  ASSERT_TRUE(match.Load(&error)) << error;
  while (match.SongPosition() < 4.0 && match.Step()) {
  }
  engine::StopRequest::Install();
  std::raise(SIGINT);
  ASSERT_TRUE(engine::StopRequest::Requested());
  EXPECT_FALSE(match.Step()) << "the run stops on its next frame";
  engine::StopRequest::Clear();
  std::signal(SIGTERM, SIG_DFL);  // SIGINT's handler went with the signal
  EXPECT_EQ(match.report().endReason, RunReport::EndReason::none);
  ASSERT_TRUE(match.SaveAudio(&error)) << error;
  const auto mix = engine::AudioClip::Load(options.audioOut);
  EXPECT_NEAR(mix->length(), match.report().simulatedSeconds, 0.05);
  EXPECT_GT(Peak(*mix), 0.05f);
}

TEST_F(EffectSoundsTest, TheTuningAssetsEffectsSwitchMutesTheRallysSounds) {
  // Over a silent song, the sounds are all there is in the mix.
  RunReport heardReport;
  const auto heard = Play("Silent", &Silence, heardReport);
  ASSERT_GT(heardReport.flights.size(), 15u);
  EXPECT_GT(Peak(*heard), 0.05f);

  std::ifstream tuning(fs::path(RB_SOURCE_DIR) / "assets" / "settings.json");
  nlohmann::json settings = nlohmann::json::parse(tuning);
  settings["sfx"] = false;
  const fs::path muted = dir / "muted-settings.json";
  std::ofstream(muted) << settings.dump();
  RunReport report;
  const auto mix = Play("Silent Too", &Silence, report, muted);
  ASSERT_EQ(report.flights.size(), heardReport.flights.size()) << "the same rally";
  EXPECT_EQ(Peak(*mix), 0.0f);
}

}  // namespace
}  // namespace integration
