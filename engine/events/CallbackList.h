// A plain list of callbacks raised in the order they were added, for a component's own
// notifications (a ball that arrived, a serve that ended). It may change while it is being
// raised, without a copy of the list on each raise: a raise calls the callbacks the list held
// when the outermost raise began, and what is added or cleared meanwhile takes effect once it
// has ended, so a callback may clear the list it runs in and add its successor. Raising an
// unchanged list allocates nothing. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  void push_back(Callback callback) {
    if (raising_ > 0)
      added_.push_back(std::move(callback));
    else
      callbacks_.push_back(std::move(callback));
    // Room for a raise to replace every callback, so changing the list while it is raised
    // allocates nothing.
    if (added_.capacity() < callbacks_.capacity()) added_.reserve(callbacks_.capacity());
  }
  void clear() {
    if (raising_ > 0) {
      clearAfterRaise_ = true;
      added_.clear();
    } else {
      callbacks_.clear();
    }
  }
  // What the list holds once any raise under way has ended.
  std::size_t size() const { return (clearAfterRaise_ ? 0 : callbacks_.size()) + added_.size(); }
  bool empty() const { return size() == 0; }

  void Raise(Args... args) {
    if (callbacks_.empty()) return;
    const RaiseScope scope(*this);
    // Nothing changes callbacks_ while any raise runs, so a nested raise walks it too.
    for (const Callback& callback : callbacks_) callback(args...);
  }

 private:
  struct RaiseScope {
    explicit RaiseScope(CallbackList& list) : list_(list) { ++list_.raising_; }
    ~RaiseScope() {
      if (--list_.raising_ == 0) list_.ApplyChanges();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    CallbackList& list_;
  };

  void ApplyChanges() {
    if (clearAfterRaise_) callbacks_.clear();
    clearAfterRaise_ = false;
    for (Callback& callback : added_) callbacks_.push_back(std::move(callback));
    added_.clear();
  }

  std::vector<Callback> callbacks_;
  std::vector<Callback> added_;  // while a raise runs
  int raising_ = 0;
  bool clearAfterRaise_ = false;
};

}  // namespace engine
