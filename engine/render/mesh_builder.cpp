#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
  const Vertex& vertexAt(uint32_t i) const { return d_.vertices[i]; }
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

// Reads the segment count from params[0], dropping any fraction: 12.9 gives 12. A missing or
// non-finite value gives the fallback without a warning. Both limits are allowed values, and a
// count beyond them is logged and moved to the nearer one, so a cylinder asked for 2 gets 3.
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
  // Each row is a face normal and the two directions in which its texture u and v grow. For size
  // (2,4,6) the +X face has centre (1,0,0), u = (0,0,-3) and v = (0,2,0), so its first corner is
  // (1,-2,3).
  const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  b.beginSubMesh();
  for (const Face& f : faces) {
    auto scaled = [&](Vec3 a) { return Vec3{a.x * h.x, a.y * h.y, a.z * h.z}; };
    Vec3 c = scaled(f.n), u = scaled(f.u), v = scaled(f.v);
    // Corners are not shared between faces, because each face needs its own flat normal and a full
    // 0 to 1 texture square.
    uint32_t i0 = b.vertex(c - u - v, f.n, 0, 0), i1 = b.vertex(c + u - v, f.n, 1, 0);
    uint32_t i2 = b.vertex(c + u + v, f.n, 1, 1), i3 = b.vertex(c - u + v, f.n, 0, 1);
    b.quad(i0, i1, i2, i3, f.n);
  }
  b.endSubMesh();
}

// A flat rectangle spanned by two half-axes around the origin.
void rectangle(Builder& b, Vec3 halfU, Vec3 halfV, Vec3 n, float repeat) {
  // `repeat` is the texture coordinate at the far edges in both directions, so a rectangle that is
  // not square stretches the picture.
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
  // The loop runs to `segments` inclusive: the last pair lies on the first but carries u = 1.
  // Sharing the first pair instead would run the whole texture backwards across the last quad.
  for (int i = 0; i <= segments; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(t), s = std::sin(t);
    // The normal of an ellipse divides by the radii where the position multiplies by them. With ra
    // = 2 and rb = 1 at 45 degrees the point is (1.41, 0.71) but the normal leans along (0.35,
    // 0.71), toward the short axis.
    Vec3 n = normalize(map(c / ra, 0, s / rb));
    float u = static_cast<float>(i) / static_cast<float>(segments);
    low.push_back(b.vertex(map(c * ra, -hh, s * rb), n, u, 0));
    high.push_back(b.vertex(map(c * ra, hh, s * rb), n, u, 1));
  }
  for (int i = 0; i < segments; ++i) b.quad(low[i], low[i + 1], high[i + 1], high[i]);
  b.endSubMesh();
  // The caps get a second rim of their own, because the same points need axial normals here and
  // radial ones on the side.
  b.beginSubMesh();
  for (float side : {-1.0f, 1.0f}) {
    // `map` is used for directions as well as points. That works because the maps passed in just
    // reorder the axes, with no offset or scale.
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
  // Three rings at least, so that the two pole rows are distinct and have a row of quads between
  // them; 4 segments would otherwise give 2.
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
      // As on the cylinder, dividing by the radii gives the true normal of a stretched sphere. For
      // equal radii it is simply the unit direction.
      Vec3 n = normalize(Vec3{unit.x / r.x, unit.y / r.y, unit.z / r.z});
      grid.push_back(b.vertex(p, n, static_cast<float>(i) / static_cast<float>(segments),
                              static_cast<float>(j) / static_cast<float>(rings)));
    }
  }
  // Every row, the poles included, holds segments + 1 vertices, which keeps this arithmetic
  // uniform: with 16 segments, at(2, 3) is 3 * 17 + 2 = 53.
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

// Splits `cells` into parts of at most `most` cells, as equal as whole cells allow: the part
// boundaries, first 0 and last `cells`.
std::vector<int> splitCells(int cells, int most) {
  int parts = (cells + most - 1) / most;
  std::vector<int> at;
  for (int k = 0; k <= parts; ++k)
    at.push_back(static_cast<int>(static_cast<int64_t>(k) * cells / parts));
  return at;
}

// The lines of samples kept from `a` to `b` at a step of `step`: every step-th from a, and b.
std::vector<int> linesOf(int a, int b, int step) {
  std::vector<int> lines;
  for (int i = a; i < b; i += step) lines.push_back(i);
  lines.push_back(b);
  return lines;
}

// One terrain grid (ox x oz samples) cut into patches, each with its triangles at every level of
// detail and the skirts that close the gaps between neighbours drawn at different levels.
class TerrainPatches {
 public:
  TerrainPatches(Builder& b, int ox, int oz, std::vector<uint32_t> idx)
      : b_(b), ox_(ox), oz_(oz), idx_(std::move(idx)) {}

  void build(MeshData& d) {
    const std::vector<int> xs = splitCells(ox_ - 1, kTerrainPatchCells);
    const std::vector<int> zs = splitCells(oz_ - 1, kTerrainPatchCells);
    const int px = static_cast<int>(xs.size()) - 1, pz = static_cast<int>(zs.size()) - 1;
    // The patches in chunk order (chunks row by row, each chunk's patches row by row), so that a
    // run of them drawn at one level is one range of indices.
    struct Cell {
      int x0, x1, z0, z1;
      Skirts skirts;
    };
    std::vector<Cell> cells;
    const int c = kTerrainChunkPatches;
    for (int cj = 0; cj < pz; cj += c)
      for (int ci = 0; ci < px; ci += c) {
        d.chunks.emplace_back();
        for (int pj = cj; pj < std::min(cj + c, pz); ++pj)
          for (int pi = ci; pi < std::min(ci + c, px); ++pi) {
            cells.push_back({xs[pi], xs[pi + 1], zs[pj], zs[pj + 1],
                             makeSkirts(xs[pi], xs[pi + 1], zs[pj], zs[pj + 1])});
            d.chunks.back().patches.emplace_back();
          }
      }
    // Level by level, so that level 0 of every patch is one range: the whole grid.
    b_.beginSubMesh();
    for (int l = 0; l < kTerrainLods; ++l) {
      if (l == 1) b_.endSubMesh();
      size_t k = 0;
      for (MeshChunk& chunk : d.chunks)
        for (MeshPatch& p : chunk.patches) {
          const Cell& cell = cells[k++];
          SubMesh& s = p.lods[l];
          s.firstIndex = static_cast<uint32_t>(b_.indexCount());
          surface(cell.x0, cell.x1, cell.z0, cell.z1, 1 << l);
          skirt(cell.skirts, 1 << l);
          s.indexCount = static_cast<uint32_t>(b_.indexCount()) - s.firstIndex;
        }
    }
    size_t k = 0;
    for (MeshChunk& chunk : d.chunks) {
      chunk.boundsMin = {1e30f, 1e30f, 1e30f};
      chunk.boundsMax = {-1e30f, -1e30f, -1e30f};
      for (MeshPatch& p : chunk.patches) {
        const Cell& cell = cells[k++];
        bounds(p, cell.x0, cell.x1, cell.z0, cell.z1, cell.skirts);
        chunk.boundsMin = min3(chunk.boundsMin, p.boundsMin);
        chunk.boundsMax = max3(chunk.boundsMax, p.boundsMax);
      }
    }
  }

 private:
  // One edge of a patch shared with a neighbour (edges on the grid's border have none): its
  // samples' vertices and, below them, a copy lowered far enough to cover the gap between the
  // edge drawn at any two levels.
  struct Edge {
    std::vector<int> at;  // sample positions along the edge (columns or rows)
    std::vector<uint32_t> top, bottom;
    Vec3 outward;
  };
  struct Skirts {
    std::vector<Edge> edges;
    float depth = 0;
  };

  uint32_t at(int i, int j) const { return idx_[static_cast<size_t>(j) * ox_ + i]; }
  static Vec3 min3(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static Vec3 max3(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }

  // The cells at `step`: each split along the diagonal the physics heightfield uses (from its
  // +X, -Z corner to its -X, +Z corner), so that at step 1 the drawn ground is the driven one.
  void surface(int x0, int x1, int z0, int z1, int step) {
    const std::vector<int> xs = linesOf(x0, x1, step), zs = linesOf(z0, z1, step);
    for (size_t j = 0; j + 1 < zs.size(); ++j)
      for (size_t i = 0; i + 1 < xs.size(); ++i)
        b_.quad(at(xs[i + 1], zs[j]), at(xs[i + 1], zs[j + 1]), at(xs[i], zs[j + 1]),
                at(xs[i], zs[j]), {0, 1, 0});
  }

  Edge edge(int fixed, int from, int to, bool alongX, Vec3 outward) {
    Edge e;
    e.outward = outward;
    for (int s = from; s <= to; ++s) {
      e.at.push_back(s);
      e.top.push_back(alongX ? at(s, fixed) : at(fixed, s));
    }
    return e;
  }

  // How far the edge's samples lie from the edge drawn with every step-th of them.
  float edgeError(const Edge& e) const {
    float worst = 0;
    const int n = static_cast<int>(e.top.size()) - 1;
    for (int l = 1; l < kTerrainLods; ++l) {
      const std::vector<int> keep = linesOf(0, n, 1 << l);
      for (size_t k = 0; k + 1 < keep.size(); ++k) {
        float ya = b_.pos(e.top[static_cast<size_t>(keep[k])]).y;
        float yb = b_.pos(e.top[static_cast<size_t>(keep[k + 1])]).y;
        for (int s = keep[k] + 1; s < keep[k + 1]; ++s) {
          float t = static_cast<float>(s - keep[k]) / static_cast<float>(keep[k + 1] - keep[k]);
          worst = std::max(
              worst, std::fabs(b_.pos(e.top[static_cast<size_t>(s)]).y - (ya + (yb - ya) * t)));
        }
      }
    }
    return worst;
  }

  Skirts makeSkirts(int x0, int x1, int z0, int z1) {
    Skirts s;
    if (z0 > 0) s.edges.push_back(edge(z0, x0, x1, true, {0, 0, -1}));
    if (z1 < oz_ - 1) s.edges.push_back(edge(z1, x0, x1, true, {0, 0, 1}));
    if (x0 > 0) s.edges.push_back(edge(x0, z0, z1, false, {-1, 0, 0}));
    if (x1 < ox_ - 1) s.edges.push_back(edge(x1, z0, z1, false, {1, 0, 0}));
    // The gap between two levels is at most the sum of their errors.
    for (const Edge& e : s.edges) s.depth = std::max(s.depth, 2 * edgeError(e));
    s.depth += 0.05f;
    for (Edge& e : s.edges)
      for (uint32_t t : e.top) {
        const Vertex v = b_.vertexAt(t);
        e.bottom.push_back(b_.vertex({v.px, v.py - s.depth, v.pz}, {v.nx, v.ny, v.nz}, v.u, v.v));
      }
    return s;
  }

  void skirt(const Skirts& s, int step) {
    for (const Edge& e : s.edges) {
      const std::vector<int> keep = linesOf(0, static_cast<int>(e.top.size()) - 1, step);
      for (size_t k = 0; k + 1 < keep.size(); ++k) {
        size_t a = static_cast<size_t>(keep[k]), c = static_cast<size_t>(keep[k + 1]);
        b_.quad(e.top[a], e.top[c], e.bottom[c], e.bottom[a], e.outward);
      }
    }
  }

  void bounds(MeshPatch& p, int x0, int x1, int z0, int z1, const Skirts& s) const {
    p.boundsMin = {1e30f, 1e30f, 1e30f};
    p.boundsMax = {-1e30f, -1e30f, -1e30f};
    for (int j = z0; j <= z1; ++j)
      for (int i = x0; i <= x1; ++i) {
        Vec3 q = b_.pos(at(i, j));
        p.boundsMin = min3(p.boundsMin, q);
        p.boundsMax = max3(p.boundsMax, q);
      }
    p.boundsMin.y -= s.edges.empty() ? 0 : s.depth;
  }

  Builder& b_;
  int ox_, oz_;
  std::vector<uint32_t> idx_;
};

bool terrain(Builder& b, MeshData& d, const Mesh& m) {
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
  TerrainPatches(b, ox, oz, std::move(idx)).build(d);
  return true;
}

void road(Builder& b, const Mesh& m) {
  std::vector<Vec3> pts;
  // An incomplete triple at the end is dropped: 7 values give 2 points.
  for (size_t i = 0; i + 2 < m.params.size(); i += 3)
    pts.push_back({m.params[i], m.params[i + 1], m.params[i + 2]});
  if (pts.size() < 2) pts = {{0, 0, -m.size.z * 0.5f}, {0, 0, m.size.z * 0.5f}};
  float width = m.size.x > 0 ? m.size.x : 6.0f;
  const Vec3 lift{0, 0.02f, 0};
  b.beginSubMesh();
  std::vector<uint32_t> left, right;
  float along = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The direction at an inner point runs from the previous point to the next, which shares the
    // bend between both stretches. The ends use their single neighbour.
    Vec3 t = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
    // The sideways direction comes from the horizontal part alone, so the strip stays level from
    // edge to edge on a slope. When nothing horizontal is left, +Z stands in.
    Vec3 flat = normalize(Vec3{t.x, 0, t.z});
    if (length(flat) == 0) flat = {0, 0, 1};
    Vec3 side = cross(Vec3::up(), flat) * (width * 0.5f);
    Vec3 n = normalize(cross(normalize(t), side * -1.0f));
    // For a road heading +Z the cross product comes out as (0,-1,0). The flip makes normals point
    // up whatever the heading.
    if (n.y < 0) n = n * -1.0f;
    if (i > 0) along += distance(pts[i], pts[i - 1]);
    // Distance is divided by the width to keep the picture's proportions: 12 m along a 6 m road is
    // v = 2.
    float v = along / width;
    left.push_back(b.vertex(pts[i] - side + lift, n, 0, v));
    right.push_back(b.vertex(pts[i] + side + lift, n, 1, v));
  }
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    b.quad(left[i], right[i], right[i + 1], left[i + 1], {0, 1, 0});
  b.endSubMesh();
}

}  // namespace

// Size counts the gaps between samples, so 65 columns at 2 m span 128 m. `heights` must hold
// columns * rows values, or terrain() rejects the mesh.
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
    if (!terrain(b, d, m)) {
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
