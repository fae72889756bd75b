// The SDK's own delivery thread: every callback and event of the SDK runs here, never on the
// thread that made the request. The browser page has no threads: there the callbacks run on the
// host's thread, inside the advance() that makes them due.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn::adsdk::detail {

class Worker {
 public:
  using Task = std::function<void()>;

  Worker();
  ~Worker();  // stop()
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Hands the tasks over in order and returns once all of them have run. Called on the worker
  // itself (a callback driving the SDK's clock), it runs them in place instead of waiting on
  // itself. After stop() it drops them.
  void run(std::vector<Task> tasks);

  // Tasks not yet started are dropped; a task running now finishes first. Idempotent.
  void stop();

  std::thread::id id() const { return id_; }

 private:
#ifdef __EMSCRIPTEN__
  bool stopping_ = false;
#else
  void loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Task> queue_;
  std::uint64_t handed_ = 0;
  std::uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;
#endif
  std::thread::id id_;
};

}  // namespace vorn::adsdk::detail
