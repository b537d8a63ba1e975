// Plays generated click-track songs through the real game headless: the shipped assets from the
// source tree, a preference store in a folder of the test's own, console logging off.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "music/SongData.h"
#include "scene/run/HeadlessRun.h"

namespace integration {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a click song into the test's folder and returns the song folder.
  fs::path WriteSong(const std::string& title, const std::vector<Halvex::OnsetRecord>& onsets,
                     double tailSeconds = 2.0);
  // Autoplay of `song` with the shipped assets and the test's data folder.
  HeadlessRunOptions Options(const fs::path& song) const;
  // The shipped settings with `edit` applied, written into the test's folder.
  fs::path SettingsWith(const std::function<void(nlohmann::json&)>& edit) const;

  fs::path dir;
};

// Where the song's rally cycle puts flight `i`: FromPlayerMiddle, AI, FromAIMiddle, Player, ...
DestinationTargets CycleTarget(std::size_t i);
// Whether `time` is the timestamp of one of the onsets.
bool IsOnset(const std::vector<Halvex::OnsetRecord>& onsets, double time);

}  // namespace integration
