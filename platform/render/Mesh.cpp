/*
 * Generates the primitive meshes from flat grids, revolved rings, discs and a hand-laid tube. The
 * Builder appends to the mesh it refers to: corners go in through Vertex, which keeps vertices,
 * normals and uv the same length, and faces through Triangle, which settles the winding. Build
 * computes the bounds last, once every vertex is in place. Primitive runs Build for the whole set
 * on its first call and hands out shared pointers after that.
 */
#include "platform/render/Mesh.h"

#include <cmath>

namespace render {

using engine::Vector2;
using engine::Vector3;

namespace {

struct Builder {
  Mesh& m;
  int Vertex(Vector3 p, Vector3 n, Vector2 t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return int(m.vertices.size()) - 1;
  }
  // Adds a triangle turned so that its face normal agrees with its vertices' normals.
  void Triangle(int a, int b, int c) {
    Vector3 n = Vector3::Cross(m.vertices[size_t(b)] - m.vertices[size_t(a)], m.vertices[size_t(c)] - m.vertices[size_t(a)]);
    Vector3 avg = m.normals[size_t(a)] + m.normals[size_t(b)] + m.normals[size_t(c)];
    // A negative dot means the corners run the wrong way round for their normals, and swapping two
    // of them flips the face. Callers can list corners in either order, but the vertices and their
    // normals must already be in the mesh.
    if (Vector3::Dot(n, avg) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
  }
  // A flat rectangle centred at c spanning ±u and ±v, facing Cross(u, v), cut into n x n cells.
  void Face(Vector3 c, Vector3 u, Vector3 v, int n = 1) {
    Vector3 normal = Vector3::Cross(u, v).normalized();
    int base = int(m.vertices.size());
    // n cells need n + 1 points a side: the plane's 10 gives 121 vertices and 200 triangles.
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        float s = float(i) / float(n), t = float(j) / float(n);
        Vertex(c + u * (2 * s - 1) + v * (2 * t - 1), normal, {s, t});
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        int a = base + j * (n + 1) + i;
        Triangle(a, a + 1, a + n + 2);
        Triangle(a, a + n + 2, a + n + 1);
      }
  }
  // Rows of rings from the top pole down; `rows[k]` is (height offset, polar angle).
  void Revolve(const std::vector<std::pair<float, float>>& rows, float radius, int segments) {
    int base = int(m.vertices.size());
    // Each ring's last vertex repeats the first position with u = 1 instead of 0, so the texture
    // does not run backwards across the seam.
    int stride = segments + 1;
    for (size_t k = 0; k < rows.size(); ++k) {
      float theta = rows[k].second;
      for (int s = 0; s <= segments; ++s) {
        float phi = 2 * engine::Mathf::PI * float(s) / float(segments);
        Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        Vector3 p = n * radius + Vector3{0, rows[k].first, 0};
        // Needs at least two rows, or the divisor is zero. v follows the row number, not the
        // height.
        Vertex(p, n, {float(s) / float(segments), 1 - float(k) / float(rows.size() - 1)});
      }
    }
    // Two triangles a cell, less one a cell in the first and last bands: the sphere's 16 bands of
    // 24 give 720.
    for (size_t k = 0; k + 1 < rows.size(); ++k)
      for (int s = 0; s < segments; ++s) {
        int a = base + int(k) * stride + s, b = a + 1, c = a + stride, d = c + 1;
        if (k != 0) Triangle(a, b, d);                 // the top row meets at the pole
        if (k + 2 != rows.size()) Triangle(a, d, c);   // so does the bottom one
      }
  }
  // The same fan order serves both directions, as Triangle turns it to suit n.
  void Disc(float y, float radius, int segments, bool up) {
    Vector3 n = up ? Vector3::up() : Vector3::down();
    int centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    int first = int(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * engine::Mathf::PI * float(s) / float(segments);
      Vertex({radius * std::cos(phi), y, radius * std::sin(phi)}, n, {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int s = 0; s < segments; ++s) Triangle(centre, first + s, first + s + 1);
  }
};

constexpr int kSegments = 24;
constexpr int kRings = 16;

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds.center = (lo + hi) * 0.5f;
  bounds.extents = (hi - lo) * 0.5f;
}

Mesh Mesh::Build(PrimitiveType type) {
  Mesh m;
  Builder b{m};
  const float pi = engine::Mathf::PI;
  switch (type) {
    case PrimitiveType::Cube: {
      m.name = "Cube";
      // Each face brings its own four vertices, 24 in all: corners shared between faces would
      // share a normal and lose the hard edges.
      const Vector3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
      b.Face(x, z * -1.0f, y);   // +X
      b.Face(-x, z, y);          // -X
      b.Face(y, z, x);           // +Y
      b.Face(-y, x, z);          // -Y
      b.Face(z, x, y);           // +Z
      b.Face(-z, y, x);          // -Z
      break;
    }
    case PrimitiveType::Plane:
      m.name = "Plane";
      b.Face({}, {5, 0, 0}, {0, 0, -5}, 10);
      break;
    case PrimitiveType::Quad:
      m.name = "Quad";
      b.Face({}, {-0.5f, 0, 0}, {0, 0.5f, 0});
      break;
    case PrimitiveType::Sphere: {
      m.name = "Sphere";
      std::vector<std::pair<float, float>> rows;
      for (int k = 0; k <= kRings; ++k) rows.push_back({0.0f, pi * float(k) / kRings});
      b.Revolve(rows, 0.5f, kSegments);
      break;
    }
    case PrimitiveType::Capsule: {
      m.name = "Capsule";
      // Two hemispheres 1 apart; the band between the two equator rings is the cylinder.
      std::vector<std::pair<float, float>> rows;
      // Both loops include k = 8, the equator, which makes 18 rows; the poles land at 0.5 + 0.5 =
      // 1 and at -1.
      for (int k = 0; k <= kRings / 2; ++k) rows.push_back({0.5f, pi * float(k) / kRings});
      for (int k = kRings / 2; k <= kRings; ++k) rows.push_back({-0.5f, pi * float(k) / kRings});
      b.Revolve(rows, 0.5f, kSegments);
      break;
    }
    case PrimitiveType::Cylinder: {
      m.name = "Cylinder";
      int base = int(m.vertices.size());
      for (int k = 0; k < 2; ++k)
        for (int s = 0; s <= kSegments; ++s) {
          float phi = 2 * pi * float(s) / kSegments;
          Vector3 n{std::cos(phi), 0, std::sin(phi)};
          b.Vertex(n * 0.5f + Vector3{0, k == 0 ? 1.0f : -1.0f, 0}, n, {float(s) / kSegments, k == 0 ? 1.0f : 0.0f});
        }
      for (int s = 0; s < kSegments; ++s) {
        // a is on the top ring and c straight below it, one ring of 25 vertices further on.
        int a = base + s, c = base + kSegments + 1 + s;
        b.Triangle(a, a + 1, c + 1);
        b.Triangle(a, c + 1, c);
      }
      // The caps need rim vertices of their own: the side's normals are horizontal, theirs
      // vertical.
      b.Disc(1, 0.5f, kSegments, true);
      b.Disc(-1, 0.5f, kSegments, false);
      break;
    }
  }
  m.RecalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // Built on first use and never changed: a table of constants, safe to share between engines.
  static const std::shared_ptr<const Mesh> table[] = {
      std::make_shared<const Mesh>(Build(PrimitiveType::Sphere)),   std::make_shared<const Mesh>(Build(PrimitiveType::Capsule)),
      std::make_shared<const Mesh>(Build(PrimitiveType::Cylinder)), std::make_shared<const Mesh>(Build(PrimitiveType::Cube)),
      std::make_shared<const Mesh>(Build(PrimitiveType::Plane)),    std::make_shared<const Mesh>(Build(PrimitiveType::Quad))};
  // Indexed by enum value, so the table's order must match PrimitiveType: Sphere is 0, Quad 5, and
  // Box shares Cube's 3.
  return table[int(type)];
}

}  // namespace render
