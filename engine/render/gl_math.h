// 4x4 matrices for the renderer, column-major as OpenGL takes them. The world is Y up, Z forward,
// X right; view matrices flip Z into OpenGL's eye space (looking down -Z).
#pragma once

#include <array>
#include <cmath>

#include "engine/base/math.h"

namespace vorn::gl {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }
  Vec3 transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
};

// Translation * rotation * scale.
inline Mat4 poseMatrix(Vec3 p, Quat q, Vec3 s = {1, 1, 1}) {
  Mat4 r;
  Vec3 ax = q * Vec3{1, 0, 0}, ay = q * Vec3{0, 1, 0}, az = q * Vec3{0, 0, 1};
  r.at(0, 0) = ax.x * s.x, r.at(1, 0) = ax.y * s.x, r.at(2, 0) = ax.z * s.x;
  r.at(0, 1) = ay.x * s.y, r.at(1, 1) = ay.y * s.y, r.at(2, 1) = ay.z * s.y;
  r.at(0, 2) = az.x * s.z, r.at(1, 2) = az.y * s.z, r.at(2, 2) = az.z * s.z;
  r.at(0, 3) = p.x, r.at(1, 3) = p.y, r.at(2, 3) = p.z;
  return r;
}

// World to OpenGL eye space for a camera at `p` with orientation `q` (looking along its +Z).
inline Mat4 viewMatrix(Vec3 p, Quat q) {
  Quat inv = q.conjugate();
  Mat4 r = poseMatrix({}, inv);
  Vec3 t = inv * (-p);
  r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
  // The flip turns the left-handed world into OpenGL's right-handed eye space.
  for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
  return r;
}

inline Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  Mat4 r;
  float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
  r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
  r.at(3, 2) = -1;
  return r;
}

// General inverse (Gauss-Jordan); the identity for a singular matrix.
inline Mat4 inverse(const Mat4& a) {
  float w[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) w[r][c] = c < 4 ? a.at(r, c) : (c - 4 == r ? 1.0f : 0.0f);
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(w[r][c]) > std::fabs(w[pivot][c])) pivot = r;
    if (std::fabs(w[pivot][c]) < 1e-12f) return Mat4{};
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(w[c][k], w[pivot][k]);
    float d = w[c][c];
    for (int k = 0; k < 8; ++k) w[c][k] /= d;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        float f = w[r][c];
        for (int k = 0; k < 8; ++k) w[r][k] -= f * w[c][k];
      }
  }
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r.at(row, c) = w[row][c + 4];
  return r;
}

}  // namespace vorn::gl
