#include "engine/render/scene_shaders.h"

namespace vorn::render::shaders {

// Every draw is instanced: locations 3-10 carry each instance's model matrix, normal matrix and
// colour (see MeshCache), so one call draws every copy of a mesh with the same texture.
// Every draw is instanced: locations 3-10 carry each instance's model matrix, normal matrix and
// colour (see MeshCache), so one call draws every copy of a mesh with the same texture. CHEAP (the
// slow machines' variant, never with shadows) lights and fogs each vertex in place of each pixel:
// the sun's light and the fog are worked out here for a pixel to blend in squared sRGB values
// (close to linear light) without decoding or encoding with pow().
const char* const kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
#ifdef CHEAP
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec4 uChunkRect;
out vec3 vLight;   // the light times the fog's share, encoded and squared
out vec3 vFogAdd;  // the fog's colour squared, times the fog's share
#else
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
#endif
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vUV = aUV;
  vColor = iColor;
  gl_Position = uViewProj * w;
#ifdef CHEAP
#ifdef BAKED
  vUV = (aPos.xz - uChunkRect.xy) / uChunkRect.zw;
#endif
  float diffuse = max(dot(normalize(iNormalMat * aNormal), -uLightDir), 0.0);
  float d = length(w.xyz - uCamPos);
  float f = 1.0;
  if (uFog.x == 1.0) f = exp(-uFog.y * d);
  else if (uFog.x == 2.0) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
  // Encoding a product is the product of the encodings, so without fog a pixel is exact.
  vLight = pow((uAmbient + uLightColor * diffuse) * f, vec3(2.0 / 2.2));
  vFogAdd = uFogColor * uFogColor * (1.0 - f);
#else
  vLocal = aPos;
  vWorld = w.xyz;
  vNormal = iNormalMat * aNormal;
#endif
}
)";

const char* const kMeshFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uCutout;
out vec4 fragColor;
#ifdef CHEAP
in vec3 vLight;
in vec3 vFogAdd;
void main() {
  // A baked chunk's picture (vUV over the chunk; its alpha is the baked shadow, not shown here)
  // or the material's; lit and fogged per vertex.
#ifdef BAKED
  vec4 albedo = vColor * vec4(texture(uTex, vUV).rgb, 1.0);
#else
  vec4 albedo = vColor * texture(uTex, vUV);
  if (albedo.a < uCutout) discard;
#endif
  vec3 c = sqrt(albedo.rgb * albedo.rgb * vLight + vFogAdd);
  // The soft shoulder of the full shading, in encoded values: up to 0.9 (0.8 in linear light)
  // unchanged, brighter ones approaching 1.
  vec3 over = max(c - 0.9036, 0.0);
  c = min(c, 0.9036) + 0.0964 * over / (over + 0.0964);
  fragColor = vec4(c, albedo.a);
}
#else
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
// A chunk of a baked ground (see ground_bake.cpp): uTex holds the chunk's blended surfaces in rgb
// and the sun's visibility past the static scenery in a, over uChunkRect (the chunk's x, z extent
// in the mesh: min x, min z, size x, size z); near the camera the grain of the surface with the
// most weight there (uSurfaces, the chunk's surface per texel; uDetail, a grain per surface,
// repeating every uTile metres) comes back.
uniform vec4 uChunkRect;
uniform sampler2DArray uDetail;
uniform sampler2D uSurfaces;
uniform float uDetailFar;     // metres; 0 for no detail
uniform float uStaticShadow;  // 1 to show the baked shadows
uniform float uTile;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // mode (0 none, 1 exp, 2 linear), density or start, end
void main() {
  vec4 base;
  float visible = 1.0;
  float d = length(vWorld - uCamPos);
#ifdef BAKED
  {
    vec2 c = (vLocal.xz - uChunkRect.xy) / uChunkRect.zw;
    vec4 baked = texture(uTex, c);
    base = vec4(baked.rgb, 1.0);
    visible = mix(1.0, baked.a, uStaticShadow);
    if (d < uDetailFar) {
      float surface = floor(texture(uSurfaces, c).r * 255.0 + 0.5);
      float grain = texture(uDetail, vec3(vLocal.xz / uTile, surface)).r * 2.0;
      base.rgb *= mix(grain, 1.0, smoothstep(uDetailFar * 0.5, uDetailFar, d));
    }
  }
#else
  base = texture(uTex, vUV);
#endif
  vec4 albedo = vColor * base;
#ifndef BAKED
  // (A ground is never cut out: without a discard the driver can skip what is hidden early.)
  if (albedo.a < uCutout) discard;
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWS
  if (diffuse > 0.0) {
    // The sun's depth map around the live casters, one tap with the hardware's compare and
    // filter (a soft 2x2 edge, its texels a few centimetres); it holds the static casters near
    // them too, so the darker of it and the baked shadow is the shadow. Outside its box only the
    // baked shadow counts.
    vec4 ls = uLightViewProj * vec4(vWorld, 1.0);
    vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
    if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
      float bias = 0.0004 + 0.001 * (1.0 - diffuse);
      visible = min(visible, texture(uShadowMap, vec3(p.xy, p.z - bias)));
    }
  }
#endif
  diffuse *= visible;
  // Lighting in linear light: colours and pictures are sRGB, so they are decoded first and the
  // result (fog included) is tone-mapped and encoded again.
  vec3 c = pow(albedo.rgb, vec3(2.2)) * (uAmbient + uLightColor * diffuse);
  float f = 1.0;
  if (uFog.x == 1.0) f = exp(-uFog.y * d);
  else if (uFog.x == 2.0) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
  c = mix(pow(uFogColor, vec3(2.2)), c, f);
  // A soft shoulder: values up to 0.8 pass unchanged, brighter ones approach 1 without clipping.
  vec3 over = max(c - 0.8, 0.0);
  c = min(c, 0.8) + 0.2 * over / (over + 0.2);
  fragColor = vec4(pow(c, vec3(1.0 / 2.2)), albedo.a);
}
#endif
)";

// Baking a ground chunk: the chunk's triangles laid flat over the whole target, each pixel the
// surfaces blended by the surface map, with the sun's visibility past the static casters
// (uStaticMap, their depth over the whole ground) in alpha; and into the second target the
// surface with the most weight (its index / 255).
const char* const kBakeVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform vec4 uChunkRect;
out vec3 vLocal;
out vec3 vWorld;
void main() {
  vLocal = aPos;
  vWorld = (iModel * vec4(aPos, 1.0)).xyz;
  gl_Position = vec4((aPos.xz - uChunkRect.xy) / uChunkRect.zw * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kBakeFs = R"(#version 330 core
in vec3 vLocal;
in vec3 vWorld;
uniform sampler2D uWeightsLow, uWeightsHigh;
uniform sampler2D uLayer0, uLayer1, uLayer2, uLayer3, uLayer4, uLayer5;
uniform vec4 uMapRect;  // the mesh's x, z extent: min x, min z, size x, size z
uniform vec2 uMapSize;  // the map's pixels
uniform float uTile;    // metres per repeat of a surface texture
uniform sampler2DShadow uStaticMap;
uniform mat4 uStaticViewProj;
uniform float uStaticOn;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragSurface;
void main() {
  vec2 g = clamp((vLocal.xz - uMapRect.xy) / uMapRect.zw, 0.0, 1.0);
  vec2 m = vec2((g.x * (uMapSize.x - 1.0) + 0.5) / uMapSize.x,
                1.0 - (g.y * (uMapSize.y - 1.0) + 0.5) / uMapSize.y);
  vec4 a = texture(uWeightsLow, m);
  vec2 b = texture(uWeightsHigh, m).rg;
  vec2 t = vLocal.xz / uTile;
  vec3 c = a.r * texture(uLayer0, t).rgb + a.g * texture(uLayer1, t).rgb +
           a.b * texture(uLayer2, t).rgb + a.a * texture(uLayer3, t).rgb +
           b.r * texture(uLayer4, t).rgb + b.g * texture(uLayer5, t).rgb;
  c /= max(a.r + a.g + a.b + a.a + b.r + b.g, 0.001);
  float w[6] = float[6](a.r, a.g, a.b, a.a, b.r, b.g);
  int top = 0;
  for (int i = 1; i < 6; ++i)
    if (w[i] > w[top]) top = i;
  fragSurface = vec4(float(top) / 255.0, 0.0, 0.0, 1.0);
  float lit = 1.0;
  if (uStaticOn > 0.5) {
    vec4 ls = uStaticViewProj * vec4(vWorld, 1.0);
    vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
    if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
      vec2 texel = 1.0 / vec2(textureSize(uStaticMap, 0));
      lit = 0.0;
      for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
          lit += texture(uStaticMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0008));
      lit /= 9.0;
    }
  }
  fragColor = vec4(c, lit);
}
)";
// A detail picture: the grain of surface uOnly (its picture's brightness over its own average),
// one repeat over the target; 0.5 is no change.
const char* const kDetailFs = R"(#version 330 core
uniform sampler2D uLayer0, uLayer1, uLayer2, uLayer3, uLayer4, uLayer5;
uniform vec2 uSize;
uniform int uOnly;
out vec4 fragColor;
float grain(sampler2D s, vec2 t) {
  const vec3 luma = vec3(0.299, 0.587, 0.114);
  return dot(texture(s, t).rgb, luma) / max(dot(textureLod(s, t, 16.0).rgb, luma), 0.02);
}
void main() {
  vec2 t = gl_FragCoord.xy / uSize;
  float g = uOnly == 0   ? grain(uLayer0, t)
            : uOnly == 1 ? grain(uLayer1, t)
            : uOnly == 2 ? grain(uLayer2, t)
            : uOnly == 3 ? grain(uLayer3, t)
            : uOnly == 4 ? grain(uLayer4, t)
                         : grain(uLayer5, t);
  fragColor = vec4(vec3(clamp(g * 0.5, 0.0, 1.0)), 1.0);
}
)";
const char* const kFullScreenVs = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sun's depth pass: the same instanced vertex layout, depth only.
const char* const kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPos, 1.0)); }
)";
const char* const kShadowFs = R"(#version 330 core
void main() {}
)";

// Particles: camera-facing squares built on the CPU, one draw per texture.
const char* const kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* const kParticleFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uRound;  // 1: an untextured particle, drawn as a soft disc
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUV);
  if (uRound > 0.5) c.a *= 1.0 - smoothstep(0.6, 1.0, length(vUV * 2.0 - 1.0));
  if (c.a < 0.01) discard;
  fragColor = c;
}
)";

// The sky lies at the far plane: drawn after the opaque world, depth-tested, it shades only the
// pixels nothing covers. Its colour runs from the horizon up to the zenith and down to the ground
// colour, by the view direction through each pixel; CHEAP (slow machines) works it out at the
// corners of a grid of 8 x 24 cells over the screen and blends between them.
const char* const kSkyVs = R"(#version 330 core
#ifdef CHEAP
const int kColumns = 8, kRows = 24;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec3 vSky;
vec3 skyColour(vec2 ndc) {
  vec4 w = uInvViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w);
  return dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                      : mix(uHorizon, uGround, min(1.0, -dir.y * 4.0));
}
void main() {
  // Two triangles a cell, six corners: (0,0) (1,0) (0,1), (1,0) (1,1) (0,1).
  int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
  int cx = (corner == 1 || corner == 3 || corner == 4) ? 1 : 0;
  int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  vec2 p = vec2(float(cell % kColumns + cx) / float(kColumns),
                float(cell / kColumns + cy) / float(kRows)) * 2.0 - 1.0;
  vSky = skyColour(p);
  gl_Position = vec4(p, 1.0, 1.0);
}
#else
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
#endif
)";

const char* const kSkyFs = R"(#version 330 core
out vec4 fragColor;
#ifdef CHEAP
in vec3 vSky;
void main() { fragColor = vec4(vSky, 1.0); }
#else
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
void main() {
  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                        : mix(uHorizon, uGround, min(1.0, -dir.y * 4.0));
  fragColor = vec4(c, 1.0);
}
#endif
)";

const char* const kMeshUniformNames[MU::count] = {
    "uViewProj", "uTex",       "uLightDir",     "uLightColor", "uAmbient",       "uCamPos",
    "uFogColor", "uFog",       "uCutout",       "uShadowMap",  "uLightViewProj", "uChunkRect",
    "uDetail",   "uDetailFar", "uStaticShadow", "uTile",       "uSurfaces"};
const char* const kBakeUniformNames[BU::count] = {
    "uChunkRect", "uWeightsLow", "uWeightsHigh", "uLayer0",         "uMapRect",
    "uMapSize",   "uTile",       "uStaticMap",   "uStaticViewProj", "uStaticOn"};
const char* const kSkyUniformNames[SU::count] = {"uInvViewProj", "uHorizon", "uZenith", "uGround"};

}  // namespace vorn::render::shaders
