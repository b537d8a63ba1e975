// The latency calibration screen's course: two tests of about twenty seconds on a steady click
// track made in code, then the result.
//  1. Listening: the clicks sound and nothing on screen moves on the beat; the player taps
//     whenever they hear a click. Its offset A is how late the sound reaches them, plus their
//     finger's own lag.
//  2. Watching: the sound is muted and a ball bounces on a table on the same beat; the player
//     taps whenever it lands. Its offset V is how late the picture reaches them, plus the same
//     finger's lag.
//  3. The result: A - V (how much later the sound is heard than the picture is seen), in
//     milliseconds with how steady the taps were. While it shows, the clicks sound again and the
//     ball bounces on them, timed with that offset, and -/+ move it in 5 ms steps so the player
//     sees and hears the correction. Accept stores it ("AudioOffsetMs") and keeps it applied;
//     retry starts over. A test with too few or too scattered taps ends the calibration at once,
//     says why and asks to retry. While a test runs, the screen shows its taps and its seconds left.
// Leaving without accepting (back, or the screen going away) puts the offset back as it was.
// Either way the song list shows next, with the settings panel open over it when the
// calibration was opened from there.
// Taps are timed within their frame (InputFrame::pointerDownAge) on the click track's heard
// position, which during the tests carries no offset. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "music/TapOffsetAnalysis.h"

namespace engine {
class AudioClip;
class AudioPlayer;
class AudioSystem;
class GameObject;
class PreferenceStore;
class RectTransform;
class UIText;
}  // namespace engine

class LatencyCalibration : public engine::Component {
 public:
  // 100 clicks a minute: far enough apart that a late tap is never taken for the next click.
  static constexpr double kBeatPeriod = 0.6;
  static constexpr int kBeatsPerLoop = 8;
  static constexpr double kTestSeconds = 20.0;
  // A tap this far ahead of a click still answers it; any later one answers the click before.
  static constexpr double kEarliestTap = 0.2;
  static constexpr int kStepMs = 5;
  // The ball's highest point above the table between two clicks, canvas pixels.
  static constexpr float kBounceHeight = 200.0f;

  enum class Phase { listening, watching, result, failed };

  // Set by the settings panel's CALIBRATE; on leaving it becomes returnToSettings, which the
  // song list takes when it shows.
  static inline bool openedFromSettings = false;
  static inline bool returnToSettings = false;

  // Set by the scene.
  engine::PreferenceStore* store = nullptr;
  engine::UIText* instructions = nullptr;
  engine::UIText* status = nullptr;
  engine::UIText* offsetText = nullptr;
  engine::UIText* detailText = nullptr;
  engine::RectTransform* ball = nullptr;
  float tableTop = 0.0f;  // canvas y the ball lands on (its RectTransform's position is its bottom)
  engine::GameObject* stage = nullptr;           // the table and the ball
  engine::GameObject* resultControls = nullptr;  // -, +, accept: only with a result
  engine::GameObject* retryControl = nullptr;    // once both tests are done

  // The click track: kBeatsPerLoop clicks kBeatPeriod apart, the first at 0, looped.
  static std::shared_ptr<const engine::AudioClip> MakeClickTrack(int sampleRate);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  // The controls.
  void Tap();
  void Accept();
  void Retry();
  void Back();
  void Earlier() { Nudge(-kStepMs); }
  void Later() { Nudge(kStepMs); }

  Phase phase() const { return phase_; }
  // The click track's position as the player hears it now (the clock the taps are timed on).
  double BeatClock() const;
  // The offset in milliseconds the result proposes (or the player tuned it to).
  int proposedMs() const { return proposedMs_; }
  const TapOffsetAnalysis::Result& listening() const { return listening_; }
  const TapOffsetAnalysis::Result& watching() const { return watching_; }

 private:
  void Begin(Phase phase);
  void Finish();
  void Nudge(int milliseconds);
  void ShowResult();
  void Leave();
  void PlaceBall();
  // The running test's taps and time left (nothing between tests).
  void ShowProgress();

  engine::AudioSystem* audio_ = nullptr;
  std::shared_ptr<engine::AudioPlayer> clicks_;
  Phase phase_ = Phase::listening;
  double phaseTime_ = 0.0;
  std::vector<double> taps_;
  TapOffsetAnalysis::Result listening_;
  TapOffsetAnalysis::Result watching_;
  int proposedMs_ = 0;
  int previousMs_ = 0;  // what was applied before the calibration
  bool settled_ = false;  // accepted or left: nothing to put back
};
