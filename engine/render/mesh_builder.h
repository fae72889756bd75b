// Triangle meshes generated from the scene's Mesh assets (no model files): the vertex and index
// data the renderer uploads once per Mesh.
//
// Shapes, all centred on the object's origin, `size` in metres:
//   box       size = full extents.
//   plane     XZ plane of size.x by size.z facing +Y; params[0] = texture repeats (default 1).
//   quad      XY plane of size.x by size.y facing -Z, drawn from both sides.
//   cylinder  axis Y, height size.y, diameters size.x and size.z; params[0] = segments (20).
//             Sub-meshes: 0 side, 1 caps.
//   wheel     axis X (the axle), width size.x, diameters size.y and size.z; params[0] =
//             segments (20). Sub-meshes: 0 tread, 1 the two side faces (where a rim texture goes,
//             mapped as a disc onto the whole texture).
//   sphere    diameters size; params[0] = segments around (16), half as many rings.
//   terrain   params = [columns, rows, heights...]: a grid of columns x rows heights, row-major,
//             row 0 at -Z and column 0 at -X, spanning size.x by size.z; each height is metres
//             times size.y (local y = height * size.y, not re-centred). Drawn at the grid's
//             own resolution (grids finer than kMaxTerrainCells cells a side are resampled),
//             its triangles in patches, each at kTerrainLods levels of detail, gathered in
//             chunks (MeshData::chunks); the vertices are the grid's, row-major, then the
//             patches' skirts. Sub-mesh 0 is the whole grid at full detail. Texture repeats every
//             textureSpan metres (10), or spans the grid once when it is 0. A Renderer whose
//             terrain mesh has no params draws its object's TerrainShape instead (see
//             TerrainMeshes).
//   model     a node of a glTF model file (Mesh::geometry, see model_file.h); size and params
//             unused. Sub-meshes: the node's primitives in file order.
//   road      params = centre-line points as x, y, z triples (local metres); width size.x; the
//             strip is lifted 2 cm above the points so that it draws over terrain. With fewer than
//             two points: a straight strip of length size.z along Z. Texture v runs along the road,
//             one repeat per width.
// Faces wind clockwise seen from the front in window space (the renderer sets glFrontFace(GL_CW)).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/assets.h"

namespace vorn::render {

inline constexpr int kMaxTerrainCells = 1024;
// A terrain is cut into patches of at most this many cells a side (as equal as whole cells
// allow), each culled on its own and drawn at the level of detail its distance calls for.
inline constexpr int kTerrainPatchCells = 16;
// Level l of a patch keeps every 2^l-th line of samples (and its last one).
inline constexpr int kTerrainLods = 5;
// A chunk (one baked picture of a blended ground) holds up to this many patches a side.
inline constexpr int kTerrainChunkPatches = 4;

struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// A square of a terrain: lods[l] its triangles at level l (at each level the patches lie in
// chunk order, so that neighbours drawn at one level are one range), each with a skirt hanging
// below its edges shared with other patches, deep enough to close the gap to a neighbour drawn at
// any level.
struct MeshPatch {
  SubMesh lods[kTerrainLods];
  Vec3 boundsMin, boundsMax;
};

// A part of a mesh with its own bounds (and, for a blended ground, its own baked picture): the
// chunks of a terrain, each up to kTerrainChunkPatches patches a side.
struct MeshChunk {
  std::vector<MeshPatch> patches;
  Vec3 boundsMin, boundsMax;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> submeshes;
  std::vector<MeshChunk> chunks;  // terrain only
  Vec3 boundsMin, boundsMax;
  bool doubleSided = false;

  size_t triangleCount() const { return indices.size() / 3; }
};

// An unknown shape or malformed params give a unit box and one warning line.
MeshData buildMesh(const Mesh& mesh);

// The "terrain" Mesh of a heightfield laid out as the physics TerrainShape lays one out
// (columns x rows samples `spacing` metres apart, centred in X and Z, row 0 at -Z, heights times
// heightScale), so that the ground drawn is the ground driven on.
Mesh terrainMesh(std::string name, int columns, int rows, float spacing, float heightScale,
                 const std::vector<float>& heights, float textureSpan = 10);

}  // namespace vorn::render
