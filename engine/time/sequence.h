// TimedSequence: a resumable routine written as a C++20 coroutine.
//
//   TimedSequence Completed_Time() { co_await wait(1.0); ...; co_await wait(5.0); ... }
//   startSequence(Completed_Time());
//
// The coroutine starts eagerly, so the steps before its first wait run inside the call that
// creates it. Each later step runs on the first tick whose scaled time has reached the end of the
// wait, so waits stand still at time scale 0. The frame is owned by a SequenceRunner (one per
// component); destroying the runner destroys suspended frames safely, mid-wait.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace vorn {

class TimedSequence {
 public:
  struct promise_type {
    double pendingWait = -1;  // set by a wait, turned into resumeAt by the runner
    double resumeAt = 0;

    TimedSequence get_return_object() {
      return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Suspend at the end so the owner, not the coroutine, frees the frame.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedSequence() = default;
  explicit TimedSequence(Handle h) : h_(h) {}
  TimedSequence(TimedSequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  TimedSequence& operator=(TimedSequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  TimedSequence(const TimedSequence&) = delete;
  ~TimedSequence() { reset(); }

  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// `co_await wait(seconds)`: seconds of scaled game time. A wait of 0 still yields one tick.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const noexcept { h.promise().pendingWait = seconds; }
  void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) {
  return {seconds < 0 ? 0 : seconds};
}

using SequenceId = uint64_t;

// Owns the running sequences and one-shot delayed calls of one component.
class SequenceRunner {
 public:
  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner() { clear(); }

  // Takes a sequence that has already run to its first wait. `now` is the scaled time.
  SequenceId start(TimedSequence seq, double now);
  // Ends a sequence; safe from inside any sequence step (the frame is freed after the tick).
  void stop(SequenceId id);
  void stopAll();
  bool running(SequenceId id) const;
  size_t count() const;

  // Calls fn once after `delay` seconds of scaled time.
  void invoke(std::function<void()> fn, double delay, double now);
  size_t pendingInvokes() const { return invokes_.size(); }

  // Resumes every sequence and runs every call whose time has come.
  void tick(double now);
  bool idle() const { return entries_.empty() && invokes_.empty(); }

 private:
  struct Entry {
    SequenceId id;
    TimedSequence::Handle h;
    bool stopped = false;
  };
  struct Invoke {
    double dueAt;
    uint64_t order;
    std::function<void()> fn;
  };
  void schedule(Entry& e, double now);
  void sweep();
  void clear();

  std::vector<Entry> entries_;
  std::vector<Invoke> invokes_;
  SequenceId nextId_ = 1;
  uint64_t nextOrder_ = 0;
  int ticking_ = 0;
};

}  // namespace vorn
