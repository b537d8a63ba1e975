/*
 * Owns the suspended coroutine frames of components and drives them from one game frame to the
 * next. Start takes a routine's frame over and runs it at once up to its first wait; ResumeReady
 * later resumes those whose wait has ended and finishes with Collect. Stopping only sets a flag,
 * which Step also sets on completion or failure, and Collect frees the flagged frames.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/base/Log.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_) e->handle.destroy();
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  auto entry = std::make_unique<Entry>(Entry{nextId_++, &owner, routine.Release()});
  entry->handle.promise().time = &time_;
  // Entries live on the heap, so this reference holds even if the first step starts more routines
  // and entries_ grows.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  Step(e);
  return e.id;
}

void RoutineRunner::Step(Entry& e) {
  // Shields the frame from a Collect made inside resume(), even when the routine has stopped
  // itself.
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (auto error = e.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      Log::Warning("ROUTINE: a routine of " + e.owner->TypeName() + " failed: " + ex.what());
    } catch (...) {
      Log::Warning("ROUTINE: a routine of " + e.owner->TypeName() + " failed");
    }
    e.stopped = true;
  }
  if (e.handle.done()) e.stopped = true;
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) e->stopped = true;
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner) e->stopped = true;
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id && !e->stopped; });
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::ResumeReady() {
  // Routines started while this runs wait for the next frame: they are not in the snapshot.
  snapshot_.clear();
  for (auto& e : entries_) snapshot_.push_back(e.get());
  for (Entry* e : snapshot_)
    if (!e->stopped && e->handle.promise().WaitIsOver()) Step(*e);
  Collect();
}

void RoutineRunner::Collect() {
  // In place, keeping the order (std::stable_partition would take a scratch buffer).
  std::size_t kept = 0;
  // With A, a stopped B and C, C moves to slot 1 and the resize leaves two.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i]->stopped || entries_[i]->running) {
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    } else {
      entries_[i]->handle.destroy();
    }
  }
  entries_.resize(kept);
}

}  // namespace engine
