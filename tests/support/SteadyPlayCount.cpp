/*
 * Steps the run one frame at a time with the probe armed around each step, while two event
 * handlers set local flags that the loop reads afterwards to decide whether that frame counts.
 */
#include "tests/support/SteadyPlayCount.h"

#include "match/EventsProvider.h"
#include "rally/ObjectLogic.h"
#include "scene/run/HeadlessRun.h"
#include "tests/support/AllocationProbe.h"

SteadyPlayCount SteadyPlayCount::Play(HeadlessRun& run, bool stopAtFirstAllocation) {
  SteadyPlayCount count;
  bool flying = false, ended = false;
  auto* ball = run.scene().FindOne<ObjectLogic>();
  // Without a ball `flying` stays false, so no frame is counted.
  if (ball != nullptr)
    ball->onFlightStarted.Subscribe(&count, 0, [&flying](DestinationTargets, float, double) { flying = true; });
  EventsProvider::onGameEnd.Subscribe(&count, 0, [&ended](const EndGameData&) { ended = true; });
  long frame = 0;
  bool steady = false;
  for (bool running = true; running; ++frame) {
    AllocationProbe::Arm(count.firstAllocatingFrame < 0);
    running = run.Step();
    AllocationProbe::Disarm();
    if (ended) {  // this frame shows the result
      count.reachedResult = true;
      break;
    }
    if (steady) {
      const long made = AllocationProbe::Count();
      std::string site;
      if (made > 0 && count.firstAllocatingFrame < 0) site = AllocationProbe::FirstCallSite();
      ++count.frames;
      count.allocations += made;
      // The increment runs only when `made` > 0: frames making 0, 3 and 2 leave it at 0, 1 and 2,
      // and only the second records its place.
      if (made > 0 && ++count.allocatingFrames == 1) {
        count.firstAllocatingFrame = frame;
        count.firstAllocatingSongSeconds = run.SongPosition();
        count.firstCallSite = site;
        if (stopAtFirstAllocation) break;
      }
    }
    // Set after the counting, so a flight starting in frame 10 counts from frame 11.
    steady = flying;
  }
  // The handlers hold references to locals, so they must go before returning.
  EventsProvider::onGameEnd.Unsubscribe(&count, 0);
  if (ball != nullptr) ball->onFlightStarted.Unsubscribe(&count, 0);
  return count;
}
