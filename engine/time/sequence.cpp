#include "engine/time/sequence.h"

#include <algorithm>

namespace vorn {
namespace {
// Frame times are sums of 1/60 s; without slack a 1 s wait would miss its frame by a rounding.
constexpr double kSlack = 1e-6;
}  // namespace

void SequenceRunner::schedule(Entry& e, double now) {
  auto& p = e.h.promise();
  if (p.pendingWait >= 0) {
    p.resumeAt = now + p.pendingWait;
    p.pendingWait = -1;
  }
}

SequenceId SequenceRunner::start(TimedSequence seq, double now) {
  if (seq.done()) return 0;  // finished inside the starting call
  Entry e{nextId_++, seq.release()};
  schedule(e, now);
  entries_.push_back(e);
  return e.id;
}

void SequenceRunner::stop(SequenceId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  if (!ticking_) sweep();
}

void SequenceRunner::stopAll() {
  for (auto& e : entries_) e.stopped = true;
  if (!ticking_) sweep();
}

bool SequenceRunner::running(SequenceId id) const {
  for (const auto& e : entries_)
    if (e.id == id && !e.stopped) return true;
  return false;
}

size_t SequenceRunner::count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
}

void SequenceRunner::invoke(std::function<void()> fn, double delay, double now) {
  invokes_.push_back({now + (delay < 0 ? 0 : delay), nextOrder_++, std::move(fn)});
}

void SequenceRunner::tick(double now) {
  ++ticking_;
  // Index loop: a step may start new sequences, which append to entries_. Those wait for the
  // next tick, so that even their wait of 0 yields one.
  const size_t existing = entries_.size();
  for (size_t i = 0; i < existing; ++i) {
    if (entries_[i].stopped) continue;
    TimedSequence::Handle h = entries_[i].h;
    if (h.done() || h.promise().resumeAt > now + kSlack) continue;
    h.resume();
    if (h.done()) {
      entries_[i].stopped = true;
    } else {
      schedule(entries_[i], now);
    }
  }
  // Most ticks have a call waiting and none due: no list is made for them.
  const bool anyDue = std::any_of(invokes_.begin(), invokes_.end(),
                                  [now](const Invoke& d) { return d.dueAt <= now + kSlack; });
  if (anyDue) {
    std::vector<Invoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
      if (it->dueAt <= now + kSlack) {
        due.push_back(std::move(*it));
        it = invokes_.erase(it);
      } else {
        ++it;
      }
    }
    std::sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) {
      return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (auto& d : due) d.fn();
  }
  --ticking_;
  if (!ticking_) sweep();
}

void SequenceRunner::sweep() {
  // Take the stopped ones out before destroying any: a local's destructor may stop or start
  // sequences of this runner, which must find the list whole.
  // Nothing stopped (the usual tick): no partition, which would take a temporary buffer.
  if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; }))
    return;
  std::vector<Entry> dead;
  auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.stopped; });
  dead.assign(it, entries_.end());
  entries_.erase(it, entries_.end());
  for (auto& e : dead) e.h.destroy();
}

void SequenceRunner::clear() {
  // Destroying a frame runs its locals' destructors, which must not see a half-cleared runner.
  while (!entries_.empty()) {
    std::vector<Entry> all;
    all.swap(entries_);
    for (auto& e : all) e.h.destroy();
  }
  invokes_.clear();
}

}  // namespace vorn
