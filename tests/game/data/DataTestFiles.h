// Files for the data tests: a fresh folder per test under the system's temp folder, a real
// (short, silent) audio file and a good song to start bad-song cases from.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace datatest {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("rallybeat-data-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }

  fs::path Write(const fs::path& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  fs::path path_;
};

// A tenth of a second of silence, so the songs hold audio a decoder accepts.
inline void WriteSilentWav(const fs::path& file) {
  fs::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  const std::vector<float> silence(4410, 0.0f);
  sf_writef_float(out, silence.data(), static_cast<sf_count_t>(silence.size()));
  sf_close(out);
}

// Equal onset times are allowed, an empty volume track too.
inline nlohmann::json GoodSong(const std::string& title = "Sunrise") {
  auto song = nlohmann::json::parse(R"({
    "title": "Sunrise",
    "isUnlocked": true,
    "fileName": "sunrise",
    "audioClip": "sunrise.wav",
    "onsets":   [{"timestamp": 0.52, "strength": 0.8}, {"timestamp": 1.04, "strength": 0.3},
                 {"timestamp": 1.04, "strength": 0.5}],
    "beats":    [{"timestamp": 0.5, "bpm": 120}],
    "chromas":  [{"timestamp": 0.5, "length": 0.25, "note": 3}, {"timestamp": 0.75, "length": 0.25, "note": 11}],
    "segments": [{"timestamp": 0, "length": 8, "value": 0.4}],
    "volumes":  []
  })");
  song["title"] = title;
  return song;
}

// Writes <folder>/song.json and, when the song names a plain file, that audio file.
inline fs::path WriteSong(const fs::path& folder, const nlohmann::json& song) {
  fs::create_directories(folder);
  std::ofstream(folder / "song.json") << song.dump(2);
  const auto audio = song.find("audioClip");
  if (audio != song.end() && audio->is_string()) {
    const fs::path name(audio->get<std::string>());
    if (!name.empty() && name.is_relative() && name.lexically_normal().begin()->string() != "..")
      WriteSilentWav(folder / name);
  }
  return folder;
}

}  // namespace datatest
