// A run of the game without a window, as fast as the CPU allows: a game session on the virtual
// audio output and a manual clock, fed frame by frame by the autoplayer or by an input
// recording, with the run's own stop rules and report.
//
// The run goes through the game's screens as a player does, with presses on their controls
// (MenuPresser makes them): it starts at the launch splash, and the song list follows; a song
// of the list is chosen by a press on its panel's play control (or, for a locked song, on its
// advertisement control); a first failure's continue offer is answered by a press on "Continue" (continueOnFailure,
// once the rewarded ad is ready) or on "NoThanks" once it shows (declineOnFailure). Every ad is answered by the run's
// ad answer (accept, skip or fail). A song given as a folder, outside the configuration, starts directly as the current
// song. A replay presses nothing: its recording holds the presses.
//
// The run stops when
//  - the game ends it: the song is completed (a finish, a second failure or a declined offer);
//  - no song was asked for: the song list has shown (and no scripted key press is still to come);
//  - the player chose to quit on the song list's quit question;
//  - it waits on a screen none of its options answers (the song list after a skipped ad, a
//    continue offer with no answer, a pause card no scripted press leaves): kUnansweredSeconds
//    after it came to wait;
//  - the game never ends it: the song's audio has played to its end and 10 s more have passed,
//    or, as a last guard for a run held still forever, 2 x the song's length + 60 s of frames.
// A screen whose picture is to be taken holds off every rule but the last guard until it is
// taken; the rules then apply at once, so a run pictured on the result screen has completed.
// It can also draw the frame at a song time, or a moment after a screen shows, into a
// screenshot.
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
#include "scene/run/Autoplayer.h"
#include "scene/run/MenuPresser.h"
#include "scene/run/PlayerOptions.h"
#include "scene/session/GameSession.h"
#include "scene/run/RunReport.h"
#include "scene/run/RunWatcher.h"
#include "scene/run/ScriptedPresses.h"

struct HeadlessRunOptions : SessionOptions {
  // A song title from the configuration (chosen in the song list), or the folder of a song
  // (started directly); empty: the run stops once the song list has shown.
  std::string song;
  // The song, even a title of the list, starts at once as the current song, without the splash
  // and the song list: for measuring and testing the match itself.
  bool startDirectly = false;
  // With no song: the song list's first unlocked song, chosen there (the demo).
  bool firstUnlockedSong = false;
  PlayerOptions player;
  // Plays this recording's frames (deltas and input) instead of the autoplayer, with the seed,
  // the song (unless one is given) and the continue choice it was recorded with.
  std::filesystem::path replayFile;
  // Writes the run's frames here when it stops.
  std::filesystem::path recordFile;
  // A first failure's continue offer: "Continue" (after the rewarded ad) or "NoThanks".
  bool continueOnFailure = false;
  bool declineOnFailure = false;
  double frameSeconds = 1.0 / 60.0;
  // With the virtual device: writes the mix it plays to this WAV file, at the output rate.
  std::filesystem::path audioOut;
  // The music's and the effects' volume for this run, in percent (0 to 100; an effects volume
  // of 0 is the effects' mute). Neither is stored; without them the run plays at full volume,
  // whatever a player chose in the settings panel.
  std::optional<int> musicVolume;
  std::optional<int> effectsVolume;
  // Keys sent to the game at set moments (pause, resume, leave; see ScriptedPresses).
  std::vector<ScriptedPresses::Press> presses;
};

class HeadlessRun {
 public:
  // What the run waits after the song's audio has ended, when the game never ends the run.
  static constexpr double kAfterSongSeconds = 10.0;
  // What the run waits on a screen that none of its options answers.
  static constexpr double kUnansweredSeconds = 3.0;

  explicit HeadlessRun(HeadlessRunOptions options);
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
  // Plays until ScreenshotMoment::kScreenDelay after the screen `name` (a ScreenWatcher name) first shows and
  // draws that frame into `file`; a screen that shows for less than that is drawn as it first
  // showed. False with one line in `error` when the run stopped before the screen showed or
  // the file cannot be written.
  bool ScreenshotAtScreen(const std::string& name, const std::filesystem::path& file, std::string* error);
  // Writes the recording, when one was asked for.
  bool SaveRecording(std::string* error) const;
  // Ends the mix file (--audio-out) and puts it in place, when one was asked for.
  bool SaveAudio(std::string* error);
  bool stopped() const { return stopped_; }

  // The report as the run stands now (complete once it has stopped).
  const RunReport& report();
  GameSession& session() { return session_; }
  engine::Engine& engine() { return session_.engine(); }
  // The match scene; valid from Load until the run is destroyed.
  engine::Scene& scene() { return session_.scene(); }
  // The song the run plays, or is about to choose in the song list; null when none was asked for.
  const Halvex::SongDataRef& song() const { return session_.song() ? session_.song() : song_; }
  const Autoplayer* autoplayer() const { return autoplayer_.get(); }
  // The player of the song's audio; null before Load.
  const engine::AudioPlayer* songPlayer() const { return session_.songPlayer(); }
  // What the player hears now; 0 while the song has not started.
  double SongPosition() const;

 private:
  bool LoadSong(std::string* error);
  // The volumes given for the run, kept by a settings system that stores nothing.
  void ApplyGivenVolumes();
  engine::InputFrame NextInput(double& delta);
  bool AnswerStillToCome() const;
  bool WaitingUnanswered() const;
  // The song's scene is up: the current song plays (or waits behind the overlay) with no menu.
  bool SongSceneUp() const;
  void OnSceneLoaded();
  void ApplyStopRules();
  void Stop(RunReport::EndReason reason);
  // The song's time for a picture at a song time (see ScreenshotAt), counted from `start`.
  double ScreenshotSongSeconds(double start) const;
  // While the song plays into the mix file: where its time 0 lies in the file.
  void NoteSongStartInAudioOut();

  HeadlessRunOptions options_;
  std::string audioOutError_;
  std::shared_ptr<engine::AudioCapture> audioOut_;  // before the session, whose device writes to it
  GameSession session_;
  Halvex::SongDataRef song_;
  std::optional<engine::InputRecording> replay_;
  std::size_t replayNext_ = 0;
  engine::InputRecording recording_;
  std::unique_ptr<Autoplayer> autoplayer_;
  // Answers the screens; none for a replay, whose recording holds the presses.
  std::optional<MenuPresser> presser_;
  RunWatcher watcher_;
  ScriptedPresses presses_;
  RunReport report_;
  // The song to choose in the song list (null: started directly, or none asked for).
  Halvex::SongDataRef listSong_;
  std::optional<double> waitingSince_;
  bool loaded_ = false;
  bool stopped_ = false;
  double wall_ = 0.0;
  // wall_ when the song was chosen on the list, and when it was first heard after that.
  std::optional<double> chosenWall_, firstNoteWall_;
  std::optional<double> audioEndedAt_;
  std::optional<double> audioOutSongStart_;  // see RunReport::audioOutSongStart
  double runLimitSeconds_ = 0.0;  // set with the song
};
