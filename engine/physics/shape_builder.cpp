// Turns the shape components of a body into Bullet shapes: one shape used as it is, or a compound
// when there are several or a dynamic body's only shape sits off its centre of mass.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/shapes.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn::physics_detail {
namespace {

struct Piece {
  // Not owned here: add() hands the shape itself to out_.shapes.
  btCollisionShape* shape;
  btTransform local;  // in the body object's frame
};

float maxAbs(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

// Collects the usable shapes of a body with gather(), then finish() picks the root shape. What
// Bullet keeps pointers to (child shapes, triangle arrays, vertices, indices, heights) is stored
// in the ShapeSet, which must therefore live as long as the shapes are used. A shape that fails a
// check is left out and the others are kept.
class Builder {
 public:
  Builder(RigidBody& body, BodyKind kind, ShapeSet& out) : body_(body), kind_(kind), out_(out) {
    // The conjugate inverts a unit rotation, so these two take world poses into the body's frame.
    // Scale is not part of that frame; it goes into each shape's dimensions.
    rootPos_ = body.object().position();
    rootInv_ = body.object().rotation().conjugate();
  }

  // A disabled shape is skipped, but the children of its object are still visited. A child with
  // its own body ends the descent for its whole subtree.
  void gather(SceneObject& o) {
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<Shape*>(c.get()); s && s->enabled()) add(*s);
    // A child with a body of its own brings its own shapes.
    for (auto& child : o.children())
      if (!child->getComponent<RigidBody>()) gather(*child);
  }

  bool finish() {
    if (pieces_.empty()) {
      Log::warning("RigidBody on " + body_.object().path() +
                   " has no usable shape (on its object or on children without a body of their "
                   "own): it takes no part in physics");
      return false;
    }
    // A static or kinematic body can carry the shape's place in offset. A dynamic one cannot,
    // since Bullet takes the body's origin as its centre of mass: a lone box with center (0, 1, 0)
    // becomes a compound with one child.
    if (pieces_.size() == 1 &&
        (kind_ != BodyKind::Dynamic || pieces_[0].local == btTransform::getIdentity())) {
      out_.root = pieces_[0].shape;
      out_.offset = pieces_[0].local;
      return true;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces_.size()));
    for (auto& p : pieces_) compound->addChildShape(p.local, p.shape);
    out_.root = compound.get();
    out_.offset.setIdentity();
    out_.shapes.push_back(std::move(compound));
    return true;
  }

 private:
  void warn(const Shape& s, const std::string& what) {
    Log::warning(std::string(s.shapeName()) + " on " + s.object().path() + ": " + what +
                 "; the shape is left out");
  }

  void add(Shape& s) {
    const SceneObject& o = s.object();
    Vec3 sc = o.worldScale();
    btTransform local =
        toBt(rootInv_ * (o.position() - rootPos_), (rootInv_ * o.rotation()).normalized());
    // Multiplying on the right applies center in the shape object's own axes: center (1, 0, 0) at
    // scale 2 lies 2 m along that object's x axis, however it is turned.
    local =
        local * btTransform(btQuaternion::getIdentity(),
                            toBt(Vec3{s.center.x * sc.x, s.center.y * sc.y, s.center.z * sc.z}));
    std::unique_ptr<btCollisionShape> made;
    float lift = 0;
    if (auto* box = dynamic_cast<BoxShape*>(&s)) {
      // Bullet takes half extents: a size of 4 at scale -0.5 gives 1.
      btVector3 half(std::fabs(box->size.x * sc.x) * 0.5f, std::fabs(box->size.y * sc.y) * 0.5f,
                     std::fabs(box->size.z * sc.z) * 0.5f);
      // The negated test also rejects NaN, for which every comparison is false.
      if (!(half.x() > 0 && half.y() > 0 && half.z() > 0)) return warn(s, "its size is empty");
      made = std::make_unique<btBoxShape>(half);
    } else if (auto* sphere = dynamic_cast<SphereShape*>(&s)) {
      // A sphere cannot be stretched, so the largest axis scale counts: radius 1 at scale (1, -3,
      // 2) gives 3.
      float r = sphere->radius * std::max(maxAbs(sc.x, sc.y), std::fabs(sc.z));
      if (!(r > 0)) return warn(s, "its radius is not above 0");
      made = std::make_unique<btSphereShape>(r);
    } else if (auto* cap = dynamic_cast<CapsuleShape*>(&s)) {
      float r = cap->radius * maxAbs(sc.x, sc.z);
      float h = cap->height * std::fabs(sc.y);
      if (!(r > 0)) return warn(s, "its radius is not above 0");
      // Bullet wants the cylinder's length without the caps: height 2 and radius 0.5 give 1. A
      // height below the diameter gives 0, which leaves a sphere.
      made = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
    } else if (auto* mesh = dynamic_cast<MeshShape*>(&s)) {
      made = meshShape(*mesh, sc);
    } else if (auto* terrain = dynamic_cast<TerrainShape*>(&s)) {
      made = terrainShape(*terrain, sc, lift);
    }
    if (!made) return;
    // lift is 0 except for terrain: heights from -2 to 10 give 4.
    local = local * btTransform(btQuaternion::getIdentity(), btVector3(0, lift, 0));
    pieces_.push_back({made.get(), local});
    out_.shapes.push_back(std::move(made));
  }

  std::unique_ptr<btCollisionShape> meshShape(MeshShape& m, Vec3 sc) {
    if (kind_ == BodyKind::Dynamic) {
      warn(m, "a triangle mesh cannot move freely (use it on a static or kinematic body)");
      return nullptr;
    }
    if (m.vertices.empty() || m.indices.empty() || m.indices.size() % 3 != 0) {
      warn(m, "it needs vertices and three indices per triangle");
      return nullptr;
    }
    // One bad index drops the whole mesh, as it would make Bullet read outside the vertex array.
    for (size_t i = 0; i < m.indices.size(); ++i)
      if (m.indices[i] < 0 || static_cast<size_t>(m.indices[i]) >= m.vertices.size()) {
        warn(m, "index " + std::to_string(i) + " (" + std::to_string(m.indices[i]) +
                    ") is out of range for " + std::to_string(m.vertices.size()) + " vertices");
        return nullptr;
      }
    // The scaled copy lives in the ShapeSet because Bullet's triangle array reads it in place;
    // resizing it later would leave the shape with a dead pointer.
    std::vector<float>& v = out_.floats.emplace_back();
    v.reserve(m.vertices.size() * 3);
    for (Vec3 p : m.vertices) {
      v.push_back(p.x * sc.x);
      v.push_back(p.y * sc.y);
      v.push_back(p.z * sc.z);
    }
    std::vector<int>& idx = out_.ints.emplace_back(m.indices);
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(idx.size() / 3), idx.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(m.vertices.size()), v.data(), static_cast<int>(3 * sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    out_.meshes.push_back(std::move(array));
    return shape;
  }

  std::unique_ptr<btCollisionShape> terrainShape(TerrainShape& t, Vec3 sc, float& lift) {
    if (kind_ == BodyKind::Dynamic) {
      warn(t, "terrain cannot move freely (use it on a static body)");
      return nullptr;
    }
    // The image loads first, so that valid() judges the terrain as it is after loading.
    if (!t.image.empty() && !t.loadImage()) return nullptr;
    if (!t.valid()) {
      warn(t, "it needs columns and rows of 2 or more and columns*rows heights (" +
                  std::to_string(t.columns) + "x" + std::to_string(t.rows) + ", " +
                  std::to_string(t.heights.size()) + " heights)");
      return nullptr;
    }
    if (!(t.spacing > 0)) {
      warn(t, "its spacing is not above 0");
      return nullptr;
    }
    // Bullet reads the heights in place for the shape's whole life.
    std::vector<float>& h = out_.floats.emplace_back(t.heights);
    float scale = t.heightScale * sc.y;
    for (float& x : h) x *= scale;
    // Taken after scaling, because a negative scale swaps the lowest and the highest point.
    auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    float minH = *lo, maxH = *hi;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(t.columns, t.rows, h.data(), minH,
                                                             maxH, 1, false);
    // The vertical scale is already in the heights, so y stays 1; x and z set the distance between
    // samples.
    shape->setLocalScaling(btVector3(t.spacing * std::fabs(sc.x), 1, t.spacing * std::fabs(sc.z)));
    // Bullet centres the field on its bounding box: lift it so that height 0 is at the origin.
    lift = (minH + maxH) * 0.5f;
    return shape;
  }

  RigidBody& body_;
  BodyKind kind_;
  ShapeSet& out_;
  Vec3 rootPos_;
  Quat rootInv_;
  std::vector<Piece> pieces_;
};

}  // namespace

// On false, out.root has not been set and must not be used.
bool buildBodyShapes(RigidBody& body, BodyKind kind, ShapeSet& out) {
  Builder b(body, kind, out);
  b.gather(body.object());
  return b.finish();
}

}  // namespace vorn::physics_detail
