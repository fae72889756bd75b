// Where objects are drawn between fixed steps: a body moved in steps carries its descendants with
// it, a camera below it takes only the translation, and everything else stays where it is.
#include "engine/render/draw_pose.h"

#include <gtest/gtest.h>

#include "engine/scene/components/camera.h"
#include "engine/scene/pose_interpolator.h"
#include "engine/scene/scene.h"

namespace vorn::render {
namespace {

// Moves one object in steps: from `from` to its own pose.
class OneMover : public SceneSystem, public PoseInterpolator {
 public:
  const SceneObject* moved = nullptr;
  Vec3 from;
  Quat fromRot;
  bool drawPose(const SceneObject& o, float t, Vec3& p, Quat& q) const override {
    if (&o != moved) return false;
    p = lerp(from, o.position(), t);
    q = slerp(fromRot, o.rotation(), t);
    return true;
  }
};

void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

SceneObject* child(SceneObject& parent, const char* name, Vec3 local, Quat rot = {}) {
  SceneObject* c = parent.addChild(std::make_unique<SceneObject>(name));
  c->setLocalPosition(local);
  c->setLocalRotation(rot);
  return c;
}

TEST(DrawPoses, DescendantsRideTheDrawnBodyAndACameraTakesOnlyItsTranslation) {
  Scene scene("Test", 0);
  SceneObject* body = scene.addRoot(std::make_unique<SceneObject>("Body"));
  body->setLocalPosition({10, 0, 0});
  SceneObject* mesh = child(*body, "Mesh", {0, 1, 2});
  SceneObject* rim = child(*mesh, "Rim", {1, 0, 0}, Quat::axisAngle(Vec3::right(), 30));
  SceneObject* cam = child(*body, "Camera", {0, 3, -8}, Quat::axisAngle(Vec3::right(), 14));
  cam->add<Camera>();
  SceneObject* tree = scene.addRoot(std::make_unique<SceneObject>("Tree"));
  tree->setLocalPosition({-4, 0, 6});
  auto mover = std::make_unique<OneMover>();
  mover->moved = body;
  mover->from = {0, 0, 0};
  mover->fromRot = Quat::axisAngle(Vec3::up(), 90);
  scene.addSystem(std::move(mover));

  // Half-way: at (5, 0, 0), turned 45 degrees about Y (+Z toward +X).
  DrawPoses poses(0.5f);
  DrawPose b = poses.of(*body);
  expectNear(b.position, {5, 0, 0}, "body");
  EXPECT_NEAR(angleBetween(b.rotation, Quat::axisAngle(Vec3::up(), 45)), 0, 0.05f);
  // The rim sits (1, 1, 2) from the body's origin; turned 45 degrees that is (2.121, 1, 0.707).
  DrawPose r = poses.of(*rim);
  expectNear(r.position, {7.1213f, 1, 0.7071f}, "rim");
  EXPECT_NEAR(angleBetween(r.rotation, b.rotation * rim->rotation()), 0, 0.05f);
  expectNear(poses.of(*mesh).position, Vec3{5, 0, 0} + b.rotation * Vec3{0, 1, 2}, "mesh");
  // The camera is carried along by the body's translation; its view keeps its own orientation.
  DrawPose c = poses.ofCamera(*cam);
  expectNear(c.position, {5, 3, -8}, "camera");
  EXPECT_EQ(c.rotation, cam->rotation());
  // Not moved in steps, not below anything that is: drawn where it is.
  DrawPose t = poses.of(*tree);
  EXPECT_EQ(t.position, tree->position());
  EXPECT_EQ(t.rotation, tree->rotation());
  // A frame on the step itself draws the step's poses.
  DrawPoses onStep(1.0f);
  expectNear(onStep.of(*rim).position, rim->position(), "rim on the step");
  expectNear(onStep.ofCamera(*cam).position, cam->position(), "camera on the step");
}

}  // namespace
}  // namespace vorn::render
