/*
 * Appends a model node's primitives to a MeshData as one sub-mesh each.
 */
#include "engine/render/model_mesh.h"

namespace vorn::render {

void appendModel(MeshData& d, const ModelNode& node) {
  for (const ModelPrimitive& p : node.primitives) {
    const uint32_t base = static_cast<uint32_t>(d.vertices.size());
    for (size_t i = 0; i < p.positions.size(); ++i) {
      Vec3 pos = p.positions[i];
      // A primitive may have fewer normals or uvs than positions; the rest get up and (0, 0).
      Vec3 n = i < p.normals.size() ? p.normals[i] : Vec3{0, 1, 0};
      Vec2 uv = i < p.uvs.size() ? p.uvs[i] : Vec2{0, 0};
      d.vertices.push_back({pos.x, pos.y, pos.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    SubMesh s{static_cast<uint32_t>(d.indices.size()), static_cast<uint32_t>(p.indices.size())};
    // Indices are local to their primitive: after 24 earlier vertices, 0 becomes 24.
    for (uint32_t k : p.indices) d.indices.push_back(base + k);
    d.submeshes.push_back(s);
  }
}

}  // namespace vorn::render
