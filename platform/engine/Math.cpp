/*
 * Does the longer calculations behind the engine's value types: angle wrapping, vector projection,
 * quaternion building and blending, HTML colours and matrices. Matrix products, inverses and
 * projections go through glm by copying in and out, so glm types stay inside this source.
 * Quaternion code mostly builds on AngleAxis and normalized, and degenerate input such as a zero
 * axis yields the identity instead of a division by zero.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {
// Both sides index by column and then row, so entries copy across without a transpose.
glm::mat4 ToGlm(const Matrix4x4& a) {
  glm::mat4 g;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) g[c][r] = a.m[c][r];
  return g;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 a;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) a.m[c][r] = g[c][r];
  return a;
}
float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  // fmod keeps the sign, so -30 becomes 330 here. A tiny negative can round up to exactly 360,
  // which the next line turns into 0.
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

float Mathf::Repeat(float t, float length) {
  // floor rather than truncation keeps negative input in range: t = -1 with length 3 gives -1 + 3
  // = 2. The clamp absorbs rounding at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Rises to length and falls back over a period of twice the length: t = 4 with length 3 gives 3
  // - |4 - 3| = 2.
  return length - std::fabs(t - length);
}
float Mathf::DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Takes the shorter way round: from 10 to 350 the raw 340 becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

Vector3 Vector3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
  Vector3 d = target - cur;
  float m = d.magnitude();
  // Returning target itself prevents overshoot. The zero test still matters when maxDelta is
  // negative, as m would then divide by zero below.
  if (m <= maxDelta || m == 0.0f) return target;
  return cur + d / m * maxDelta;
}
Vector3 Vector3::Project(Vector3 v, Vector3 n) {
  float s = Dot(n, n);
  if (s < Mathf::Epsilon) return {};
  // Dividing by the squared length of n means that n need not be a unit vector.
  return n * (Dot(v, n) / s);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
float Vector3::Angle(Vector3 a, Vector3 b) {
  float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (d < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  float s = Dot(axis, Cross(from, to));
  // Positive when the cross product points to the same side as axis: forward to right about up
  // gives +90.
  return s < 0 ? -a : a;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts first, which yields the z, x, y order.
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-8f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
  Quaternion q = normalized();
  float m01 = 2 * (q.x * q.y - q.w * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  // Entry m12 equals minus the sine of the x angle, hence the negation above.
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Within about 0.8 degrees of straight up or down, y and z turn about the same line and can't
    // be told apart. The whole turn goes to y: Euler(90, 50, 20) reads back as about (90, 30, 0).
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  (void)m01;
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Looking straight along `up`: any right vector perpendicular to f will do.
    r = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right(), f);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // Each branch divides by four times one quaternion component, and the tests pick one well away
  // from zero. A half turn about Y has trace -1, so the first formula would divide by zero; the
  // m11 branch gets s = 4 and q = (0, 1, 0, 0).
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite directions have no usable cross product, so half a turn is made about a perpendicular
  // axis, taken from X, or from Y when a lies along X.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // Adding 1 to the cosine and normalizing halves the angle. At 90 degrees, w is 1 and the vector
  // part has length 1, so w becomes 0.707, the cosine of 45.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero, so the division below would lose
  // precision.
  if (d > 0.9995f) return Lerp(a, b, t);
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fmin(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // The dot product is the cosine of half the angle, hence the doubling. Differences under about
  // 0.16 degrees count as 0.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero. With 90 degrees to go and maxDegrees 30,
  // the fraction is one third.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

// Reads two hex digits per channel, so "#FF8000" gives 255, 128, 0 with alpha left at 255. out is
// written only on success.
bool Color::FromHtml(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned part = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      part <<= 4;
      if (c >= '0' && c <= '9') part |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') part |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') part |= unsigned(c - 'A' + 10);
      else return false;
    }
    v[i] = part;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

std::string Color::ToHtmlRGB() const {
  char buf[8];
  // Rounds to the nearest byte, so 0.5 becomes 128 and prints as 80. The result has no leading
  // '#', which FromHtml requires.
  auto c = [](float f) { return unsigned(std::lround(Mathf::Clamp01(f) * 255.0f)); };
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c(r), c(g), c(b));
  return buf;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Quaternion q = r.normalized();
  // The columns are the scaled axes after rotation, so a point is scaled, then rotated, then moved
  // by t.
  Vector3 cx = q * Vector3{s.x, 0, 0};
  Vector3 cy = q * Vector3{0, s.y, 0};
  Vector3 cz = q * Vector3{0, 0, s.z};
  Matrix4x4 out;
  out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
  out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
  out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
  out.m[3][0] = t.x; out.m[3][1] = t.y; out.m[3][2] = t.z; out.m[3][3] = 1;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
  // Left-handed view space (+Z forward) into clip space with depth in [-1, 1].
  return FromGlm(glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, aspect, n, f));
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector4 Matrix4x4::Multiply(Vector4 v) const {
  glm::vec4 r = ToGlm(*this) * glm::vec4(v.x, v.y, v.z, v.w);
  return {r.x, r.y, r.z, r.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = Multiply({p.x, p.y, p.z, 1});
  // A w of zero has no finite point; dividing by 1 returns the raw components.
  float w = r.w == 0.0f ? 1.0f : r.w;
  return {r.x / w, r.y / w, r.z / w};
}
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  Vector4 r = Multiply({p.x, p.y, p.z, 1});
  return {r.x, r.y, r.z};
}
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // With w = 0 the translation column drops out, as a direction requires.
  Vector4 r = Multiply({v.x, v.y, v.z, 0});
  return {r.x, r.y, r.z};
}
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

std::string ToString(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace engine
