/*
 * Small operations are inline and pass values by copy; the longer ones are only declared here.
 * Mathf comes first because the types below use its clamping, and their Lerp functions limit t to
 * 0..1 through Clamp01. Comparisons with == are exact, component by component, so computed values
 * that differ by rounding are unequal. Matrices and quaternions both compose right to left: in a *
 * b, b acts first.
 */
#pragma once
// Value types of the engine: vectors, quaternions, colours, matrices and the scalar helpers.
// Axes follow the usual game-engine convention: +Y is up, +Z is forward, +X is right, angles
// in degrees. Everything above the engine uses these types and never a maths library's own.

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, far below ordinary rounding error. It serves as a guard against zero,
// not as a comparison tolerance; Approximately has its own.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = INFINITY;

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Lets t outside 0..1 extrapolate: from 0 to 10 at t = 1.5 gives 15, where Lerp stops at 10.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 instead of dividing by zero. A descending range works too: a = 10, b = 0, v
// = 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Steps by at most maxDelta and lands exactly on target: from 0 towards 10 by 3 gives 3, and from
// 9 gives 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance is a millionth of the larger magnitude, but at least 1e-6 so that values near
  // zero can match. Around 1000 it is about 0.001.
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Wraps an angle in degrees to (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into 0..length, including negative t; length must not be zero, as it is a divisor.
float Repeat(float t, float length);
float PingPong(float t, float length);
// Eases in and out between from and to with 3t² - 2t³, limiting t to 0..1 first: t = 0.25 gives a
// weight of 0.15625.
float SmoothStep(float from, float to, float t);
// Zero counts as positive, so the result is never 0.
inline int Sign(float v) { return v >= 0.0f ? 1 : -1; }
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  bool operator==(const Vector2& o) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root when only comparing lengths; the limit must then be squared as well.
  float sqrMagnitude() const { return x * x + y * y; }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Deliberately implicit in effect: a Vector2 can be passed where a Vector3 is expected, with z
  // set to 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vector3& o) const = default;
  // Any index other than 0 or 1 selects z; there is no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less become zero instead of dividing by almost nothing. AngleAxis
    // and LookRotation rely on that exact zero to detect an unusable direction.
    return m > 1e-5f ? *this / m : Vector3{};
  }
  void Normalize() { *this = normalized(); }
  Vector2 xy() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments flips the sign. With these axes, Cross(up,
  // forward) is right, which LookRotation uses to build its side vector.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // Removes the part of v along planeNormal; a zero normal leaves v unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 a, Vector3 b);
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Works per component, so the result may be neither input: (1, 5, 0) and (2, 3, 0) give (1, 3,
  // 0). Min and Max together give the corners of a bounding box.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4& o) const = default;
};

struct Quaternion {
  // w starts at 1 so that a default quaternion is the identity; all zeros would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation of `degrees` about `axis` (clockwise when looking along the axis).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Applied z first, then x, then y, in degrees.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Turns +Z onto forward. up only settles the roll and need not be perpendicular to forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Negating the vector part inverts only a unit quaternion; other lengths need normalized()
  // first.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  // Slerp turns at a constant rate over t, while Lerp blends components and normalizes, which is
  // cheaper but uneven over wide angles.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  Quaternion normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  // Hamilton product, which isn't commutative: (a * b) * v equals a * (b * v) for unit
  // quaternions.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Assumes unit length, as the formula doesn't divide by it; TRS normalizes its rotation for this
  // reason.
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion& o) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color& o) const = default;
  // Scales alpha along with the colour and doesn't clamp, so results may leave 0..1.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // "#RRGGBB" or "#RRGGBBAA"; false when the text is not one.
  static bool FromHtml(const std::string& text, Color& out);
  std::string ToHtmlRGB() const;
};

// Column-major 4x4 matrix: m[column][row].
struct Matrix4x4 {
  // Starts as the identity. The translation sits in m[3][0] to m[3][2].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;        // with the perspective divide
  // Skips the divide by w, so it matches MultiplyPoint only when the bottom row is 0, 0, 0, 1, as
  // TRS produces.
  Vector3 MultiplyPoint3x4(Vector3 p) const;     // affine part only
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 Multiply(Vector4 v) const;
  Matrix4x4 inverse() const;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so rectangles that touch share their border points. A negative
  // width or height contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect& o) const = default;
};

std::string ToString(Vector3 v);

}  // namespace engine
