// Vehicle and prop models from glTF 2.0 files (.gltf with its buffers, or .glb), read with
// tinygltf. A model is a set of named nodes; a scene's mesh asset names one node ("part") and
// draws that node's mesh, one sub-mesh per glTF primitive in file order (so primitive i takes
// the renderer's material slot i). Geometry comes out in the game's axes (+X right: glTF's +X is
// the model's left, so X is mirrored and the triangle winding turned to match).
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

struct ModelPrimitive {
  std::string material;  // the glTF material's name (empty when it has none)
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;          // TEXCOORD_0; empty when the primitive has none
  std::vector<uint32_t> indices;  // triangles
};

struct ModelNode {
  std::string name;
  Vec3 translation;                        // in its parent's frame
  std::vector<ModelPrimitive> primitives;  // empty for a node without a mesh
};

struct Model {
  std::vector<ModelNode> nodes;
  const ModelNode* node(const std::string& name) const;
};

// A file that is missing, is not glTF 2.0, or holds geometry the game cannot draw (no positions,
// indices out of range, a primitive that is not triangles): one message naming the file.
class ModelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `shown` is how the message names the file (the path below the asset directory).
Model loadModel(const std::filesystem::path& file, const std::string& shown);

}  // namespace vorn
