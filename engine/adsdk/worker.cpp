// The delivery thread and the hand-over that makes the host wait for it.
#include "engine/adsdk/worker.h"

#include <exception>
#include <string>

#include "engine/base/log.h"

namespace vorn::adsdk::detail {
namespace {

void runGuarded(const Worker::Task& task) {
  // A throwing client callback must neither end the thread nor leave the host waiting forever.
  try {
    task();
  } catch (const std::exception& e) {
    Log::error(std::string("adsdk: a callback threw: ") + e.what());
  } catch (...) {
    Log::error("adsdk: a callback threw");
  }
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page runs on the browser's main thread alone: the callbacks run there, in order, from the
// host's advance() (the frame loop), which is where a thread of their own would have waited on
// them. The host sees the same order and the same hand-over as on the desktop.
Worker::Worker() : id_(std::this_thread::get_id()) {}

Worker::~Worker() {
  stop();
}

void Worker::run(std::vector<Task> tasks) {
  if (stopping_) return;
  for (const auto& task : tasks) runGuarded(task);
}

void Worker::stop() {
  stopping_ = true;
}
#else
Worker::Worker() : thread_([this] { loop(); }), id_(thread_.get_id()) {}

Worker::~Worker() {
  stop();
}

void Worker::run(std::vector<Task> tasks) {
  if (tasks.empty()) return;
  if (std::this_thread::get_id() == id_) {
    for (const auto& task : tasks) runGuarded(task);
    return;
  }
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  for (auto& task : tasks) queue_.push_back(std::move(task));
  handed_ += tasks.size();
  const std::uint64_t target = handed_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return finished_ >= target || stopping_; });
}

void Worker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable() && std::this_thread::get_id() != id_) thread_.join();
}

void Worker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Task task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    runGuarded(task);
    task = nullptr;  // captured handles die here, not under the lock
    lock.lock();
    ++finished_;
    changed_.notify_all();
  }
  // Dropped tasks may hold client objects; free them without the lock held.
  std::deque<Task> dropped;
  dropped.swap(queue_);
  lock.unlock();
}
#endif

}  // namespace vorn::adsdk::detail
