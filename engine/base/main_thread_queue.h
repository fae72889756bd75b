// The only way another thread reaches game state: post a task, and the frame loop runs it at the
// start of its next frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace vorn {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  void post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }

  // Runs what was posted before the call; tasks posted while draining wait for the next drain.
  // Returns how many ran.
  size_t drain() {
    std::vector<Task> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return batch.size();
  }

  size_t pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
};

}  // namespace vorn
