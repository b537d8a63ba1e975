/*
 * Checks the pieces the importer is built from: reading audio in parts, the writer that puts
 * decoded samples in place, the scoring of onsets, folder names made from titles, and the progress
 * line. The audio tests write synthetic files, read them and a bundled song back through
 * AudioFile, and hold the result against the engine's own AudioClip or against the progress
 * reported on the way. Scoring, titles, the sample writer and the plain progress bar are tested in
 * memory, mostly as tables of cases. Tests that need files work in a temporary folder named with
 * the process id, so two runs at once do not share one.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tools/audio/AudioFile.h"
#include "tools/audio/SampleWriter.h"
#include "tools/import/ProgressBar.h"
#include "tools/import/SongEvaluation.h"
#include "tools/import/SongImporter.h"
#include "tools/import/SongTitle.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

// A noisy chord whose loudness swells, so that every stretch of a file differs from the next.
std::vector<float> Swelling(double seconds, int rate, int channels) {
  // Whole frames are cut off first and multiplied by the channels afterwards, so the buffer cannot
  // end in the middle of a frame.
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The integer division gives the frame and the remainder below gives the channel, so the
    // channels of one frame share a time but not a pitch. With three channels, sample 7 is frame
    // 2, channel 1, a tone of 330 Hz.
    const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
    const auto c = static_cast<double>(i % static_cast<std::size_t>(channels));
    // Unsigned arithmetic wraps round at 32 bits, and the start value is fixed, so the same
    // "noise" comes out on each run.
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 lie from 0 to just under 1; the hiss is therefore between
    // -0.5 and 0.5.
    const double hiss = static_cast<double>(noise >> 8) / (1 << 24) - 0.5;
    // The loudness moves between 0.1 and 0.5 and the chord with its hiss stays within 1.1, so no
    // sample passes 0.55 and nothing is clipped on writing.
    samples[i] =
        static_cast<float>((0.3 + 0.2 * std::sin(t)) * (std::sin(2 * M_PI * (220 + 110 * c) * t) + 0.2 * hiss));
  }
  return samples;
}

// The channels of the game's own decoding of `file` (libsndfile, from start to end), averaged as
// the importer mixes them.
std::vector<float> MixedAsTheGameDecodes(const engine::AudioClip& clip) {
  std::vector<float> mono(static_cast<std::size_t>(clip.frames()));
  for (std::int64_t f = 0; f < clip.frames(); ++f) {
    float sum = 0.0f;
    for (int c = 0; c < clip.channels(); ++c) sum += clip.sample(f, c);
    // Multiplying by the reciprocal can round differently from dividing, for example with three
    // channels. The samples are compared bit for bit later, so the form of this sum matters.
    mono[static_cast<std::size_t>(f)] = sum * (1.0f / static_cast<float>(clip.channels()));
  }
  return mono;
}

// A long file is decoded in parts side by side (Ogg Vorbis with libvorbisfile, other formats
// with libsndfile); put together they are the very samples the game decodes from start to end,
// mixed to mono or not, whatever the number of parts and wherever they are cut.
TEST(ImporterAudio, DecodingInPartsGivesTheSamplesTheGameDecodes) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-parts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  constexpr int kRate = 44100;
  ASSERT_TRUE(AudioFile::WriteOgg(dir / "mono.ogg", Swelling(21.0, kRate, 1), kRate, 1, 0.4, nullptr));
  ASSERT_TRUE(AudioFile::WriteOgg(dir / "three.ogg", Swelling(16.0, kRate, 3), kRate, 3, 0.4, nullptr));
  ASSERT_TRUE(AudioFile::WriteWav(dir / "stereo.wav", Swelling(17.0, kRate, 2), kRate, 2, nullptr));
  // One, two and three channels are covered, in both formats' decoders; three is the count whose
  // average does not divide evenly in binary.
  const fs::path files[] = {fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "sunrise-drive" / "sunrise-drive.ogg",
                            dir / "mono.ogg", dir / "three.ogg", dir / "stereo.wav"};
  for (const fs::path& file : files) {
    const auto clip = engine::AudioClip::Load(file);
    ASSERT_FALSE(clip->empty()) << file;
    const std::vector<float> interleaved(clip->interleaved().begin(), clip->interleaved().end());
    const std::vector<float> mixed = MixedAsTheGameDecodes(*clip);
    for (std::size_t parts : {1, 3, 8, 15}) {
      for (bool mono : {false, true}) {
        const std::string what = file.filename().string() + (mono ? " mixed" : "") + " in " + std::to_string(parts);
        std::string error;
        const auto audio = AudioFile::Read(file, &error, mono, parts);
        ASSERT_TRUE(audio) << what << ": " << error;
        EXPECT_EQ(audio->sampleRate, kRate) << what;
        EXPECT_EQ(audio->channels, mono ? 1 : clip->channels()) << what;
        const std::vector<float>& expected = mono ? mixed : interleaved;
        // The lengths come first, so that a lost or doubled stretch at a cut is reported as a
        // count.
        ASSERT_EQ(audio->samples.size(), expected.size()) << what;
        // The vectors are compared inside EXPECT_TRUE so that a mismatch prints the case and not a
        // list of samples.
        EXPECT_TRUE(audio->samples == expected) << what;
        float loudest = 0.0f;
        for (float s : expected) loudest = std::max(loudest, std::fabs(s));
        // Two silent buffers would also be equal; this makes sure there was sound to compare.
        EXPECT_GT(loudest, 0.1f) << what;
        // When mixing, the peak is that of the mono samples, not of the channels before they were
        // averaged.
        EXPECT_EQ(audio->peak, loudest) << what;
      }
    }
  }
  fs::remove_all(dir);
}

// What a decoder writes fills its stretch in place, and what runs past the stretch is kept aside
// in order; mixing averages the channels; the peak covers both.
TEST(ImporterAudio, SampleWriterFillsItsStretchThenSetsTheRestAside) {
  // The frames average to (0.5 + 0.25) / 2 = 0.375, then 0, 0 and (-1.5 + 0.5) / 2 = -0.5. These
  // values are exact in binary, so the test can compare without a tolerance.
  const float left[] = {0.5f, -0.25f, 0.75f, -1.5f}, right[] = {0.25f, 0.25f, -0.75f, 0.5f};
  const float* channels[] = {left, right};
  const float interleaved[] = {0.5f, 0.25f, -0.25f, 0.25f, 0.75f, -0.75f, -1.5f, 0.5f};
  struct Case {
    const char* what;
    bool mix, planar;
    // The expected contents. The size of `stretch` also sets the size of the buffer: three samples
    // when mixed, six when both channels are kept.
    std::vector<float> stretch, beyond;
  };
  const Case cases[] = {
      {"planar, mixed", true, true, {0.375f, 0.0f, 0.0f}, {-0.5f}},
      {"interleaved, mixed", true, false, {0.375f, 0.0f, 0.0f}, {-0.5f}},
      {"planar, interleaved on writing", false, true, {0.5f, 0.25f, -0.25f, 0.25f, 0.75f, -0.75f}, {-1.5f, 0.5f}},
      {"interleaved, kept", false, false, {0.5f, 0.25f, -0.25f, 0.25f, 0.75f, -0.75f}, {-1.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    // No case yields 9.0, so a place the writer skipped would show up.
    std::vector<float> stretch(c.stretch.size(), 9.0f);
    // The stretch is counted in frames: three frames of two channels, whatever the number of
    // samples they become.
    SampleWriter writer(stretch.data(), 3, 2, c.mix);
    // Two blocks of two frames: the second straddles the end of the stretch.
    for (std::size_t block = 0; block < 2; ++block) {
      // Planar input moves on by two samples in each channel, interleaved input by four in its
      // single array; both then stand at the third frame, 0.75 and -0.75.
      const float* from[] = {channels[0] + 2 * block, channels[1] + 2 * block};
      if (c.planar)
        writer.Planar(from, 2);
      else
        writer.Interleaved(interleaved + 4 * block, 2);
    }
    // Four frames went in, but the one set aside is not counted here.
    EXPECT_EQ(writer.written(), 3u) << c.what;
    EXPECT_EQ(writer.Room(), 0u) << c.what;
    EXPECT_EQ(stretch, c.stretch) << c.what;
    EXPECT_EQ(writer.beyond(), c.beyond) << c.what;
    // Both peaks come from the fourth frame, which lies beyond the stretch: 0.5 mixed, 1.5
    // unmixed. A peak taken from the stretch alone would be 0.375 or 0.75.
    EXPECT_EQ(writer.peak(), c.mix ? 0.5f : 1.5f) << c.what;
  }
}

// Scoring walks both lists from the left and uses a time once at most. The signed error is found
// minus truth, so late onsets count as positive.
TEST(ImporterEvaluation, MatchesOnsetsOneToOneWithinTheTolerance) {
  struct Case {
    const char* what;
    std::vector<double> truth, found;
    int matched;
    double meanSignedError;
  };
  // The pair is the first that fits, not the nearest: with truth 1.0, the found 0.98 is taken
  // before 1.01 and gives -0.02. In the greedy case 1.03 goes to 1.0 and 1.09 to 1.06; had 1.03
  // taken 1.06, then 1.0 would be left without a partner, as 1.09 is 0.09 away.
  const Case cases[] = {
      {"exact", {1.0, 2.0}, {1.0, 2.0}, 2, 0.0},
      {"late within tolerance", {1.0, 2.0}, {1.04, 2.02}, 2, 0.03},
      {"outside tolerance", {1.0}, {1.06}, 0, 0.0},
      {"two found for one truth count once", {1.0}, {0.98, 1.01}, 1, -0.02},
      {"a found time between two truths pairs with one", {1.0, 1.08}, {1.04}, 1, 0.04},
      {"greedy from the left still pairs both", {1.0, 1.06}, {1.03, 1.09}, 2, 0.03},
      {"nothing found", {1.0, 2.0}, {}, 0, 0.0},
  };
  for (const Case& c : cases) {
    const OnsetScore score = SongEvaluation::ScoreOnsets(c.truth, c.found, 0.05);
    EXPECT_EQ(score.matched, c.matched) << c.what;
    // Where nothing matches, the mean is expected to be 0 and not the result of a division by
    // zero.
    EXPECT_NEAR(score.meanSignedError, c.meanSignedError, 1e-9) << c.what;
    // An empty list of found times has no precision to divide for and counts as 0. The truth is
    // not empty in any row, so recall needs no such guard.
    const double precision =
        c.found.empty() ? 0.0 : static_cast<double>(c.matched) / static_cast<double>(c.found.size());
    const double recall = static_cast<double>(c.matched) / static_cast<double>(c.truth.size());
    EXPECT_DOUBLE_EQ(score.precision, precision) << c.what;
    EXPECT_DOUBLE_EQ(score.recall, recall) << c.what;
    // Two found for one truth give precision 0.5 and recall 1, hence 2 * 0.5 / 1.5, about 0.67.
    EXPECT_DOUBLE_EQ(score.fMeasure, precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0.0)
        << c.what;
  }
}

TEST(ImporterTitle, MakesSafeFolderNames) {
  struct Case {
    const char* title;
    const char* folder;
  };
  // Letters become small, other scripts are written in Latin letters, and a run of anything else
  // turns into one hyphen, with none at the ends. Dots and slashes go the same way, so "../../etc"
  // names a plain folder. A title with nothing left falls back to "song".
  const Case cases[] = {
      {"Sunrise Drive", "sunrise-drive"},
      {"  Hello, World!  ", "hello-world"},
      {"../../etc", "etc"},
      {"Track 01", "track-01"},
      {"Ça va", "ca-va"},
      {"日本", "ri-ben"},
      {"♪ ♫", "song"},
      {"", "song"},
  };
  for (const Case& c : cases) EXPECT_EQ(SongTitle::FolderName(c.title), c.folder) << c.title;
  // Long titles are cut at 60 characters.
  EXPECT_EQ(SongTitle::FolderName(std::string(200, 'a')).size(), 60u);
}

TEST(ImporterProgress, DrawsOnlyWhenEnabledAndClearsItsLine) {
  std::ostringstream quiet;
  {
    // The inner block destroys the bar before the stream is read, so what it may write at its end
    // is included.
    ProgressBar bar(quiet, false);
    bar.Update("onsets", 0.5);
  }
  EXPECT_EQ(quiet.str(), "");

  std::ostringstream shown;
  {
    ProgressBar bar(shown, true);
    bar.Update("onsets", 0.5);
    bar.Update("onsets", 0.501);  // same percentage: not redrawn
    bar.Update("beats", 1.0);
  }
  const std::string text = shown.str();
  EXPECT_NE(text.find("50% onsets"), std::string::npos);
  // The second search starts one character after the first hit, so it can find nothing but another
  // drawing of the same step.
  EXPECT_EQ(text.find("50% onsets", text.find("50% onsets") + 1), std::string::npos);
  EXPECT_NE(text.find("100% beats"), std::string::npos);
  // A carriage return followed by the terminal's "erase to the end of the line" leaves the line
  // empty for whatever is printed next.
  EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K");
}

// Decoding a real song reports its progress as it goes, from start to end and in parts alike:
// rising shares, none of them 1 before the last, which is 1. From start to end they come all
// along the way (every hundredth, or every few blocks of a short file); a WAV song too.
TEST(ImporterProgress, DecodingASongRisesToOne) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-decoding-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(AudioFile::WriteWav(dir / "stereo.wav", Swelling(12.0, 44100, 2), 44100, 2, nullptr));
  const fs::path song = fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "sunrise-drive" / "sunrise-drive.ogg";
  for (const fs::path& file : {song, dir / "stereo.wav"})
    for (std::size_t parts : {1, 4}) {
      SCOPED_TRACE(file.filename().string() + " in " + std::to_string(parts));
      std::vector<double> told;
      std::string error;
      // The callback appends to `told` without a lock, so it relies on being called by one thread
      // at a time even when four parts are decoded.
      const auto audio =
          AudioFile::Read(file, &error, true, parts, nullptr, [&](double done) { told.push_back(done); });
      ASSERT_TRUE(audio) << error;
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told.back(), 1.0);
      // The last report is checked above; writing the bound as i + 1 also avoids subtracting from
      // an unsigned size.
      for (std::size_t i = 0; i + 1 < told.size(); ++i) {
        EXPECT_GT(told[i], 0.0);
        EXPECT_LT(told[i], told[i + 1]);
        EXPECT_LT(told[i], 1.0);
      }
      if (parts == 1) {
        EXPECT_GE(told.size(), 50u) << "from start to end, reports all along the way";
      }
    }
  fs::remove_all(dir);
}

// The import's bar starts with the decoding and moves through it before the analysis takes
// over: one bar from 0 to 100 %, never going back.
TEST(ImporterProgress, TheBarStartsWithTheDecodingAndNeverGoesBack) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-bar-" + std::to_string(::getpid()));
  ImportRequest request;
  request.audio = fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "low-tide" / "low-tide.ogg";
  request.title = "Bar";
  request.songsFolder = dir / "songs";
  request.dataDir = dir / "data";
  std::vector<std::pair<std::string, double>> told;
  std::ostringstream shown;
  {
    ProgressBar bar(shown, true);
    const ImportOutcome outcome = SongImporter::Import(request, [&](std::string_view stage, double done) {
      // The stage is copied into a string, as the view need not outlive the call.
      told.emplace_back(stage, done);
      bar.Update(stage, done);
    });
    ASSERT_TRUE(outcome.ok) << outcome.error;
  }
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told.front(), (std::pair<std::string, double>{"decoding", 0.0}));
  EXPECT_EQ(told.back().second, 1.0);
  // Searching backwards finds the last decoding report. The base() of that reverse iterator points
  // one past it in forward order, so the range checked below runs from the start through that
  // report, and another stage mixed in would fail.
  const auto lastDecoding =
      std::find_if(told.rbegin(), told.rend(), [](const auto& t) { return t.first == "decoding"; });
  EXPECT_EQ(lastDecoding->second, SongImporter::kDecodingShare) << "the decoding fills its share of the bar";
  EXPECT_TRUE(std::all_of(told.begin(), lastDecoding.base(), [](const auto& t) { return t.first == "decoding"; }))
      << "the decoding comes first";
  // Equal neighbours are allowed, since a stage may begin at the share where the one before it
  // ended.
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].second, told[i - 1].second) << told[i].first;
  const std::string text = shown.str();
  // The two positions agree when the very first drawing of the bar is the one at 0 %.
  EXPECT_EQ(text.find("] 0% decoding"), text.find("] ")) << "the bar's first stage is the decoding: " << text;
  // The cast drops the fraction, to match a whole percentage in the bar's text.
  const std::string decoded = std::to_string(static_cast<int>(SongImporter::kDecodingShare * 100.0)) + "% decoding";
  EXPECT_NE(text.find(decoded), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
