/*
 * Turns a list of onset times into click audio and a song folder. EvenOnsets and VariedOnsets make
 * such lists; Write feeds one list both to RenderClicks and to the song data, so the sound and the
 * recorded onsets agree. Failures come back as false, with a message if the caller passed a place
 * for it.
 */
#include "scene/calibration/ClickSongWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <system_error>

#include "engine/base/Random.h"
#include "music/SongLoader.h"
#include "engine/audio/SndfileProblem.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAudioFile = "clicks.wav";
constexpr double kClickSeconds = 0.03;
constexpr double kClickHz = 1500.0;

bool WriteWav(const fs::path& file, const std::vector<float>& samples, int sampleRate, std::string* error);

}  // namespace

// A decaying sine burst at every onset: sharp enough for an onset detector to place it within a
// millisecond, short enough that close onsets stay apart.
std::vector<float> ClickSongWriter::RenderClicks(const Song& song) {
  // The last entry sets the length, which is why the onsets must be ascending. With none, the
  // track is silence as long as the tail: 2 s at 48000 Hz is 96000 frames.
  const double last = song.onsets.empty() ? 0.0 : song.onsets.back().timestamp;
  const auto frames = static_cast<std::size_t>(std::ceil((last + song.tailSeconds) * song.sampleRate));
  std::vector<float> samples(frames, 0.0f);
  const auto clickFrames = static_cast<std::size_t>(kClickSeconds * song.sampleRate);
  for (const auto& onset : song.onsets) {
    const auto start = static_cast<std::size_t>(std::llround(onset.timestamp * song.sampleRate));
    // Strength 0 still sounds, at 0.3, and strength 1 stays below full scale, at 0.9.
    const float gain = 0.3f + 0.6f * std::clamp(onset.strength, 0.0f, 1.0f);
    for (std::size_t i = 0; i < clickFrames && start + i < frames; ++i) {
      const double t = static_cast<double>(i) / song.sampleRate;
      // The decay time is 6 ms, so the burst has fallen to e^-5, under 1 %, where it is cut off
      // and ends without a second click.
      const double envelope = std::exp(-t / (kClickSeconds / 5.0));
      samples[start + i] += gain * static_cast<float>(envelope * std::sin(2.0 * std::numbers::pi * kClickHz * t));
    }
  }
  return samples;
}

namespace {

bool WriteWav(const fs::path& file, const std::vector<float>& samples, int sampleRate, std::string* error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  std::string why;
  SNDFILE* out = engine::SndfileProblem::Open(file, SFM_WRITE, &info, &why);
  if (out == nullptr) {
    if (error) *error = file.string() + ": cannot write: " + why;
    return false;
  }
  const auto count = static_cast<sf_count_t>(samples.size());
  const bool written = sf_writef_float(out, samples.data(), count) == count;
  sf_close(out);
  if (!written && error) *error = file.string() + ": short write";
  return written;
}

}  // namespace

std::vector<Halvex::OnsetRecord> ClickSongWriter::EvenOnsets(float first, float interval, float until) {
  std::vector<Halvex::OnsetRecord> onsets;
  // Counted, not summed, so a long track does not drift off the grid.
  for (int i = 0;; ++i) {
    const float at = first + static_cast<float>(i) * interval;
    // The slack saves the last onset from float rounding: 7 * 0.6f gives 4.2000003, just above
    // 4.2f, and would be dropped. The interval must be positive, or the loop never ends.
    if (at > until + 1e-6f) break;
    onsets.push_back({at, 1.0f});
  }
  return onsets;
}

std::vector<Halvex::OnsetRecord> ClickSongWriter::VariedOnsets(float first, float until, std::uint64_t seed) {
  static constexpr float kGaps[] = {0.25f, 0.375f, 0.5f};
  engine::Random random(seed);
  std::vector<Halvex::OnsetRecord> onsets;
  // These gaps are exact in binary, so summing them does not drift. Each pass draws the strength,
  // then the gap; swapping the draws would change the track a seed gives.
  for (double at = first; at <= until + 1e-6; at += kGaps[random.Range(0, 3)])
    onsets.push_back({static_cast<float>(at), random.Range(0.3f, 1.0f)});
  return onsets;
}

bool ClickSongWriter::Write(const fs::path& folder, const Song& song, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = folder.string() + ": cannot create the song folder: " + ec.message();
    return false;
  }
  Halvex::SongData data;
  data.title = song.title;
  data.isUnlocked = true;
  data.fileName = folder.filename().string();
  data.folder = folder;
  data.audioPath = folder / kAudioFile;
  data.onsets = song.onsets;
  // The 120 is fixed, not worked out from the spacing of the onsets.
  for (const auto& onset : song.onsets) data.beats.push_back({onset.timestamp, 120.0f});
  // The first ball waits for a chroma record; one at the start is all play needs.
  data.chromas.push_back({0.0f, 0.5f, Halvex::Note::C});
  const float length =
      static_cast<float>((song.onsets.empty() ? 0.0 : song.onsets.back().timestamp) + song.tailSeconds);
  data.segments.push_back({0.0f, length, 0.5f});
  data.volumes.push_back({0.0f, length, 0.5f});

  // The audio goes first, so a failure here leaves song.json untouched.
  if (!WriteWav(data.audioPath, RenderClicks(song), song.sampleRate, error)) return false;
  const fs::path jsonFile = folder / SongLoader::songFile;
  std::ofstream out(jsonFile, std::ios::binary | std::ios::trunc);
  out << SongLoader::ToJson(data).dump(2) << '\n';
  // Closing flushes the buffer, so a late write error shows in the test below, as does a failed
  // open.
  out.close();
  if (!out) {
    if (error) *error = jsonFile.string() + ": cannot write";
    return false;
  }
  return true;
}
