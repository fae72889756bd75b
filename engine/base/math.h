// Small vector and rotation types shared by the runtime and the game (metres, degrees at the API,
// radians inside). Y is up, Z is forward, X is right.
#pragma once

#include <cmath>

namespace vorn {

// Provides vector, quaternion and colour values with their arithmetic. Rotations are built from
// degrees by axisAngle or euler, combined and applied to vectors with operator*, and blended by
// slerp. The rotation code expects unit quaternions, and products are not renormalised, so long
// chains may need normalized() against rounding drift.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3, Vec3) = default;

  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
  return std::sqrt(dot(a, a));
}
inline float distance(Vec3 a, Vec3 b) {
  return length(a - b);
}
// A zero vector comes back as zero instead of being divided by its length.
inline Vec3 normalize(Vec3 a) {
  float l = length(a);
  return l > 0 ? a / l : Vec3{};
}
// t is not clamped, so values outside 0..1 extrapolate.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// Unit quaternion (w, x, y, z).
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat identity() { return {}; }
  // The axis may have any nonzero length. Half the angle is stored: 90 degrees about up gives w
  // and y of about 0.707.
  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 n = normalize(axis);
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), n.x * s, n.y * s, n.z * s};
  }
  // Euler angles in degrees, applied Z first, then X, then Y (roll, pitch, yaw).
  static Quat euler(Vec3 deg) {
    return axisAngle(Vec3::up(), deg.y) * axisAngle(Vec3::right(), deg.x) *
           axisAngle(Vec3::forward(), deg.z);
  }

  // The product rotates by b first and then by a, which is why euler puts its Z factor last.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
  }
  // Rotates v by a unit q using two cross products. For 90 degrees about up and v forward, t is
  // (1.414, 0, 0); v + t * q.w is (1, 0, 1) and the last term (0, 0, -1), giving right.
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
  }
  friend bool operator==(Quat, Quat) = default;

  // This is the inverse rotation only while the quaternion has unit length.
  Quat conjugate() const { return {w, -x, -y, -z}; }
  Quat normalized() const {
    float l = std::sqrt(w * w + x * x + y * y + z * z);
    return l > 0 ? Quat{w / l, x / l, y / l, z / l} : Quat{};
  }
};

// Angle in degrees between two orientations (0 when equal).
inline float angleBetween(Quat a, Quat b) {
  // q and -q are the same orientation, so the sign of the dot product is dropped.
  float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  // Rounding can push d just above 1, where acos returns NaN.
  if (d > 1) d = 1;
  return 2.0f * std::acos(d) / kDegToRad;
}

inline Quat slerp(Quat a, Quat b, float t) {
  float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // Negating b keeps its orientation but makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    d = -d;
  }
  // For nearly equal inputs sin(th) approaches zero and the division below loses precision, so a
  // renormalised linear blend is used instead.
  if (d > 0.9995f) {
    return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                a.z + (b.z - a.z) * t}
        .normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

}  // namespace vorn
