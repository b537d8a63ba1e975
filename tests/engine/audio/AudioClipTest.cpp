/*
 * Writes sound files with libsndfile, good and broken, and checks what AudioClip makes of them.
 * Good files must load with the length, rate and channels they were written with. Broken ones must
 * give one warning and an empty clip that a player can still be handed. Both groups are parameter
 * tables, where each row names a file and how to make it, and the test body asks Readable first,
 * then Load, with a LogCapture counting what was logged.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

// libvorbis leaks its stream info when it gives up on a cut-off OGG (a few KB per failed open,
// inside the library, after libsndfile has closed the file). Known upstream; not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace {

using engine::AudioClip;
using engine::LogCapture;

// Writes the clip's samples with libsndfile in `format`.
void Write(const std::filesystem::path& path, const AudioClip& clip, int format) {
  SF_INFO info{};
  info.samplerate = clip.sampleRate();
  info.channels = clip.channels();
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  EXPECT_EQ(sf_writef_float(file, clip.interleaved().data(), clip.frames()), clip.frames());
  sf_close(file);
}

// Called once the file is closed, so a WAV header still promises the full length while half of the
// bytes are gone.
void CutInHalf(const std::filesystem::path& path) {
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

struct FormatCase {
  const char* file;
  int format;
  // Only lossless formats are compared sample by sample; the others change the wave and are held
  // to length, rate and channels.
  bool lossless;
};

class AudioClipFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(AudioClipFormats, WrittenFileLoadsWithTheSameLength) {
  const FormatCase& c = GetParam();
  audiotest::TempDir dir;
  // Two frequencies make two channels; 1.5 s at 44100 Hz is 66150 frames.
  const auto written = audiotest::Sine({440.0, 660.0}, 1.5, 44100, 0.4f);
  Write(dir.path / c.file, *written, c.format);

  LogCapture log;
  EXPECT_TRUE(AudioClip::Readable(dir.path / c.file));
  const auto loaded = AudioClip::Load(dir.path / c.file);
  EXPECT_TRUE(log.Warnings().empty());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), c.file);
  EXPECT_EQ(loaded->channels(), 2);
  EXPECT_EQ(loaded->sampleRate(), 44100);
  EXPECT_EQ(loaded->frames(), written->frames());
  EXPECT_DOUBLE_EQ(loaded->length(), 1.5);
  if (c.lossless) {
    // A stride of 997 frames checks 67 places along the clip. One 16-bit step is about 3e-5, so
    // the 1e-4 tolerance allows for rounding to PCM.
    for (std::int64_t i = 0; i < written->frames(); i += 997)
      for (int ch = 0; ch < 2; ++ch) ASSERT_NEAR(loaded->sample(i, ch), written->sample(i, ch), 1e-4) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipFormats,
                         testing::Values(FormatCase{"song.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
                                         FormatCase{"song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
                                         FormatCase{"song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
                                         FormatCase{"song.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false}),
                         [](const auto& param) {
                           std::string name = param.param.file;
                           // Test names may not hold a dot, so the extension alone is used:
                           // song.flac becomes flac.
                           return name.substr(name.find('.') + 1);
                         });

struct BadFileCase {
  const char* file;
  void (*make)(const std::filesystem::path&);
  // Text that the warning must contain, and Readable's problem too when the header shows it.
  const char* problem;
  bool headerShows = true;  // the header alone tells (Readable is false)
};

void WriteNothing(const std::filesystem::path&) {}
void WriteEmpty(const std::filesystem::path& path) { std::ofstream(path).close(); }
// The bytes come from a formula, so each run writes the same 4096 bytes: 0, 138, 25 and so on.
void WriteGarbage(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) % 251));
}
// Opens and closes without writing a sample, which leaves a valid header over no audio.
void WriteNoFrames(const std::filesystem::path& path) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  sf_close(sf_open(path.c_str(), SFM_WRITE, &info));
}
// The length is a parameter because a cut OGG fails in different ways: the 1 s file and the 10 s
// file in the table expect different problems.
template <int Format, int Seconds = 1>
void WriteCut(const std::filesystem::path& path) {
  Write(path, *audiotest::Sine({440.0}, Seconds, 44100), Format);
  CutInHalf(path);
}

template <int Rate>
void WriteAtRate(const std::filesystem::path& path) {
  // The length works out at about Rate / 2 + 40 frames, so even at 1 Hz there are some 40 frames
  // and the rate is the only thing wrong. A tone at a tenth of the rate stays below half of it at
  // any rate.
  Write(path, *audiotest::Sine({0.1 * Rate}, 0.5 + 40.0 / Rate, Rate), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

class AudioClipBadFiles : public testing::TestWithParam<BadFileCase> {};

TEST_P(AudioClipBadFiles, WarnOnceAndGiveAnEmptyClipThatPlaysSilence) {
  const BadFileCase& c = GetParam();
  audiotest::TempDir dir;
  c.make(dir.path / c.file);
  audiotest::Headless headless;
  auto player = headless.audio.CreatePlayer();

  LogCapture log;
  std::string problem;
  // Readable hands its reason back through `problem` and logs nothing; the warning count is
  // checked to be zero before Load runs. For cut.flac it returns true, and the damage comes out
  // only in Load.
  EXPECT_EQ(AudioClip::Readable(dir.path / c.file, &problem), !c.headerShows);
  if (c.headerShows) {
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  EXPECT_TRUE(log.Warnings().empty());
  const auto clip = AudioClip::Load(dir.path / c.file);
  ASSERT_EQ(log.Warnings().size(), 1u);
  const std::string& warning = log.Warnings()[0];
  // Searching backwards from position 0 can match only there, so this asks that the warning starts
  // with the tag.
  EXPECT_EQ(warning.rfind("AUDIO:", 0), 0u) << warning;
  EXPECT_NE(warning.find(c.file), std::string::npos) << warning;
  EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 0);
  EXPECT_EQ(clip->length(), 0.0);

  // Looping over zero frames is the awkward case: the player must neither spin nor count as
  // playing, and must add no second warning.
  player->SetClip(clip);
  player->SetLoop(true);
  player->Play();
  for (float sample : headless.Record(0.1)) ASSERT_EQ(sample, 0.0f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Position(), 0.0);
  EXPECT_EQ(log.Warnings().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipBadFiles,
    testing::Values(BadFileCase{"missing.wav", WriteNothing, "no such file"},
                    BadFileCase{"empty.wav", WriteEmpty, "empty"},
                    BadFileCase{"garbage.wav", WriteGarbage, "not a readable sound file"},
                    BadFileCase{"noframes.wav", WriteNoFrames, "no audio"},
                    BadFileCase{"cut.wav", WriteCut<SF_FORMAT_WAV | SF_FORMAT_PCM_16>, "truncated"},
                    BadFileCase{"cut.aiff", WriteCut<SF_FORMAT_AIFF | SF_FORMAT_PCM_16>, "truncated"},
                    BadFileCase{"cut.flac", WriteCut<SF_FORMAT_FLAC | SF_FORMAT_PCM_16>, "truncated", false},
                    BadFileCase{"cut.ogg", WriteCut<SF_FORMAT_OGG | SF_FORMAT_VORBIS>, "its data is damaged"},
                    BadFileCase{"cutlong.ogg", WriteCut<SF_FORMAT_OGG | SF_FORMAT_VORBIS, 10>, "length cannot be read"},
                    BadFileCase{"rate1.wav", WriteAtRate<1>, "sample rate of 1 Hz is outside"},
                    BadFileCase{"rate7999.wav", WriteAtRate<7999>, "sample rate of 7999 Hz"},
                    BadFileCase{"rate384001.wav", WriteAtRate<384001>, "sample rate of 384001 Hz"}),
    [](const auto& param) {
      std::string name = param.param.file;
      // The extension has to stay in the name, since cut.wav, cut.aiff, cut.flac and cut.ogg
      // differ in nothing else and test names must be unique.
      name[name.find('.')] = '_';
      return name;
    });

// The rates at the edges of what the game plays are played.
TEST(AudioClip, PlaysTheLowestAndHighestRates) {
  audiotest::TempDir dir;
  // The limits come from AudioClip's constants, so these files move with them, while the refused
  // rates in the table above are written out as numbers.
  WriteAtRate<AudioClip::kLowestRate>(dir.path / "low.wav");
  WriteAtRate<AudioClip::kHighestRate>(dir.path / "high.wav");
  for (const char* file : {"low.wav", "high.wav"}) {
    std::string problem;
    EXPECT_TRUE(AudioClip::Readable(dir.path / file, &problem)) << file << ": " << problem;
    EXPECT_FALSE(AudioClip::Load(dir.path / file)->empty()) << file;
  }
}

}  // namespace
