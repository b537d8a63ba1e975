// The latency calibration run without a window: a game session on the virtual audio output and
// the manual clock, showing the calibration screen with the calibration autoplayer tapping late
// by the lags asked for. It stops once the screen has been left (accepted: the offset is stored),
// when the calibration failed, or, as a guard, after kLimitSeconds. It can draw the screen at a
// moment into a screenshot. One run at a time per process (see GameSession). Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "music/TapOffsetAnalysis.h"
#include "scene/calibration/CalibrationAutoplayer.h"
#include "scene/session/GameSession.h"
#include "scene/calibration/LatencyCalibration.h"

struct CalibrationRunOptions : SessionOptions {
  // How late the autoplayer taps after each click it hears and each landing it sees.
  double audioLagSeconds = 0.0;
  double visualLagSeconds = 0.0;
  double frameSeconds = 1.0 / 60.0;
};

class HeadlessCalibration {
 public:
  static constexpr double kLimitSeconds = 120.0;

  explicit HeadlessCalibration(CalibrationRunOptions options);
  HeadlessCalibration(const HeadlessCalibration&) = delete;
  HeadlessCalibration& operator=(const HeadlessCalibration&) = delete;

  // Loads the session and shows the calibration screen. False with one line in `error`.
  bool Load(std::string* error);
  // One frame; false once the run has stopped.
  bool Step();
  void Play();
  // Plays until `seconds` have gone by since the screen came up and draws that frame into `file`.
  bool ScreenshotAt(double seconds, const std::filesystem::path& file, std::string* error);

  bool stopped() const { return stopped_; }
  double elapsed() const { return elapsed_; }
  // The calibration as the screen last showed it (also once the screen has been left).
  LatencyCalibration::Phase phase() const { return phase_; }
  const TapOffsetAnalysis::Result& listening() const { return listening_; }
  const TapOffsetAnalysis::Result& watching() const { return watching_; }
  // The offset the preference store holds, if any.
  std::optional<int> StoredOffsetMs() const;
  GameSession& session() { return session_; }

 private:
  const LatencyCalibration* Screen() const;

  CalibrationRunOptions options_;
  GameSession session_;
  CalibrationAutoplayer autoplayer_;
  bool loaded_ = false;
  bool stopped_ = false;
  double elapsed_ = 0.0;
  LatencyCalibration::Phase phase_ = LatencyCalibration::Phase::listening;
  TapOffsetAnalysis::Result listening_;
  TapOffsetAnalysis::Result watching_;
};
