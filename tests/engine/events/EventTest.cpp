/*
 * Checks the order in which an event calls its subscribers, what unsubscribing removes, and what
 * happens when a subscriber changes or raises the event during a raise. Listeners write their
 * calls into shared lists or counters, so one comparison shows both who was called and in what
 * order.
 */
#include "engine/events/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  void OnValue(float v) { calls->push_back(name + ":" + std::to_string(static_cast<int>(v))); }
  void OnOther(float) { calls->push_back(name + ":other"); }
};

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesOneOccurrence) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  engine::Event<float> e;
  e.Raise(1.0f);  // empty: nothing happens
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnOther);
  // The earlier occurrence goes: a, b, a, a:other becomes b, a, a:other. Removing the later one
  // would put "a:2" before "b:2".
  e.Unsubscribe(&a, &Listener::OnValue);   // removes one of the two
  // A subscription is matched by object and method together; b is subscribed, but with OnValue.
  e.Unsubscribe(&b, &Listener::OnOther);   // not subscribed: no change
  e.Raise(2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "a:2", "a:other"}));
}

TEST(Event, RaiseCallsASnapshotSoCallbacksMayUnsubscribe) {
  engine::Event<> e;
  int secondCalls = 0;
  struct Remover {
    engine::Event<>* event;
    int* calls;
    void Remove() { event->Unsubscribe(this, &Remover::Count); }
    void Count() { ++*calls; }
  } r{&e, &secondCalls};
  e.Subscribe(&r, &Remover::Remove);
  e.Subscribe(&r, &Remover::Count);
  e.Raise();
  EXPECT_EQ(secondCalls, 1);  // still called from the snapshot
  e.Raise();
  EXPECT_EQ(secondCalls, 1);  // gone for the next raise
}

}  // namespace

namespace {

TEST(Event, ACallbackMayRaiseTheSameEventAgain) {
  engine::Event<int> e;
  std::vector<int> seen;
  struct Echo {
    engine::Event<int>* event;
    std::vector<int>* seen;
    void On(int depth) {
      seen->push_back(depth);
      // The depth limit ends the recursion. Raise(0) gives each subscriber one 0, two 1s and four
      // 2s beneath it, so 7 calls each and 14 in all.
      if (depth < 2) event->Raise(depth + 1);
    }
  } a{&e, &seen}, b{&e, &seen};
  e.Subscribe(&a, &Echo::On);
  e.Subscribe(&b, &Echo::On);
  e.Raise(0);
  // Each raise reaches both subscribers, depth first.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 1, 2, 2, 0, 1, 2, 2, 1, 2, 2}));
  seen.clear();
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

}  // namespace
