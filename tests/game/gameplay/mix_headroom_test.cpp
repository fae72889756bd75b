// The mixed output, recorded through SDL's disk driver: a level driven with the loudest horn
// sounding over the engine, and a garage visit where a horn's preview overlaps the purchase
// chime, hold no clipped sample; the horn stands about 6 dB over the engine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/audio/audio_mix.h"
#include "engine/platform/audio_backend.h"
#include "engine/ui/widgets.h"
#include "gameplay/horn_player.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace vorn::testing {
namespace {

constexpr int kSiren = 3;  // the loudest horn, BuyHorn's index
constexpr int kRate = 44100, kChannels = 2;

// The disk driver's file as samples, and what a test asks of them.
struct Mix {
  std::vector<int16_t> samples;
  int clipped() const {
    int n = 0;
    for (int16_t s : samples) n += s >= 32767 || s <= -32767;
    return n;
  }
  // Power (mean square, full scale 1) of the part from `from` to `to` seconds.
  double power(double from, double to) const {
    const size_t a = static_cast<size_t>(from * kRate) * kChannels;
    const size_t b = std::min(samples.size(), static_cast<size_t>(to * kRate) * kChannels);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += std::pow(samples[i] / 32768.0, 2);
    return b > a ? sum / static_cast<double>(b - a) : 0;
  }
};

// Records what the session plays while `body` runs its frames (paced by what the disk driver has
// written, see framesUntil). Empty when the driver cannot be had.
template <class Body>
std::optional<Mix> record(Runtime& rt, const std::filesystem::path& raw, Body body) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  auto backend = createAudioBackend(rt);
  const bool open = audioDeviceOpen(backend.get());
  if (open) body();
  backend.reset();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  if (!open) return std::nullopt;
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Mix m;
  m.samples.resize(bytes.size() / 2);
  std::memcpy(m.samples.data(), bytes.data(), m.samples.size() * 2);
  return m;
}

// Frames until the recording at `raw` holds `seconds` of mix (at most 20 s of frames): the mix's
// own clock, so that a loaded machine shifts nothing in the file.
void framesUntil(GameSession& s, const std::filesystem::path& raw, double seconds,
                 float throttle = -1) {
  const auto want = static_cast<uintmax_t>(seconds * kRate * kChannels * 2);
  std::error_code ec;
  for (int f = 0; f < 20 * 60; ++f) {
    const auto size = std::filesystem::file_size(raw, ec);
    if (!ec && size >= want) return;
    if (throttle >= 0) s.runtime().input().setVehicle({throttle, 0, 0});
    s.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

TEST_F(GameplayTest, ALevelsMixHasHeadroomAndTheHornStandsAboutSixDecibelsOverTheEngine) {
  play(0, 0);
  store().setInt(keys::BuyHorn, kSiren);
  // The engine and the horn alone: the music would hide how they stand to each other.
  audioMix().setMusicOn(false);
  const auto raw = data_.path() / "level.raw";
  auto mix = record(rt(), raw, [&] {
    framesUntil(session(), raw, 1.5, 1);
    rt().activeScene()->find("Horn")->getComponent<HornPlayer>()->Honk();
    framesUntil(session(), raw, 2.7, 1);
  });
  audioMix().setMusicOn(true);
  if (!mix) GTEST_SKIP() << "SDL's disk audio driver is not available";
  ASSERT_GT(mix->samples.size(), static_cast<size_t>(2 * kRate * kChannels));
  EXPECT_EQ(mix->clipped(), 0);
  // The horn (1.4 s long) from a little after it was pressed, past the driver's buffering.
  const double engine = mix->power(0.8, 1.45), both = mix->power(1.8, 2.6);
  ASSERT_GT(engine, 0) << "the engine is heard";
  const double hornOverEngine = 10 * std::log10(std::max(1e-9, both / engine - 1));
  EXPECT_NEAR(hornOverEngine, 6, 3) << "dB";
}

TEST_F(GameplayTest, AGarageVisitWithAHornOverThePurchaseChimeHasHeadroom) {
  SessionOptions o;
  o.dataDir = data_.path();
  o.ads.fill = adsdk::FillMode::None;
  GameSession s(o);
  s.store().setInt(keys::TotalCash, 100000);
  ASSERT_TRUE(s.start("MainMenuVorn1")) << s.fatalError();
  s.frame();
  Scene& hub = *s.runtime().activeScene();
  auto press = [&](const std::string& path) {
    SceneObject* o = hub.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->getComponent<Button>()->click()) << path;
  };
  const auto raw = data_.path() / "garage.raw";
  auto mix = record(s.runtime(), raw, [&] {
    hub.find("MainMenuScreen")->setActive(false);
    hub.find("GarageScreen")->setActive(true);
    framesUntil(s, raw, 0.3);
    press("GarageScreen/Canvas/HornBtn");
    framesUntil(s, raw, 0.5);
    press("GarageScreen/Canvas/HornPanel/Sheet/Row/Siren");
    framesUntil(s, raw, 0.75);
    press("GarageScreen/Canvas/HornPanel/Sheet/BuyHornBtn");
    framesUntil(s, raw, 2.3);
  });
  if (!mix) GTEST_SKIP() << "SDL's disk audio driver is not available";
  EXPECT_EQ(s.store().getInt(keys::BuyHorn), kSiren) << "the siren was bought";
  EXPECT_EQ(mix->clipped(), 0);
}

}  // namespace
}  // namespace vorn::testing
