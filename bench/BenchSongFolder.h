// A click-track song written for a benchmark into a folder of its own (with the run's data
// folder beside it), removed again when the benchmark is done, and the headless options that
// autoplay it with the shipped assets. Console logging is off while it exists: the walk and the
// flights log every step.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchAssets.h"
#include "engine/base/Log.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/run/HeadlessRun.h"

class BenchSongFolder {
 public:
  BenchSongFolder(const std::string& tag, const std::string& title, std::vector<Halvex::OnsetRecord> onsets)
      : folder_(std::filesystem::temp_directory_path() /
                ("rallybeat-bench-" + tag + "-" + std::to_string(::getpid()))) {
    engine::Log::SetConsole(false);
    ClickSongWriter::Song song;
    song.title = title;
    song.onsets = std::move(onsets);
    ClickSongWriter::Write(folder_ / "song", song, &error_);
  }
  ~BenchSongFolder() {
    std::filesystem::remove_all(folder_);
    engine::Log::SetConsole(true);
  }
  BenchSongFolder(const BenchSongFolder&) = delete;
  BenchSongFolder& operator=(const BenchSongFolder&) = delete;

  HeadlessRunOptions Options() const {
    HeadlessRunOptions options;
    options.assetsDir = BenchAssets();
    options.song = (folder_ / "song").string();
    options.startDirectly = true;
    options.dataDir = folder_ / "data";
    options.player.autoplay = true;
    return options;
  }
  // Empty unless the song could not be written.
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path folder_;
  std::string error_;
};
