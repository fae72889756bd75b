// The scene renderer's GLSL sources and the uniform names its programs look up. The mesh
// shaders are built in variants: SHADOWS, BAKED and CHEAP are defined for the programs that need
// them, so a software driver never runs the code a draw does not use; BAKED draws a chunk of a
// baked ground, CHEAP lights each vertex instead of each pixel (slow machines, no shadows).
#pragma once

namespace vorn::render::shaders {

extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kBakeVs;
extern const char* const kBakeFs;
extern const char* const kDetailFs;
extern const char* const kFullScreenVs;

// Indexes into the mesh programs' uniform locations, in kMeshUniformNames' order.
struct MU {
  enum {
    viewProj,
    tex,
    lightDir,
    lightColor,
    ambient,
    camPos,
    fogColor,
    fog,
    cutout,
    shadowMap,
    lightViewProj,
    chunkRect,
    detail,
    detailFar,
    staticShadow,
    tile,
    surfaces,
    count
  };
};
extern const char* const kMeshUniformNames[MU::count];

// The ground bake's uniforms, in kBakeUniformNames' order (uLayer1-5 follow uLayer0's unit).
struct BU {
  enum {
    chunkRect,
    weightsLow,
    weightsHigh,
    layer0,
    mapRect,
    mapSize,
    tile,
    staticMap,
    staticViewProj,
    staticOn,
    count
  };
};
extern const char* const kBakeUniformNames[BU::count];

struct SU {
  enum { invViewProj, horizon, zenith, ground, count };
};
// The cheap sky's grid (kSkyVs): vertices drawn, two triangles a cell.
constexpr int kSkyCheapVertices = 8 * 24 * 6;
extern const char* const kSkyUniformNames[SU::count];

}  // namespace vorn::render::shaders
