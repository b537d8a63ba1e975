// The onset detector and the beat tracker frame their own magnitude spectra and feed aubio's
// descriptor, peak picker and beat tracking with them: they must decide as aubio's own onset and
// tempo objects decide over the same audio, the same onsets and beats at the same times. Our
// transform and vector logarithm round differently from aubio's, so strengths agree to a
// ten-thousandth of their value and a time may move by a sliver of a frame.
#include <gtest/gtest.h>

#include <aubio/aubio.h>

#include <algorithm>
#include <filesystem>

#include "tools/audio/AudioFile.h"
#include "tools/import/BeatTracker.h"
#include "tools/import/OnsetDetector.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

struct Audio {
  std::vector<float> mono;
  int rate = 0;
};

// The first 30 s of a bundled song: drums, bass, chords and a lead.
Audio Excerpt() {
  std::string error;
  auto audio = AudioFile::Read(fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "sunrise-drive" / "sunrise-drive.ogg",
                               &error, true);
  EXPECT_TRUE(audio) << error;
  if (!audio) return {};
  audio->samples.resize(
      std::min<std::size_t>(audio->samples.size(), 30u * static_cast<std::size_t>(audio->sampleRate)));
  return {std::move(audio->samples), audio->sampleRate};
}

// Feeds `mono` to `step` hop by hop.
template <typename Step>
void Hops(const std::vector<float>& mono, uint_t hop, Step step) {
  fvec_t* input = new_fvec(hop);
  for (std::size_t begin = 0; begin <= mono.size(); begin += hop) {
    for (uint_t i = 0; i < hop; ++i) input->data[i] = begin + i < mono.size() ? mono[begin + i] : 0.0f;
    step(input);
  }
  del_fvec(input);
}

std::vector<OnsetPoint> AubiosOnsets(const Audio& audio, const OnsetSettings& s) {
  const auto hop = static_cast<uint_t>(s.Frames(audio.rate).hop);
  aubio_onset_t* onset = new_aubio_onset(s.method.c_str(), static_cast<uint_t>(s.Frames(audio.rate).window), hop,
                                         static_cast<uint_t>(audio.rate));
  aubio_onset_set_threshold(onset, s.threshold);
  aubio_onset_set_silence(onset, s.silence);
  aubio_onset_set_minioi(onset, 0);
  aubio_onset_set_awhitening(onset, s.whitening ? 1 : 0);
  aubio_onset_set_compression(onset, s.compression);
  aubio_onset_set_delay(onset, 0);
  fvec_t* out = new_fvec(1);
  std::vector<OnsetPoint> found;
  double recent[4] = {0, 0, 0, 0};
  std::size_t frame = 0;
  Hops(audio.mono, hop, [&](fvec_t* input) {
    aubio_onset_do(onset, input, out);
    recent[frame++ % 4] = aubio_onset_get_descriptor(onset);
    if (out->data[0] > 0.0f)
      found.push_back(
          {std::max(0.0, static_cast<double>(aubio_onset_get_last(onset)) / audio.rate - s.DelaySeconds(audio.rate)),
           *std::max_element(std::begin(recent), std::end(recent))});
  });
  del_fvec(out);
  del_aubio_onset(onset);
  return found;
}

std::vector<double> AubiosBeats(const Audio& audio) {
  const FrameSize frames = FrameSize::At(BeatTracker::kWindow, BeatTracker::kHop, audio.rate);
  const auto hop = static_cast<uint_t>(frames.hop);
  aubio_tempo_t* tempo =
      new_aubio_tempo("default", static_cast<uint_t>(frames.window), hop, static_cast<uint_t>(audio.rate));
  fvec_t* out = new_fvec(2);
  std::vector<double> beats;
  Hops(audio.mono, hop, [&](fvec_t* input) {
    aubio_tempo_do(tempo, input, out);
    const double t = aubio_tempo_get_last_s(tempo);
    if (out->data[0] > 0.0f && (beats.empty() || t > beats.back())) beats.push_back(t);
  });
  del_fvec(out);
  del_aubio_tempo(tempo);
  return beats;
}

TEST(ImporterFrames, OnsetsAreAubiosOwnForEachMethodAndSetting) {
  const Audio audio = Excerpt();
  ASSERT_FALSE(audio.mono.empty());
  struct Case {
    const char* what;
    OnsetSettings settings;
  };
  OnsetSettings whitened, phased, uncompressed;
  whitened.whitening = true;
  phased.method = "complex";
  uncompressed.compression = 0.0f;
  for (const Case& c : {Case{"default", OnsetSettings{}}, Case{"whitening", whitened}, Case{"complex", phased},
                        Case{"no compression", uncompressed}}) {
    SCOPED_TRACE(c.what);
    const std::vector<OnsetPoint> want = AubiosOnsets(audio, c.settings);
    OnsetDetector detector(c.settings, audio.rate);
    ASSERT_TRUE(detector.Valid());
    const std::vector<OnsetPoint> got = detector.Detect(audio.mono, 0, 0, audio.mono.size());
    ASSERT_GT(want.size(), 40u);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].timestamp, want[i].timestamp, 0.5e-3) << "onset " << i;
      EXPECT_NEAR(got[i].strength, want[i].strength, 1e-4 * want[i].strength) << "onset " << i;
    }
  }
}

TEST(ImporterFrames, BeatsAreAubiosOwn) {
  const Audio audio = Excerpt();
  ASSERT_FALSE(audio.mono.empty());
  const std::vector<double> want = AubiosBeats(audio);
  const std::vector<BeatPoint> got = BeatTracker(audio.rate).Track(audio.mono);
  ASSERT_GT(want.size(), 20u);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i].timestamp, want[i], 0.5e-3) << "beat " << i;
}

}  // namespace
