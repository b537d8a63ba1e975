// Runs the routines of all components: starts them, resumes those whose wait is over once per
// frame, and stops them. A stopped routine is never resumed again; its frame is freed at the
// next safe point (never while it runs). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  void ResumeReady();
  // Frees the frames of finished and stopped routines.
  void Collect();

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
    // Recycled like the routines' frames, so starting one in play allocates nothing.
    static void* operator new(std::size_t size) { return BlockRecycler::Take(size); }
    static void operator delete(void* entry, std::size_t size) noexcept { BlockRecycler::Give(entry, size); }
  };
  void Step(Entry& entry);

  const Time& time_;
  RoutineId nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> snapshot_;
};

}  // namespace engine
