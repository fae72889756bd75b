// Particles: what an emitter throws and how it moves (seeded, so the same every run), the rules
// that start and stop emission, and how the window draws them: every emitter of one texture in
// one draw, none when the setting turns them off.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/components/camera.h"
#include "engine/scene/scene_object.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

// Emitters are stepped by hand with fixed time steps, so that particle counts and positions can be
// worked out on paper. The helper takes the random part out of speed and direction and sets a
// burst of ten, and each test changes just what it examines. Play throws a burst at once, while
// step moves the particles, emits by rate and compares the watched object with its state at the
// step before. The window test draws two emitters for real and reads back pixels and draw counts.
ParticleEmitter& emitterOn(SceneObject& o) {
  ParticleEmitter* e = o.add<ParticleEmitter>();
  e->speed = 5;
  e->speedJitter = 0;
  e->spread = 0;
  e->drag = 0;
  e->lifetime = 1;
  e->burst = 10;
  return *e;
}

TEST(Particles, ABurstFliesAlongItsDirectionFallsAndDiesTheSameWayEveryRun) {
  SceneObject a("A"), b("B");
  ParticleEmitter& ea = emitterOn(a);
  ParticleEmitter& eb = emitterOn(b);
  ea.spread = eb.spread = 40;
  ea.Play();
  eb.Play();
  ASSERT_EQ(ea.particles().size(), 10u);
  // Ten steps of 0.05 s make half a second, half the lifetime, so no particle should have died
  // when the positions are compared.
  for (int i = 0; i < 10; ++i) {
    ea.step(0.05f);
    eb.step(0.05f);
  }
  for (size_t i = 0; i < ea.particles().size(); ++i) {
    const auto& p = ea.particles()[i];
    EXPECT_EQ(p.position, eb.particles()[i].position) << "one seed, one flight";
    // Up at 5 m/s, at most 40 degrees off, for half a second under gravity: 0.7 to 1.3 m up.
    EXPECT_GT(p.position.y, 0.6f);
    EXPECT_LT(p.position.y, 1.4f);
    float across = std::hypot(p.position.x, p.position.z);
    // Gravity has pulled each particle down by 9.81 x 0.5² / 2 = 1.23 m. Adding that back gives
    // the height of a straight flight, which the cone limits are measured against.
    EXPECT_LE(across, p.position.y + 1.23f) << "inside the 40 degree cone (tan 40 < 1)";
    EXPECT_LT(p.velocity.y, 5.0f - 9.81f * 0.5f + 1e-3f);
  }
  for (int i = 0; i < 20; ++i) ea.step(0.05f);
  EXPECT_TRUE(ea.particles().empty()) << "all gone by 1.25 lifetimes";
}

TEST(Particles, EmissionFollowsRateSpeedAndTheCap) {
  SceneObject o("Wheel");
  ParticleEmitter& e = emitterOn(o);
  e.rate = 100;
  // The long life keeps particles from dying during the test, so the count shows what was emitted.
  e.lifetime = 10;
  e.maxParticles = 30;
  e.minSpeed = 1;
  for (int i = 0; i < 10; ++i) e.step(0.01f);
  EXPECT_TRUE(e.particles().empty()) << "standing still: no dust";
  for (int i = 0; i < 10; ++i) {
    o.setLocalPosition({0, 0, 0.05f * static_cast<float>(i + 1)});  // 5 m/s
    e.step(0.01f);
  }
  EXPECT_EQ(e.particles().size(), 10u)
      << "100 a second for 0.1 s, the first step only sets the pace";
  e.emitting = false;
  for (int i = 0; i < 10; ++i) {
    // The object still moves at 5 m/s here, well above minSpeed, so it is the switch alone that
    // stops the dust.
    o.setLocalPosition({0, 0, 1 + 0.05f * static_cast<float>(i)});
    e.step(0.01f);
  }
  EXPECT_EQ(e.particles().size(), 10u) << "switched off";
  // Five bursts of ten on top of the ten alive would make 60, and the cap holds them at 30. Play
  // still throws while emitting is false, which stops just the steady rate.
  for (int i = 0; i < 5; ++i) e.Play();
  EXPECT_EQ(e.particles().size(), 30u) << "never past maxParticles";
}

TEST(Particles, AFollowedOrWatchedObjectDecidesWhereAndWhenBurstsComeFrom) {
  SceneObject level("Level"), truck("Truck"), effects("Effects");
  SceneObject* coin = level.addChild(std::make_unique<SceneObject>("Coin"));
  coin->setLocalPosition({5, 1, 0});
  truck.setLocalPosition({-5, 0, 0});
  ParticleEmitter& sparkle = emitterOn(*effects.addChild(std::make_unique<SceneObject>("S")));
  sparkle.follow = sparkle.watch = coin;
  sparkle.burstWhenHidden = true;
  SceneObject* panel = effects.addChild(std::make_unique<SceneObject>("Panel"));
  panel->setActive(false);
  ParticleEmitter& confetti = emitterOn(*effects.addChild(std::make_unique<SceneObject>("C")));
  confetti.follow = &truck;
  confetti.watch = panel;
  confetti.burstWhenShown = true;
  // The first step only records whether the watched objects are active. Without it there would be
  // no earlier state for the next step to compare with.
  for (ParticleEmitter* e : {&sparkle, &confetti}) e->step(0.01f);
  EXPECT_TRUE(sparkle.particles().empty() && confetti.particles().empty()) << "nothing changed yet";
  coin->setActive(false);  // picked up
  // The coin is both followed and watched. Being inactive must not hold back its own burst,
  // although an inactive followed object does so for the confetti below.
  sparkle.step(0.01f);
  ASSERT_EQ(sparkle.particles().size(), 10u);
  EXPECT_NEAR(sparkle.particles()[0].position.x, 5, 0.1f) << "where the coin was";
  truck.setActive(false);  // a vehicle not in play
  panel->setActive(true);
  confetti.step(0.01f);
  EXPECT_TRUE(confetti.particles().empty()) << "no confetti over a vehicle out of play";
  truck.setActive(true);
  panel->setActive(false);
  // A step has to see the panel hidden before it is shown again, or the emitter would notice no
  // change. The burst lost while the truck was out of play is not made up for: the count below is
  // ten, not twenty.
  confetti.step(0.01f);
  panel->setActive(true);
  confetti.step(0.01f);
  ASSERT_EQ(confetti.particles().size(), 10u);
  EXPECT_NEAR(confetti.particles()[0].position.x, -5, 0.1f) << "over the vehicle in play";
}

class WindowParticlesTest : public WindowTest {};

TEST_F(WindowParticlesTest, EmittersOfOneTextureAreOneDrawAndTheSettingTurnsThemOff) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  Scene& scene = *rt_->activeScene();
  auto cam = std::make_unique<SceneObject>("Camera");
  cam->setLocalPosition({0, 0, -6});
  Camera* c = cam->add<Camera>();
  c->clearColor = {0, 0, 0, 1};
  c->fogDensity = 0;
  scene.addRoot(std::move(cam));
  for (float x : {-1.5f, 1.5f}) {
    auto o = std::make_unique<SceneObject>("Spray");
    o->setLocalPosition({x, 0, 0});
    ParticleEmitter& e = emitterOn(*o);
    // Without speed and gravity the particles stay on their emitter, so the pixels to sample are
    // known in advance.
    e.speed = 0;
    e.gravity = 0;
    e.size = e.sizeEnd = 1;
    e.color = e.colorEnd = {1, 0.2f, 0.1f, 1};
    e.burst = 3;
    e.Play();
    scene.addRoot(std::move(o));
  }
  frames(1);
  Picture p = shot("particles.png");
  ASSERT_TRUE(p.ok());
  // 1.5 m at 6 m: 155 pixels off the centre.
  for (int x : {640 - 155, 640 + 155}) EXPECT_GT(p.at(x, 360).r, 200) << x << ": " << p.at(x, 360);
  EXPECT_LT(p.at(640, 360).r, 30) << "nothing between them";
  render::FrameStats s = window_->lastFrameStats();
  EXPECT_EQ(s.drawCalls, 2) << "the sky and one batch of both emitters";
  // The sky is one triangle, and each of the 2 x 3 particles is a quad of two, which makes 13.
  EXPECT_EQ(s.triangles, 1 + 2 * 3 * 2);
  window_->renderSettings().particles = 0;
  frames(1);
  EXPECT_LT(shot("particles_off.png").at(640 - 155, 360).r, 30);
}

}  // namespace
}  // namespace vorn::test
