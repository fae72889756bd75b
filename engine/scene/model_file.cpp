/*
 * Turns a glTF file into a flat Model with its vertex data ready to draw. loadModel() has tinygltf
 * parse the file, then walks the nodes and passes each triangle list to primitive(), which pulls
 * attributes through floats() and triangle corners through indices(). A failed check throws
 * through fail(), so the caller gets a complete Model or an exception, not a partial result. The X
 * mirroring is spread over three places that must agree: vertex positions and normals, triangle
 * winding, and node translations.
 */
#include "engine/scene/model_file.h"

#include <tiny_gltf.h>

#include <cstring>

namespace vorn {
namespace {

[[noreturn]] void fail(const std::string& shown, const std::string& what) {
  throw ModelFileError(shown + ": " + what);
}

// Reads accessor `index` as `n` floats per element.
std::vector<float> floats(const tinygltf::Model& m, int index, int n, const std::string& shown,
                          const char* what) {
  // An attribute the primitive lacks arrives here as -1, so a primitive without POSITION ends at
  // this check.
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
    fail(shown, std::string("no ") + what + " accessor");
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  int want = n == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != want || a.sparse.isSparse)
    fail(shown, std::string(what) + " must be plain float VEC" + std::to_string(n));
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    fail(shown, std::string(what) + " has no buffer view");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
    fail(shown, std::string(what) + " names a missing buffer");
  const auto& data = m.buffers[static_cast<size_t>(v.buffer)].data;
  size_t elem = sizeof(float) * static_cast<size_t>(n);
  // A stride of 0 means tightly packed; otherwise elements lie that many bytes apart, with other
  // data possibly between them.
  size_t stride = v.byteStride ? v.byteStride : elem;
  size_t start = v.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: three VEC3 at stride 32 end 32 *
  // 2 + 12 = 76 bytes past start. That end must fit both the buffer and the view. An empty
  // accessor skips the test, since count - 1 would wrap round.
  if (a.count > 0 && (start + stride * (a.count - 1) + elem > data.size() ||
                      start + stride * (a.count - 1) + elem > v.byteOffset + v.byteLength))
    fail(shown, std::string(what) + " runs past the end of its buffer");
  std::vector<float> out(a.count * static_cast<size_t>(n));
  for (size_t i = 0; i < a.count; ++i)
    std::memcpy(&out[i * static_cast<size_t>(n)], &data[start + i * stride], elem);
  return out;
}

// Widens 8, 16 or 32-bit indices to 32 bits and checks each against the vertex count. Whether they
// form whole triangles is left to primitive().
std::vector<uint32_t> indices(const tinygltf::Model& m, int index, size_t vertices,
                              const std::string& shown) {
  std::vector<uint32_t> out;
  if (index < 0) {  // unindexed: every three vertices a triangle
    for (size_t i = 0; i < vertices; ++i) out.push_back(static_cast<uint32_t>(i));
    return out;
  }
  if (static_cast<size_t>(index) >= m.accessors.size()) fail(shown, "no index accessor");
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
      static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    fail(shown, "indices must be scalars in a buffer view");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
    fail(shown, "indices name a missing buffer");
  const auto& data = m.buffers[static_cast<size_t>(v.buffer)].data;
  size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                            : 0;
  if (size == 0) fail(shown, "indices must be unsigned integers");
  size_t stride = v.byteStride ? v.byteStride : size;
  size_t start = v.byteOffset + a.byteOffset;
  if (a.count > 0 && (start + stride * (a.count - 1) + size > data.size() ||
                      start + stride * (a.count - 1) + size > v.byteOffset + v.byteLength))
    fail(shown, "indices run past the end of their buffer");
  for (size_t i = 0; i < a.count; ++i) {
    uint32_t k = 0;
    const unsigned char* p = &data[start + i * stride];
    if (size == 4)
      std::memcpy(&k, p, 4);
    else if (size == 2) {
      uint16_t s = 0;
      std::memcpy(&s, p, 2);
      k = s;
    } else {
      k = *p;
    }
    // Past this check an index can be used on the vertex arrays without another test.
    if (k >= vertices) fail(shown, "an index points past the last vertex");
    out.push_back(k);
  }
  return out;
}

ModelPrimitive primitive(const tinygltf::Model& m, const tinygltf::Primitive& p,
                         const std::string& shown) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) fail(shown, "only triangle primitives can be drawn");
  auto attr = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  ModelPrimitive out;
  if (p.material >= 0 && static_cast<size_t>(p.material) < m.materials.size())
    out.material = m.materials[static_cast<size_t>(p.material)].name;
  std::vector<float> pos = floats(m, attr("POSITION"), 3, shown, "POSITION");
  size_t n = pos.size() / 3;
  std::vector<float> nrm;
  // Asked for only when present, because floats() treats a missing accessor as an error; normals
  // and UVs are optional, positions are not.
  if (attr("NORMAL") >= 0) nrm = floats(m, attr("NORMAL"), 3, shown, "NORMAL");
  // The loop below reads every array by the same vertex number, so an attribute that is present
  // must cover all the vertices.
  if (!nrm.empty() && nrm.size() != pos.size()) fail(shown, "NORMAL and POSITION counts differ");
  std::vector<float> uv;
  if (attr("TEXCOORD_0") >= 0) uv = floats(m, attr("TEXCOORD_0"), 2, shown, "TEXCOORD_0");
  if (!uv.empty() && uv.size() != n * 2) fail(shown, "TEXCOORD_0 and POSITION counts differ");
  for (size_t i = 0; i < n; ++i) {
    out.positions.push_back({-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
    if (!nrm.empty()) out.normals.push_back({-nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
    // glTF's v runs down the image; ours up.
    if (!uv.empty()) out.uvs.push_back({uv[i * 2], 1 - uv[i * 2 + 1]});
  }
  // Unindexed geometry gets 0 to n - 1 here, so the multiple-of-three test covers both kinds. The
  // swap further down then turns a triangle 0, 1, 2 into 0, 2, 1.
  out.indices = indices(m, p.indices, n, shown);
  if (out.indices.size() % 3) fail(shown, "a triangle list needs a multiple of three indices");
  // Mirroring X turns every triangle over: swap two corners to keep the front.
  for (size_t i = 0; i + 2 < out.indices.size(); i += 3)
    std::swap(out.indices[i + 1], out.indices[i + 2]);
  return out;
}

// Models carry their look in the scene's materials: images a file names or embeds are skipped,
// never decoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // Reporting success keeps tinygltf from rejecting the whole model over an image.
  return true;
}

}  // namespace

// With duplicate names the first in file order wins. The pointer aims into `nodes`, so it lasts
// only while this Model lives and its list is left unchanged.
const ModelNode* Model::node(const std::string& name) const {
  for (const ModelNode& n : nodes)
    if (n.name == name) return &n;
  return nullptr;
}

Model loadModel(const std::filesystem::path& file, const std::string& shown) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail(shown, "the model file is missing");
  tinygltf::TinyGLTF reader;
  reader.SetImageLoader(skipImage, nullptr);
  tinygltf::Model m;
  std::string err, warn;
  bool binary = file.extension() == ".glb";
  bool ok = binary ? reader.LoadBinaryFromFile(&m, &err, &warn, file.string())
                   : reader.LoadASCIIFromFile(&m, &err, &warn, file.string());
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    fail(shown,
         "not a readable glTF 2.0 model (" + (err.empty() ? std::string("no detail") : err) + ")");
  }
  Model out;
  for (const tinygltf::Node& n : m.nodes) {
    ModelNode node;
    node.name = n.name;
    // The vector is empty when the file gives no translation, and the node then keeps its default.
    // X is negated just as for the vertices, so parts stay in place relative to each other.
    if (n.translation.size() == 3)
      node.translation = {-static_cast<float>(n.translation[0]),
                          static_cast<float>(n.translation[1]),
                          static_cast<float>(n.translation[2])};
    // A node without a mesh is still kept, with no primitives; a mesh shared by several nodes is
    // converted again for each.
    if (n.mesh >= 0) {
      if (static_cast<size_t>(n.mesh) >= m.meshes.size())
        fail(shown, "a node names a missing mesh");
      for (const tinygltf::Primitive& p : m.meshes[static_cast<size_t>(n.mesh)].primitives)
        node.primitives.push_back(primitive(m, p, shown));
    }
    out.nodes.push_back(std::move(node));
  }
  return out;
}

}  // namespace vorn
