/*
 * Gives a test a scratch folder and fills it with what a headless run needs. SetUp makes the
 * folder, WriteSong and SettingsWith put files in it, and Options points a run at the source
 * tree's assets and the folder's data. These helpers build on `dir`, so they belong between SetUp
 * and TearDown.
 */
#include "tests/integration/HeadlessRunFixture.h"

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/base/Log.h"
#include "scene/calibration/ClickSongWriter.h"

namespace integration {

namespace {

const fs::path kAssets = fs::path(RB_SOURCE_DIR) / "assets";

}  // namespace

void HeadlessRunTest::SetUp() {
  engine::Log::SetConsole(false);  // every onset and flight is logged
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's name keep tests running side by side out of each other's
  // folders.
  dir = fs::temp_directory_path() /
        ("rallybeat-integration-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  // A process id can come round again, so leftovers under the same name go first.
  fs::remove_all(dir);
  fs::create_directories(dir);
}

void HeadlessRunTest::TearDown() {
  fs::remove_all(dir);
  engine::Log::SetConsole(true);
}

fs::path HeadlessRunTest::WriteSong(const std::string& title, const std::vector<Halvex::OnsetRecord>& onsets,
                                    double tailSeconds) {
  // With `dir` empty the song would land under the working directory.
  if (dir.empty()) {
    ADD_FAILURE() << "songs go into the test's folder, which SetUp makes";
    return {};
  }
  ClickSongWriter::Song song;
  song.title = title;
  song.onsets = onsets;
  song.tailSeconds = tailSeconds;
  const fs::path folder = dir / "songs" / title;
  std::string error;
  EXPECT_TRUE(ClickSongWriter::Write(folder, song, &error)) << error;
  return folder;
}

HeadlessRunOptions HeadlessRunTest::Options(const fs::path& song) const {
  HeadlessRunOptions options;
  options.assetsDir = kAssets;
  options.song = song.string();
  options.startDirectly = true;  // a test of the match itself: no splash, no song list
  // Runs of one test share this folder, so a later run finds what an earlier one stored.
  options.dataDir = dir / "data";
  options.player.autoplay = true;
  return options;
}

fs::path HeadlessRunTest::SettingsWith(const std::function<void(nlohmann::json&)>& edit) const {
  nlohmann::json settings = nlohmann::json::parse(std::ifstream(kAssets / "settings.json"));
  edit(settings);
  const fs::path file = dir / "settings.json";
  // The temporary stream closes with this statement, so the file is complete before its path is
  // returned.
  std::ofstream(file) << settings.dump(2);
  return file;
}

DestinationTargets CycleTarget(std::size_t i) {
  static constexpr DestinationTargets kCycle[] = {DestinationTargets::FromPlayerMiddle, DestinationTargets::AI,
                                                  DestinationTargets::FromAIMiddle, DestinationTargets::Player};
  // Flight 5 gives 5 % 4 = 1, the AI.
  return kCycle[i % 4];
}

bool IsOnset(const std::vector<Halvex::OnsetRecord>& onsets, double time) {
  for (const auto& onset : onsets)
    if (std::abs(onset.timestamp - time) < 1e-4) return true;
  return false;
}

}  // namespace integration
