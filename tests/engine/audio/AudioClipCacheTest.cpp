/*
 * Checks which clips the static cache keeps alive and which it lets go, using small WAV files
 * written fresh for each test. Weak pointers watch a clip without holding it, so a test can tell
 * the cache's own reference from its own. The cache outlives a single test, so the fixture clears
 * it on both sides of each one.
 */
#include "engine/audio/AudioClipCache.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using engine::AudioClip;
using engine::AudioClipCache;

// Frame counts in the tests follow from the 8000 Hz rate: 0.5 s is 4000 frames, 0.25 s is 2000.
void WriteWav(const std::filesystem::path& path, double seconds) {
  const auto clip = audiotest::Sine({440.0}, seconds, 8000);
  SF_INFO info{};
  info.samplerate = clip->sampleRate();
  info.channels = clip->channels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, clip->interleaved().data(), clip->frames());
  sf_close(file);
}

class AudioClipCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    AudioClipCache::Clear();
    WriteWav(dir.path / "first.wav", 0.5);
    WriteWav(dir.path / "second.wav", 0.25);
  }
  void TearDown() override { AudioClipCache::Clear(); }

  audiotest::TempDir dir;
};

TEST_F(AudioClipCacheTest, KeepsTheLastClipAskedForAndFreesTheOthersWhenTheirHoldersLetGo) {
  std::shared_ptr<const AudioClip> first = AudioClipCache::Get(dir.path / "first.wav");
  EXPECT_EQ(first->frames(), 4000);
  EXPECT_EQ(AudioClipCache::Get(dir.path / "first.wav"), first) << "a second ask decodes again";
  const std::weak_ptr<const AudioClip> firstWatch = first;

  // Nobody else holds the last clip asked for: it stays for the next ask (a replay).
  first.reset();
  EXPECT_FALSE(firstWatch.expired());
  EXPECT_EQ(AudioClipCache::Get(dir.path / "first.wav"), firstWatch.lock());

  // Another file becomes the last one; the first lives only as long as someone holds it.
  std::shared_ptr<const AudioClip> held = AudioClipCache::Get(dir.path / "first.wav");
  // From here the cache's last clip is the second one, so only `held` keeps the first alive.
  const auto second = AudioClipCache::Get(dir.path / "second.wav");
  EXPECT_EQ(second->frames(), 2000);
  EXPECT_EQ(AudioClipCache::Get(dir.path / "first.wav"), held) << "a held clip is shared, not decoded again";
  // Makes the second file the last one again; otherwise the cache itself would still hold the
  // first after the reset below.
  AudioClipCache::Get(dir.path / "second.wav");
  held.reset();
  EXPECT_TRUE(firstWatch.expired());
}

TEST_F(AudioClipCacheTest, AFileThatDoesNotDecodeGivesAnEmptyClipEachTimeAndIsNotKept) {
  { std::ofstream(dir.path / "bad.wav") << "not audio"; }
  engine::LogCapture log;
  EXPECT_TRUE(AudioClipCache::Get(dir.path / "bad.wav")->empty());
  WriteWav(dir.path / "bad.wav", 0.5);  // mended on disk: the next ask reads it
  EXPECT_EQ(AudioClipCache::Get(dir.path / "bad.wav")->frames(), 4000);
  // One warning for the failed decode; the good read after it adds none.
  EXPECT_EQ(log.Warnings().size(), 1u);
}

}  // namespace
