#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/render/model_mesh.h"

namespace vorn::render {
namespace {

class Builder {
 public:
  explicit Builder(MeshData& d) : d_(d) {}

  uint32_t vertex(Vec3 p, Vec3 n, float u, float v) {
    d_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<uint32_t>(d_.vertices.size() - 1);
  }
  // Adds a triangle facing `outward`: the winding is chosen from the geometry, so generators
  // never have to get it right by hand.
  void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 pa = pos(a), pb = pos(b), pc = pos(c);
    if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    d_.indices.insert(d_.indices.end(), {a, b, c});
  }
  // Outward taken from the vertices' own normals (smooth surfaces).
  void triangle(uint32_t a, uint32_t b, uint32_t c) { triangle(a, b, c, nrm(a) + nrm(b) + nrm(c)); }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  void beginSubMesh() { d_.submeshes.push_back({static_cast<uint32_t>(d_.indices.size()), 0}); }
  void endSubMesh() {
    SubMesh& s = d_.submeshes.back();
    s.indexCount = static_cast<uint32_t>(d_.indices.size()) - s.firstIndex;
  }
  size_t indexCount() const { return d_.indices.size(); }
  void addChunk(const MeshChunk& c) { d_.chunks.push_back(c); }
  Vec3 pos(uint32_t i) const {
    const Vertex& v = d_.vertices[i];
    return {v.px, v.py, v.pz};
  }

 private:
  Vec3 nrm(uint32_t i) const {
    const Vertex& v = d_.vertices[i];
    return {v.nx, v.ny, v.nz};
  }
  MeshData& d_;
};

int segmentsFrom(const Mesh& m, int fallback, int lo, int hi) {
  if (m.params.empty()) return fallback;
  float f = m.params[0];
  int n = std::isfinite(f) ? static_cast<int>(f) : fallback;
  if (n < lo || n > hi) {
    Log::warning("mesh \"" + m.name + "\": " + std::to_string(n) + " segments is outside " +
                 std::to_string(lo) + "-" + std::to_string(hi) + "; using " +
                 std::to_string(std::clamp(n, lo, hi)));
    n = std::clamp(n, lo, hi);
  }
  return n;
}

void box(Builder& b, Vec3 size) {
  Vec3 h = size * 0.5f;
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  b.beginSubMesh();
  for (const Face& f : faces) {
    auto scaled = [&](Vec3 a) { return Vec3{a.x * h.x, a.y * h.y, a.z * h.z}; };
    Vec3 c = scaled(f.n), u = scaled(f.u), v = scaled(f.v);
    uint32_t i0 = b.vertex(c - u - v, f.n, 0, 0), i1 = b.vertex(c + u - v, f.n, 1, 0);
    uint32_t i2 = b.vertex(c + u + v, f.n, 1, 1), i3 = b.vertex(c - u + v, f.n, 0, 1);
    b.quad(i0, i1, i2, i3, f.n);
  }
  b.endSubMesh();
}

// A flat rectangle spanned by two half-axes around the origin.
void rectangle(Builder& b, Vec3 halfU, Vec3 halfV, Vec3 n, float repeat) {
  b.beginSubMesh();
  uint32_t i0 = b.vertex(-1.0f * halfU - halfV, n, 0, 0);
  uint32_t i1 = b.vertex(halfU - halfV, n, repeat, 0);
  uint32_t i2 = b.vertex(halfU + halfV, n, repeat, repeat);
  uint32_t i3 = b.vertex(halfV - halfU, n, 0, repeat);
  b.quad(i0, i1, i2, i3, n);
  b.endSubMesh();
}

// A capped cylinder in a frame of (radial a, axial h, radial b) mapped to the mesh axes.
void cylinder(Builder& b, float ra, float rb, float height, int segments,
              const std::function<Vec3(float, float, float)>& map) {
  float hh = height * 0.5f;
  b.beginSubMesh();
  std::vector<uint32_t> low, high;
  for (int i = 0; i <= segments; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(t), s = std::sin(t);
    Vec3 n = normalize(map(c / ra, 0, s / rb));
    float u = static_cast<float>(i) / static_cast<float>(segments);
    low.push_back(b.vertex(map(c * ra, -hh, s * rb), n, u, 0));
    high.push_back(b.vertex(map(c * ra, hh, s * rb), n, u, 1));
  }
  for (int i = 0; i < segments; ++i) b.quad(low[i], low[i + 1], high[i + 1], high[i]);
  b.endSubMesh();
  b.beginSubMesh();
  for (float side : {-1.0f, 1.0f}) {
    Vec3 n = map(0, side, 0);
    uint32_t centre = b.vertex(map(0, side * hh, 0), n, 0.5f, 0.5f);
    std::vector<uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
      float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float c = std::cos(t), s = std::sin(t);
      // The disc takes the whole texture, so a rim picture fills the wheel's side.
      ring.push_back(b.vertex(map(c * ra, side * hh, s * rb), n, 0.5f + 0.5f * c, 0.5f + 0.5f * s));
    }
    for (int i = 0; i < segments; ++i) b.triangle(centre, ring[i], ring[i + 1], n);
  }
  b.endSubMesh();
}

void sphere(Builder& b, Vec3 size, int segments) {
  int rings = std::max(3, segments / 2);
  Vec3 r = size * 0.5f;
  b.beginSubMesh();
  std::vector<uint32_t> grid;
  for (int j = 0; j <= rings; ++j) {
    float phi = kPi * static_cast<float>(j) / static_cast<float>(rings);  // from the bottom pole
    float y = -std::cos(phi), ring = std::sin(phi);
    for (int i = 0; i <= segments; ++i) {
      float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vec3 unit{ring * std::cos(t), y, ring * std::sin(t)};
      Vec3 p{unit.x * r.x, unit.y * r.y, unit.z * r.z};
      Vec3 n = normalize(Vec3{unit.x / r.x, unit.y / r.y, unit.z / r.z});
      grid.push_back(b.vertex(p, n, static_cast<float>(i) / static_cast<float>(segments),
                              static_cast<float>(j) / static_cast<float>(rings)));
    }
  }
  auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * (segments + 1) + i)]; };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      // The pole rows collapse to points: one triangle there, not a degenerate quad.
      if (j == 0)
        b.triangle(at(i, 0), at(i + 1, 1), at(i, 1));
      else if (j == rings - 1)
        b.triangle(at(i, j), at(i + 1, j), at(i, j + 1));
      else
        b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
  b.endSubMesh();
}

bool terrain(Builder& b, const Mesh& m) {
  if (m.params.size() < 2) return false;
  float fx = m.params[0], fz = m.params[1];
  if (!(fx >= 2 && fz >= 2 && fx <= 1 << 14 && fz <= 1 << 14)) return false;
  int nx = static_cast<int>(fx), nz = static_cast<int>(fz);
  if (static_cast<size_t>(nx) * static_cast<size_t>(nz) != m.params.size() - 2) return false;
  const float* h = m.params.data() + 2;
  auto height = [&](float gx, float gz) {  // bilinear between the source samples
    int x0 = std::min(static_cast<int>(gx), nx - 2), z0 = std::min(static_cast<int>(gz), nz - 2);
    float tx = gx - static_cast<float>(x0), tz = gz - static_cast<float>(z0);
    auto s = [&](int x, int z) { return h[static_cast<size_t>(z) * nx + x]; };
    float a = s(x0, z0) + (s(x0 + 1, z0) - s(x0, z0)) * tx;
    float c = s(x0, z0 + 1) + (s(x0 + 1, z0 + 1) - s(x0, z0 + 1)) * tx;
    return (a + (c - a) * tz) * m.size.y;
  };
  int ox = std::min(nx, kMaxTerrainCells + 1), oz = std::min(nz, kMaxTerrainCells + 1);
  float cellX = m.size.x / static_cast<float>(ox - 1),
        cellZ = m.size.z / static_cast<float>(oz - 1);
  std::vector<float> hs(static_cast<size_t>(ox) * oz);
  for (int j = 0; j < oz; ++j)
    for (int i = 0; i < ox; ++i)
      hs[static_cast<size_t>(j) * ox + i] =
          height(static_cast<float>(i) * static_cast<float>(nx - 1) / static_cast<float>(ox - 1),
                 static_cast<float>(j) * static_cast<float>(nz - 1) / static_cast<float>(oz - 1));
  auto H = [&](int i, int j) {
    return hs[static_cast<size_t>(std::clamp(j, 0, oz - 1)) * ox + std::clamp(i, 0, ox - 1)];
  };
  b.beginSubMesh();
  std::vector<uint32_t> idx;
  for (int j = 0; j < oz; ++j)
    for (int i = 0; i < ox; ++i) {
      Vec3 p{-m.size.x * 0.5f + static_cast<float>(i) * cellX, H(i, j),
             -m.size.z * 0.5f + static_cast<float>(j) * cellZ};
      float dx = (H(i + 1, j) - H(i - 1, j)) / (2 * cellX);
      float dz = (H(i, j + 1) - H(i, j - 1)) / (2 * cellZ);
      // A draped texture (a painted map of the ground) spans the grid once with the image's top
      // row at -Z, as height images lie; texture v = 1 is the image's top.
      float u = m.textureSpan > 0 ? p.x / m.textureSpan : static_cast<float>(i) / (ox - 1);
      float v = m.textureSpan > 0 ? p.z / m.textureSpan : 1 - static_cast<float>(j) / (oz - 1);
      idx.push_back(b.vertex(p, normalize(Vec3{-dx, 1, -dz}), u, v));
    }
  auto at = [&](int a, int c) { return idx[static_cast<size_t>(c) * ox + a]; };
  const int k = kTerrainChunkCells;
  for (int cj = 0; cj + 1 < oz; cj += k)
    for (int ci = 0; ci + 1 < ox; ci += k) {
      MeshChunk chunk;
      chunk.range.firstIndex = static_cast<uint32_t>(b.indexCount());
      chunk.boundsMin = {1e30f, 1e30f, 1e30f};
      chunk.boundsMax = {-1e30f, -1e30f, -1e30f};
      for (int j = cj; j < std::min(cj + k, oz - 1); ++j)
        for (int i = ci; i < std::min(ci + k, ox - 1); ++i)
          b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), {0, 1, 0});
      for (int j = cj; j <= std::min(cj + k, oz - 1); ++j)
        for (int i = ci; i <= std::min(ci + k, ox - 1); ++i) {
          Vec3 p = b.pos(at(i, j));
          chunk.boundsMin = {std::min(chunk.boundsMin.x, p.x), std::min(chunk.boundsMin.y, p.y),
                             std::min(chunk.boundsMin.z, p.z)};
          chunk.boundsMax = {std::max(chunk.boundsMax.x, p.x), std::max(chunk.boundsMax.y, p.y),
                             std::max(chunk.boundsMax.z, p.z)};
        }
      chunk.range.indexCount = static_cast<uint32_t>(b.indexCount()) - chunk.range.firstIndex;
      b.addChunk(chunk);
    }
  b.endSubMesh();
  return true;
}

void road(Builder& b, const Mesh& m) {
  std::vector<Vec3> pts;
  for (size_t i = 0; i + 2 < m.params.size(); i += 3)
    pts.push_back({m.params[i], m.params[i + 1], m.params[i + 2]});
  if (pts.size() < 2) pts = {{0, 0, -m.size.z * 0.5f}, {0, 0, m.size.z * 0.5f}};
  float width = m.size.x > 0 ? m.size.x : 6.0f;
  const Vec3 lift{0, 0.02f, 0};
  b.beginSubMesh();
  std::vector<uint32_t> left, right;
  float along = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec3 t = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
    Vec3 flat = normalize(Vec3{t.x, 0, t.z});
    if (length(flat) == 0) flat = {0, 0, 1};
    Vec3 side = cross(Vec3::up(), flat) * (width * 0.5f);
    Vec3 n = normalize(cross(normalize(t), side * -1.0f));
    if (n.y < 0) n = n * -1.0f;
    if (i > 0) along += distance(pts[i], pts[i - 1]);
    float v = along / width;
    left.push_back(b.vertex(pts[i] - side + lift, n, 0, v));
    right.push_back(b.vertex(pts[i] + side + lift, n, 1, v));
  }
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    b.quad(left[i], right[i], right[i + 1], left[i + 1], {0, 1, 0});
  b.endSubMesh();
}

}  // namespace

Mesh terrainMesh(std::string name, int columns, int rows, float spacing, float heightScale,
                 const std::vector<float>& heights, float textureSpan) {
  Mesh m;
  m.textureSpan = textureSpan;
  m.name = std::move(name);
  m.shape = "terrain";
  m.size = {static_cast<float>(columns - 1) * spacing, heightScale,
            static_cast<float>(rows - 1) * spacing};
  m.params.reserve(heights.size() + 2);
  m.params.push_back(static_cast<float>(columns));
  m.params.push_back(static_cast<float>(rows));
  m.params.insert(m.params.end(), heights.begin(), heights.end());
  return m;
}

MeshData buildMesh(const Mesh& m) {
  MeshData d;
  Builder b(d);
  const std::string& s = m.shape;
  if (s == "box") {
    box(b, m.size);
  } else if (s == "plane") {
    float repeat = m.params.empty() || !(m.params[0] > 0) ? 1.0f : m.params[0];
    rectangle(b, {m.size.x * 0.5f, 0, 0}, {0, 0, m.size.z * 0.5f}, {0, 1, 0}, repeat);
  } else if (s == "quad") {
    rectangle(b, {m.size.x * 0.5f, 0, 0}, {0, m.size.y * 0.5f, 0}, {0, 0, -1}, 1);
    d.doubleSided = true;
  } else if (s == "cylinder") {
    cylinder(b, m.size.x * 0.5f, m.size.z * 0.5f, m.size.y, segmentsFrom(m, 20, 3, 128),
             [](float a, float h, float c) {
               return Vec3{a, h, c};
             });
  } else if (s == "wheel") {
    cylinder(b, m.size.y * 0.5f, m.size.z * 0.5f, m.size.x, segmentsFrom(m, 20, 3, 128),
             [](float a, float h, float c) {
               return Vec3{h, a, c};
             });
  } else if (s == "sphere") {
    sphere(b, m.size, segmentsFrom(m, 16, 4, 128));
  } else if (s == "terrain") {
    if (!terrain(b, m)) {
      Log::warning("mesh \"" + m.name +
                   "\": terrain params must be [columns, rows, columns*rows heights]; drawn flat");
      d = {};
      Builder flat(d);
      rectangle(flat, {m.size.x * 0.5f, 0, 0}, {0, 0, m.size.z * 0.5f}, {0, 1, 0}, 1);
    }
  } else if (s == "road") {
    road(b, m);
  } else if (s == "model" && m.geometry) {
    appendModel(d, *m.geometry);
  } else {
    Log::warning("mesh \"" + m.name + "\": unknown shape \"" + s + "\"; drawn as a unit box");
    box(b, {1, 1, 1});
  }
  if (d.vertices.empty()) {
    d.boundsMin = d.boundsMax = {};
  } else {
    d.boundsMin = d.boundsMax = {d.vertices[0].px, d.vertices[0].py, d.vertices[0].pz};
    for (const Vertex& v : d.vertices) {
      d.boundsMin = {std::min(d.boundsMin.x, v.px), std::min(d.boundsMin.y, v.py),
                     std::min(d.boundsMin.z, v.pz)};
      d.boundsMax = {std::max(d.boundsMax.x, v.px), std::max(d.boundsMax.y, v.py),
                     std::max(d.boundsMax.z, v.pz)};
    }
  }
  return d;
}

}  // namespace vorn::render
