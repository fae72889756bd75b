// A list of handlers an ad raises on the SDK's worker thread; subscribing and unsubscribing are
// safe from any thread, including from inside a handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vorn::adsdk {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(const Args&...)>;
  using Token = std::uint64_t;  // 0 is never a subscription

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Token subscribe(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    const Token token = ++lastToken_;
    handlers_.emplace_back(token, std::make_shared<Handler>(std::move(handler)));
    return token;
  }

  bool unsubscribe(Token token) {
    std::lock_guard lock(mutex_);
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->first == token) {
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Calls the handlers subscribed when the call began, in subscription order. The lock is not held
  // while they run, so a handler may subscribe, unsubscribe or reach the SDK.
  void raise(const Args&... args) const {
    std::vector<std::shared_ptr<Handler>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.reserve(handlers_.size());
      for (const auto& entry : handlers_) batch.push_back(entry.second);
    }
    for (const auto& handler : batch) (*handler)(args...);
  }

 private:
  mutable std::mutex mutex_;
  Token lastToken_ = 0;
  std::vector<std::pair<Token, std::shared_ptr<Handler>>> handlers_;
};

}  // namespace vorn::adsdk
