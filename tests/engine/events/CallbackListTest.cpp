/*
 * Checks that a callback list can be changed or raised again by the callbacks it is running. Each
 * case raises the list twice: the first callback makes its change during the first raise, and the
 * second raise shows the list that results. Further tests count copies of a callable across raises
 * and cover empty and cleared lists.
 */
#include "engine/events/CallbackList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = engine::CallbackList<int>;

// What a callback does to the list it runs in, besides noting its call.
enum class Change { None, AddOne, ClearAndAddSuccessor, RaiseAgain };

struct ChangeCase {
  const char* name;
  Change change;
  std::vector<std::string> firstRaise;
  std::vector<std::string> secondRaise;
  // Expected from size() both inside the first callback, just after its change, and once the raise
  // has ended. A clear followed by an add gives 1 at once, although "b1" is still to be called.
  std::size_t sizeDuringRaise;
};

TEST(CallbackList, ChangesDuringARaiseTakeEffectOnceItEnds) {
  const std::vector<ChangeCase> cases = {
      {"unchanged", Change::None, {"a1", "b1"}, {"a2", "b2"}, 2},
      {"a callback adds one", Change::AddOne, {"a1", "b1"}, {"a2", "b2", "added2"}, 3},
      // The ball's arrival list: the arrival clears it and lays the next flight's callback.
      {"a callback clears and adds", Change::ClearAndAddSuccessor, {"a1", "b1"}, {"next2"}, 1},
      {"a callback raises again", Change::RaiseAgain, {"a1", "a7", "b7", "b1"}, {"a2", "a7", "b7", "b2"}, 2},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    List list;
    std::vector<std::string> calls;
    auto note = [&calls](const char* who, int n) {
      calls.emplace_back(who);
      calls.back() += std::to_string(n);
    };
    std::size_t sizeSeen = 0;
    bool changed = false;
    list.push_back([&](int n) {
      note("a", n);
      // The change is made once, so the second raise shows its result and does not add another
      // callback. RaiseAgain passes through here on each call and relies on the test for 7 below
      // to stop.
      if (changed && c.change != Change::RaiseAgain) return;
      changed = true;
      switch (c.change) {
        case Change::None: break;
        case Change::AddOne: list.push_back([&](int m) { note("added", m); }); break;
        case Change::ClearAndAddSuccessor:
          list.clear();
          list.push_back([&](int m) { note("next", m); });
          break;
        case Change::RaiseAgain:
          // The nested raise runs to its end before the outer one goes on: a1, then a7 and b7,
          // then b1. Without the test for 7 it would recurse forever.
          if (n != 7) list.Raise(7);
          break;
      }
      // The captured references are used here even after list.clear(), so the list has to keep the
      // running callback alive until it returns.
      sizeSeen = list.size();
    });
    list.push_back([&](int n) { note("b", n); });

    list.Raise(1);
    EXPECT_EQ(calls, c.firstRaise);
    EXPECT_EQ(sizeSeen, c.sizeDuringRaise);
    EXPECT_EQ(list.size(), c.sizeDuringRaise);
    calls.clear();
    list.Raise(2);
    EXPECT_EQ(calls, c.secondRaise);
  }
}

// A callable that counts its copies: a list that copied itself on each raise would copy it.
struct CountsCopies {
  int* copies;
  int* calls;
  CountsCopies(int* copiesSeen, int* callsSeen) : copies(copiesSeen), calls(callsSeen) {}
  // Declaring this constructor leaves the type without an implicit move constructor, so moves are
  // counted as copies too.
  CountsCopies(const CountsCopies& other) : copies(other.copies), calls(other.calls) { ++*copies; }
  CountsCopies& operator=(const CountsCopies&) = delete;
  void operator()(int) const { ++*calls; }
};

TEST(CallbackList, RaisingDoesNotCopyTheCallbacks) {
  int copies = 0, calls = 0;
  List list;
  list.push_back(CountsCopies(&copies, &calls));
  // Storing the callable may itself copy it, so the count taken here is the baseline for the
  // raises.
  const int copiesWhenAdded = copies;
  for (int i = 0; i < 5; ++i) list.Raise(i);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(copies, copiesWhenAdded);
}

TEST(CallbackList, AnEmptyListRaisesNothingAndAClearedOneStaysEmpty) {
  List list;
  list.Raise(1);
  EXPECT_TRUE(list.empty());
  int calls = 0;
  list.push_back([&](int) { ++calls; });
  list.clear();
  list.Raise(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
