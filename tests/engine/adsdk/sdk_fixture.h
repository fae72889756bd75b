// A fresh current SDK per test, frame stepping as the headless loop does, and a thread-safe log
// of what the SDK delivered (with the frame and thread it arrived on).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/adsdk/adsdk.h"
#include "engine/base/log.h"

namespace vorn::adsdk::test {

inline constexpr double frameSeconds = 1.0 / 60;

class Recorder {
 public:
  void note(std::string what) {
    std::lock_guard lock(mutex_);
    std::string entry = "f";
    entry += std::to_string(frame_);
    entry += ' ';
    entry += what;
    entries_.push_back(std::move(entry));
    threads_.push_back(std::this_thread::get_id());
  }
  void setFrame(int frame) {
    std::lock_guard lock(mutex_);
    frame_ = frame;
  }
  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    threads_.clear();
  }

 private:
  mutable std::mutex mutex_;
  int frame_ = 0;
  std::vector<std::string> entries_;
  std::vector<std::thread::id> threads_;
};

inline std::string describe(const AdError& error) {
  return "error " + std::to_string(error.code);
}

class SdkTest : public ::testing::Test {
 protected:
  void start(const AdSdkSettings& settings = {}) {
    sdk_.reset();
    sdk_ = std::make_unique<AdSdk>(settings);
    AdSdk::setCurrent(sdk_.get());
  }
  void TearDown() override { sdk_.reset(); }

  // Runs n headless frames; the recorder notes each delivery with its frame number (1-based).
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rec_.setFrame(++frame_);
      sdk_->advance(frameSeconds);
    }
  }
  // Delivers what show/close/earn queued, without moving the clock.
  void flush() { sdk_->advance(0); }

  // Frames a request takes to be answered at the default latency of 0.5 s.
  static constexpr int latencyFrames = 30;

  std::unique_ptr<AdSdk> sdk_;
  Recorder rec_;
  int frame_ = 0;
};

}  // namespace vorn::adsdk::test
