// A run of the game without a window, as fast as the CPU allows: a game session on the virtual
// audio output and a manual clock, fed frame by frame by the autoplayer or by an input
// recording, with the run's own stop rules and report. The run stops when
//  - the game ends it: the song is completed (a finish or a second failure), or a first
//    failure has nothing to answer it;
//  - the game never ends it: the song's audio has played to its end and 10 s more have passed,
//    or, as a last guard for a run held still forever, 2 x the song's length + 60 s of frames.
// With continueOnFailure, a first failure is answered at once by continuing, as the continue
// button does. It can also draw the frame at a song time into a screenshot.
//
// One run at a time per process (see GameSession). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioCapture.h"
#include "engine/input/InputRecording.h"
#include "scene/Autoplayer.h"
#include "scene/GameSession.h"
#include "scene/RallyRecorder.h"
#include "scene/RunReport.h"

struct HeadlessOptions : SessionOptions {
  // A song title from the configuration, or the folder of a song; empty: the configuration's
  // first unlocked song.
  std::string song;
  bool autoplay = false;
  float missRate = 0.0f;
  // Plays this recording's frames (deltas and input) instead of the autoplayer, with the seed,
  // the song (unless one is given) and the continue choice it was recorded with.
  std::filesystem::path replayFile;
  // Writes the run's frames here when it stops.
  std::filesystem::path recordFile;
  bool continueOnFailure = false;
  double frameSeconds = 1.0 / 60.0;
  // With the virtual device: writes the mix it plays to this WAV file, at the output rate.
  std::filesystem::path audioOut;
};

class HeadlessRun {
 public:
  // What the run waits after the song's audio has ended, when the game never ends the run.
  static constexpr double kAfterSongSeconds = 10.0;

  explicit HeadlessRun(HeadlessOptions options);
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // Loads the session, the song and the recording and builds the scene. False with one line in
  // `error` when something cannot be loaded.
  bool Load(std::string* error);
  // Runs frames until the run stops; Load must have succeeded.
  void Play();
  // One frame with the next input of the autoplayer or the recording (the held input when there
  // is neither), or with the given one; false once the run has stopped.
  bool Step();
  bool Step(const engine::InputFrame& input, double delta);
  // Plays until the song has reached `songSeconds` (or, with neither autoplayer nor recording
  // to press through the overlay, until that much game time has gone by) and draws that frame
  // into `file`. False with one line in `error` when it cannot be written.
  bool ScreenshotAt(double songSeconds, const std::filesystem::path& file, std::string* error);
  // Writes the recording, when one was asked for.
  bool SaveRecording(std::string* error) const;
  bool stopped() const { return stopped_; }

  // The report as the run stands now (complete once it has stopped).
  const RunReport& report();
  GameSession& session() { return session_; }
  engine::Engine& engine() { return session_.engine(); }
  // The match scene; valid from Load until the run is destroyed.
  engine::Scene& scene() { return session_.scene(); }
  const Halvex::SongDataRef& song() const { return session_.song(); }
  const Autoplayer* autoplayer() const { return autoplayer_.get(); }
  // The player of the song's audio; null before Load.
  const engine::AudioPlayer* songPlayer() const { return session_.songPlayer(); }
  // What the player hears now; 0 while the song has not started.
  double SongPosition() const;

 private:
  bool LoadSong(std::string* error);
  engine::InputFrame NextInput(double& delta);
  void OnSceneLoaded();
  void ApplyStopRules();
  void Stop(RunReport::EndReason reason);

  HeadlessOptions options_;
  std::string audioOutError_;
  std::shared_ptr<engine::AudioCapture> audioOut_;  // before the session, whose device writes to it
  GameSession session_;
  Halvex::SongDataRef song_;
  std::optional<engine::InputRecording> replay_;
  std::size_t replayNext_ = 0;
  engine::InputRecording recording_;
  std::unique_ptr<Autoplayer> autoplayer_;
  RallyRecorder recorder_;
  RunReport report_;
  bool loaded_ = false;
  bool stopped_ = false;
  bool continued_ = false;
  RunReport::EndReason endReason_ = RunReport::EndReason::none;
  double simulated_ = 0.0;
  double wall_ = 0.0;
  std::optional<double> audioEndedAt_;
  double runLimitSeconds_ = 0.0;  // set with the song
};
