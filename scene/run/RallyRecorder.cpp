#include "scene/run/RallyRecorder.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Assert.h"
#include "engine/core/Scene.h"
#include "match/EventsProvider.h"
#include "music/MusicManager.h"
#include "rally/SpawnManager.h"
#include "progress/StarRule.h"
#include "rally/ObjectLogic.h"
#include "scene/session/GameSession.h"
#include "scene/menus/PauseMenu.h"
#include "services/GlobalInfos.h"

namespace {

// More than the closing flights a song ends with.
constexpr std::size_t kClosingFlightsRoom = 64;

}  // namespace

RallyRecorder::~RallyRecorder() { Detach(); }

void RallyRecorder::Attach(GameSession& session) {
  Detach();
  session_ = &session;
  session.onSceneLoaded.Subscribe(this, &RallyRecorder::OnSceneLoaded);
  AttachToScene(session.scene());
}

void RallyRecorder::Detach() {
  DetachFromScene();
  if (session_) session_->onSceneLoaded.Unsubscribe(this, &RallyRecorder::OnSceneLoaded);
  session_ = nullptr;
}

void RallyRecorder::OnSceneLoaded() {
  // The old scene has been destroyed with its ball, so only the hub is left to leave.
  ball_ = nullptr;
  pause_ = nullptr;
  DetachFromScene();
  AttachToScene(session_->scene());
}

void RallyRecorder::AttachToScene(engine::Scene& scene) {
  ball_ = scene.FindOne<ObjectLogic>();
  music_ = scene.FindOne<MusicManager>();
  spawner_ = scene.FindOne<Halvex::SpawnManager>();
  if (!ball_) {
    music_ = nullptr;  // the launch splash: no match to follow until the next scene
    spawner_ = nullptr;
    return;
  }
  RB_ASSERT(ball_ && music_ && spawner_, "the rally recorder needs the match scene's ball, music and rhythm walk");
  ball_->onFlightStarted.Subscribe(this, 0, [this](DestinationTargets target, float duration, double arrival) {
    OnFlightStarted(target, duration, arrival);
  });
  ball_->onFlightArrived.Subscribe(this, 0, [this](DestinationTargets target) { OnFlightArrived(target); });
  EventsProvider::onGameEnd.Subscribe(this, &RallyRecorder::OnGameEnd);
  subscribedToHub_ = true;
  pause_ = scene.FindOne<PauseMenu>();
  if (pause_) {
    pause_->onPaused.Subscribe(this, &RallyRecorder::OnPaused);
    pause_->onResumed.Subscribe(this, &RallyRecorder::OnResumed);
  }
}

void RallyRecorder::DetachFromScene() {
  if (ball_) {
    ball_->onFlightStarted.Unsubscribe(this, 0);
    ball_->onFlightArrived.Unsubscribe(this, 0);
  }
  if (subscribedToHub_) EventsProvider::onGameEnd.Unsubscribe(this, &RallyRecorder::OnGameEnd);
  subscribedToHub_ = false;
  if (pause_) {
    pause_->onPaused.Unsubscribe(this, &RallyRecorder::OnPaused);
    pause_->onResumed.Unsubscribe(this, &RallyRecorder::OnResumed);
  }
  pause_ = nullptr;
  ball_ = nullptr;
  music_ = nullptr;
  spawner_ = nullptr;
}

RunReport RallyRecorder::Report(std::uint64_t seed, RunReport::EndReason reason, double simulatedSeconds,
                                double wallSeconds) const {
  RunReport report;
  report.seed = seed;
  report.endReason = reason;
  report.simulatedSeconds = simulatedSeconds;
  report.wallSeconds = wallSeconds;
  if (!session_) return report;
  report.frames = session_->frames();
  if (const auto& song = session_->song()) {
    report.song = song->title;
    // From the file itself: a store that fell back to memory must not pass for a saved result,
    // nor a save still waiting for the file.
    session_->store().Flush();
    report.storedRecord = engine::PreferenceStore::ReadStringFromFile(session_->store().Path(), song->title);
  }
  const engine::PreferenceStore& store = session_->store();
  report.storeStatus = store.ReadOnly()     ? RunReport::StoreStatus::readOnly
                       : store.InMemory()   ? RunReport::StoreStatus::memoryOnly
                       : store.SaveFailed() ? RunReport::StoreStatus::saveFailed
                                            : RunReport::StoreStatus::persistent;
  if (!session_->store().Problem().empty()) report.storeProblem = session_->store().Problem();
  report.progress = session_->progress();
  report.stars = StarRule::StarsForProgress(report.progress);
  report.flights = flights_;
  report.failures = failures_;
  report.pauses = pauses_;
  return report;
}

double RallyRecorder::AudioTime() const {
  return music_ && music_->delayedAudioSource ? music_->delayedAudioSource->Position() : 0.0;
}

void RallyRecorder::OnFlightStarted(DestinationTargets target, float duration, double arrival) {
  if (flights_.empty()) {
    // Every flight lands on an onset, but for a few closing ones: room for them all at the
    // serve, so following the rally adds no allocation to the frames of play.
    const auto& song = session_->song();
    flights_.reserve((song ? song->onsets.size() : 0) + kClosingFlightsRoom);
  }
  RunReport::Flight flight;
  flight.target = target;
  flight.startAudioTime = AudioTime();
  flight.duration = duration;
  flight.aimed = arrival;
  flight.closing = spawner_->closingFlight;
  flights_.push_back(flight);
}

void RallyRecorder::OnFlightArrived(DestinationTargets target) {
  // One flight at a time: only the latest can arrive; an earlier one was cut short.
  if (!flights_.empty() && flights_.back().target == target && !flights_.back().arrivalAudioTime)
    flights_.back().arrivalAudioTime = AudioTime();
}

void RallyRecorder::OnGameEnd(const EndGameData& data) {
  if (data.reason == EndReason::failed) {
    failures_.push_back({AudioTime(), false});
    return;
  }
  // A second failure finishes the song; it alone takes the continue away before the announcement.
  const bool firstFailed = !failures_.empty() && !failures_.back().second;
  if (firstFailed && !GlobalInfos::ableToContinue) failures_.push_back({AudioTime(), true});
  completed_ = true;
}

void RallyRecorder::OnPaused() { pauses_.push_back({AudioTime(), std::nullopt}); }

void RallyRecorder::OnResumed() {
  if (!pauses_.empty() && !pauses_.back().resumedAt) pauses_.back().resumedAt = AudioTime();
}
