// What the window shows of bodies that move in fixed steps and of terrain given only as a physics
// shape: at 60 frames a second a body gliding at constant speed (or the world seen from a camera
// that follows it) moves the same distance in every picture, although the physics steps at 50 a
// second; a Renderer on a TerrainShape draws the shape's grid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

// Rides at a fixed world offset from `player` with a fixed world orientation, set in lateUpdate
// as the game's follow camera does, while being the player's child.
class WorldLockedFollow : public Component {
 public:
  SceneObject* player = nullptr;
  void start() override {
    offset_ = object().position() - player->position();
    look_ = object().rotation();
  }
  void lateUpdate() override {
    object().setPosition(player->position() + offset_);
    object().setRotation(look_);
  }

 private:
  Vec3 offset_;
  Quat look_;
};

class WindowMotionTest : public WindowTest {
 protected:
  static constexpr float kSpeed = 9;  // m/s: 9.35 pixels a frame, 11.2 a step, seen from 10 m

  Scene& scene() { return *rt_->activeScene(); }
  SceneObject& add(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
    auto o = std::make_unique<SceneObject>(name);
    o->setLocalPosition(position);
    return parent ? *parent->addChild(std::move(o)) : *scene().addRoot(std::move(o));
  }
  SceneObject& camera(Vec3 position, Quat rotation, SceneObject* parent = nullptr) {
    SceneObject& c = add("Camera", position, parent);
    c.setRotation(rotation);
    Camera* cam = c.add<Camera>();
    cam->clearColor = {0, 0, 0, 1};
    cam->fogDensity = 0;
    return c;
  }
  SceneObject& drawn(const std::string& name, Vec3 position, Vec3 size, Color color) {
    SceneObject& o = add(name, position);
    Renderer* r = o.add<Renderer>();
    r->mesh = scene().assets().addMesh(Mesh{name, "box", size, {}});
    r->color = color;
    return o;
  }
  // A lit white box gliding along +X without gravity or drag, in the world from its first step.
  SceneObject& glider(float spin) {
    SceneObject& o = drawn("Glider", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    RigidBody* b = o.add<RigidBody>();
    b->useGravity = false;
    b->drag = 0;
    b->angularDrag = 0;
    o.add<BoxShape>();
    for (auto& c : o.components()) c->awake();
    frames(2);
    b->setVelocity({kSpeed, 0, 0});
    b->setAngularVelocity({0, spin, 0});
    return o;
  }

  // The leftmost pixel of row `y` that passes `match`, or -1.
  static int leftEdge(const Picture& p, int y, const std::function<bool(Rgb)>& match) {
    for (int x = 0; x < p.width(); ++x)
      if (match(p.at(x, y))) return x;
    return -1;
  }
  // Screenshots of consecutive frames: how far the edge moved in each.
  std::vector<int> edgeMoves(const std::string& name, int y,
                             const std::function<bool(Rgb)>& match) {
    std::vector<int> edges, moves;
    for (int i = 0; i < 8; ++i) {
      frames(1);
      Picture p = shot(name + "_" + std::to_string(i) + ".png");
      edges.push_back(p.ok() ? leftEdge(p, y, match) : -1);
      EXPECT_GE(edges.back(), 0) << "frame " << i << ": nothing to track";
      if (i > 0) moves.push_back(edges[i] - edges[i - 1]);
    }
    return moves;
  }
};

TEST_F(WindowMotionTest, ABodyAtConstantSpeedMovesEvenlyFromFrameToFrame) {
  VORN_OPEN_WINDOW("scenes/fixtures/physics_empty.json");
  camera({0, 0, -10}, Quat{});
  glider(0);
  const float perFrame = kSpeed / 60 * 62.35f;  // pixels per metre at 10 m, 60 degrees, 720 rows
  for (int move : edgeMoves("glider", 360, [](Rgb c) { return c.r > 60; })) {
    EXPECT_NEAR(move, perFrame, 1.5f) << "judder: the step poses move 0 or 11 pixels a frame";
  }
}

TEST_F(WindowMotionTest, AFollowCameraKeepsItsBodyStillAndTheWorldMovingEvenly) {
  VORN_OPEN_WINDOW("scenes/fixtures/physics_empty.json");
  drawn("Post", {3, 0, 0}, {0.5f, 4, 0.5f}, {1, 0.1f, 0.1f, 1});
  SceneObject& body = glider(3);  // turning, too: the camera must not swing with it
  SceneObject& cam = camera({0, 0, -10}, Quat{}, &body);
  cam.add<WorldLockedFollow>()->player = &body;
  const float perFrame = kSpeed / 60 * 62.35f;
  // The post, above the glider's top, passes by evenly.
  auto red = [](Rgb c) { return c.r > 100 && c.g < 80; };
  for (int move : edgeMoves("follow", 260, red)) EXPECT_NEAR(move, -perFrame, 1.5f);
  // The glider stays in the middle of the picture (its turning moves its edges a little).
  Picture p = shot("follow_glider.png");
  int left = leftEdge(p, 360, [](Rgb c) { return c.r > 60 && c.g > 60; });
  EXPECT_NEAR(left, 640 - 31, 14);
}

TEST_F(WindowMotionTest, ATerrainShapeIsDrawnByARendererWithoutHeights) {
  VORN_OPEN_WINDOW("scenes/fixtures/physics_empty.json");
  // Looking straight down from 20 m: 31.2 pixels a metre, +X to the right, +Z up the picture.
  camera({0, 20, 0}, Quat::axisAngle(Vec3::right(), 90));
  auto terrain = [&](const std::string& name, Vec3 position, Color color, Mesh* mesh, Vec3 center) {
    SceneObject& o = add(name, position);
    Renderer* r = o.add<Renderer>();
    r->mesh = mesh;
    r->color = color;
    TerrainShape* t = o.add<TerrainShape>();
    t->columns = t->rows = 9;
    t->spacing = 1;
    t->heights.assign(81, 0);
    t->center = center;
  };
  // No mesh: x -10..-2, z -1..7 with the shape's centre. A "terrain" mesh without heights (its
  // own 1 m size unused): x 2..10, z -4..4.
  terrain("Bare", {-6, 0, 0}, {0.1f, 0.9f, 0.1f, 1}, nullptr, {0, 0, 3});
  terrain("Named", {6, 0, 0}, {0.1f, 0.1f, 0.9f, 1},
          scene().assets().addMesh(Mesh{"Ground", "terrain", {1, 1, 1}, {}}), {});
  frames(1);
  Picture p = shot("terrain.png");
  ASSERT_TRUE(p.ok());
  auto green = [](Rgb c) { return c.g > 120 && c.r < 80 && c.b < 80; };
  auto blue = [](Rgb c) { return c.b > 120 && c.r < 80 && c.g < 80; };
  EXPECT_TRUE(green(p.at(450, 200))) << p.at(450, 200);
  EXPECT_FALSE(green(p.at(450, 450))) << "the shape's centre shifts it toward +Z";
  EXPECT_TRUE(blue(p.at(900, 300))) << p.at(900, 300);
  EXPECT_TRUE(blue(p.at(760, 440))) << p.at(760, 440);
}

}  // namespace
}  // namespace vorn::test
