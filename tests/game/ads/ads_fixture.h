// A runtime with the ad service loaded from a scene written for the test, on a fresh SDK.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "engine/adsdk/adsdk.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"

namespace vorn::testing {

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // `settings` is the JSON body of the AdsManager component, without its type.
  AdsManager& start(const std::string& settings = "", adsdk::AdSdkSettings sdkSettings = {}) {
    dir_ = std::filesystem::temp_directory_path() /
           ("vorn-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_ / "scenes");
    writeScene("a.json", settings);
    writeScene("b.json", settings);
    sdk_ = std::make_unique<adsdk::AdSdk>(sdkSettings);
    adsdk::AdSdk::setCurrent(sdk_.get());
    registerBuiltins(reg_);
    registerAdsTypes(reg_);
    rt_ = std::make_unique<Runtime>(dir_, reg_);
    adsdk::AdSdk* sdk = sdk_.get();
    rt_->addFrameHook([sdk](double dt) { sdk->advance(dt); });
    rt_->setFrameWorkHeld([sdk] { return sdk->fullScreenAdShowing(); });
    rt_->setSceneTable({{"A", "scenes/a.json"}, {"B", "scenes/b.json"}});
    EXPECT_TRUE(rt_->loadSceneNow("A")) << rt_->fatalError();
    EXPECT_TRUE(AdsManager::instance);
    return *AdsManager::instance.get();
  }

  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) rt_->frame(kFrame);
  }

  void TearDown() override {
    rt_.reset();
    sdk_.reset();
    reg_.resetClassWide();
    AdsManager::rewardDispatch = nullptr;  // installed by the test, not by the registry
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void stopRuntime() { rt_.reset(); }
  adsdk::AdSdk& sdk() { return *sdk_; }
  Runtime& rt() { return *rt_; }
  // Runs a registered AdsManager operation the way a button's wiring does, by its name.
  void callByName(AdsManager& ads, const std::string& name) {
    const TypeInfo* t = reg_.find("AdsManager");
    const HandlerInfo* h = t ? t->handler(name) : nullptr;
    ASSERT_NE(h, nullptr) << "no operation " << name;
    h->call(ads, {});
  }

 private:
  void writeScene(const std::string& name, const std::string& settings) {
    std::ofstream(dir_ / "scenes" / name)
        << R"({"objects": [{"name": "AdsManager", "components": [{"type": "AdsManager")"
        << (settings.empty() ? "" : ", ") << settings << "}]}]}";
  }

  static inline int counter_ = 0;
  std::filesystem::path dir_;
  std::unique_ptr<adsdk::AdSdk> sdk_;
  TypeRegistry reg_;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace vorn::testing
