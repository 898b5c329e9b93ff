#include "platform/frontend/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/frontend/Gl.h"
#include "platform/frontend/Shaders.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"

namespace frontend {

using engine::Color;
using engine::Vector3;

namespace {

GLint Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
void Set3(unsigned program, const char* name, Vector3 v) { glUniform3f(Uniform(program, name), v.x, v.y, v.z); }
void Set3(unsigned program, const char* name, Color c) { glUniform3f(Uniform(program, name), c.r, c.g, c.b); }

const render::Camera* PickCamera(engine::Engine& e) {
  if (render::Camera* c = render::Camera::main(e)) return c;
  auto* system = e.GetSystem<render::RenderSystem>();
  if (!system) return nullptr;
  const render::Camera* best = nullptr;
  for (render::Camera* c : system->cameras())
    if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

// Rotates a ribbon's corner offset to face the eye: across the segment and the view.
Vector3 Side(Vector3 along, Vector3 toEye) {
  Vector3 s = Vector3::Cross(along, toEye);
  float m = s.magnitude();
  if (m < 1e-6f) s = Vector3::Cross(along, Vector3::up()), m = s.magnitude();
  if (m < 1e-6f) return Vector3::right();
  return s * (1.0f / m);
}

// The instance table: rows of kTableWidth texels, five texels to a renderer.
constexpr int kTableWidth = 1024;
constexpr int kTexelsPerInstance = 4;
// A small mesh is stored as copies up to about this many vertices, at most kMaxCopies of them.
// Meshes of more vertices than kTableVertices read their rows as per-instance attributes: the
// cost of an instance is spread over their vertices, and an attribute is fetched once an instance.
constexpr int kCopyVertices = 2048;
constexpr int kMaxCopies = 64;
constexpr int kTableVertices = 64;

// Rounded by adding a half: the values are never negative, and lround costs more than the rest
// of a renderer's row.
std::uint32_t Pack8(Color c) {
  auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}
// A glow may be brighter than its colour: ten bits a channel over 0..4.
std::uint32_t PackEmission(Color c) {
  auto bits = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 4.0f) * (1023.0f / 4.0f) + 0.5f); };
  return bits(c.r) | bits(c.g) << 10 | bits(c.b) << 20;
}

// Whether every corner's normal is the normal of each face it belongs to (a box, a wedge, a
// plane), so that the normals can be left out and found from the faces themselves.
bool FlatFaces(const render::Mesh& m) {
  if (m.normals.size() != m.vertices.size() || m.triangles.size() % 3 != 0) return false;
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    int corner[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
    for (int c : corner)
      if (c < 0 || size_t(c) >= m.vertices.size()) return false;
    Vector3 face = Vector3::Cross(m.vertices[size_t(corner[1])] - m.vertices[size_t(corner[0])],
                                  m.vertices[size_t(corner[2])] - m.vertices[size_t(corner[0])]);
    float area = face.magnitude();
    if (area < 1e-12f) continue;  // a degenerate triangle covers no pixel
    face = face * (1.0f / area);
    for (int c : corner) {
      Vector3 n = m.normals[size_t(c)];
      float length = n.magnitude();
      if (length < 1e-6f || std::fabs(Vector3::Dot(n, face)) < 0.999f * length) return false;
    }
  }
  return true;
}

// The mesh's distinct corners and its triangles over them.
void Weld(const render::Mesh& m, std::vector<Vector3>& corners, std::vector<int>& triangles) {
  std::map<std::array<float, 3>, int> index;
  std::vector<int> remap(m.vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Vector3 p = m.vertices[i];
    auto [it, added] = index.try_emplace({p.x, p.y, p.z}, int(corners.size()));
    if (added) corners.push_back(p);
    remap[i] = it->second;
  }
  triangles.clear();
  for (int t : m.triangles) triangles.push_back(remap[size_t(t)]);
}

constexpr float kShadowStrength = 0.5f;
constexpr int kShadowSegments = 16;
constexpr float kMinLinePixels = 1.6f;

}  // namespace

SceneRenderer::SceneRenderer() {
  for (auto [program, source] : {std::pair{&smooth_, &MeshShader()}, std::pair{&faceted_, &FacetedMeshShader()}}) {
    program->id = LinkProgram(*source);
    glUseProgram(program->id);
    glUniform1i(Uniform(program->id, "uInstances"), 0);
    program->first = Uniform(program->id, "uFirst");
    program->count = Uniform(program->id, "uCount");
    program->copies = Uniform(program->id, "uCopies");
  }
  glUseProgram(0);
  instancedProgram_ = LinkProgram(InstancedMeshShader());
  glGenBuffers(1, &instanceVbo_);
  colorProgram_ = LinkProgram(ColorShader());
  skyProgram_ = LinkProgram(SkyShader());
  glGenVertexArrays(1, &skyVao_);
  glGenTextures(1, &instanceTexture_);
  glBindTexture(GL_TEXTURE_2D, instanceTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureRows_);
  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, u)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [key, m] : meshes_) Release(m);
  glDeleteTextures(1, &instanceTexture_);
  glDeleteBuffers(1, &colorVbo_);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(smooth_.id);
  glDeleteProgram(faceted_.id);
  glDeleteProgram(instancedProgram_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteProgram(colorProgram_);
  glDeleteProgram(skyProgram_);
}

void SceneRenderer::Release(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const render::Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    // The same address may come back for a new mesh once the old one is gone; the cache's weak
    // pointer keeps the old one's control block, so owning the same block means the same mesh.
    const std::weak_ptr<const render::Mesh>& held = it->second.source;
    if (!held.owner_before(mesh) && !mesh.owner_before(held)) return &it->second;
    Release(it->second);
    meshes_.erase(it);
  }
  const render::Mesh& m = *mesh;
  // Flat faces are stored welded: a box keeps 8 of its 24 vertices, and no normals.
  std::vector<Vector3> corners;
  std::vector<int> triangles;
  bool faceted = false;
  if (FlatFaces(m)) {
    Weld(m, corners, triangles);
    faceted = int(corners.size()) <= kTableVertices;
  }
  if (!faceted) {
    corners = m.vertices;
    triangles = m.triangles;
  }
  int vertexCount = int(corners.size());
  bool table = vertexCount <= kTableVertices;
  int copies = table ? std::clamp(kCopyVertices / std::max(1, vertexCount), 1, kMaxCopies) : 1;
  // Each vertex carries which copy it belongs to; copy k of the draw's instance i is renderer
  // i * copies + k of the batch.
  const int stride = faceted ? 4 : 7;
  std::vector<float> data;
  data.reserve(size_t(vertexCount) * size_t(stride) * size_t(copies));
  for (int k = 0; k < copies; ++k)
    for (size_t i = 0; i < corners.size(); ++i) {
      Vector3 p = corners[i];
      if (faceted) {
        data.insert(data.end(), {p.x, p.y, p.z, float(k)});
        continue;
      }
      Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, float(k)});
    }
  GpuMesh g;
  g.source = mesh;
  g.indexCount = int(triangles.size());
  g.copies = copies;
  g.table = table;
  g.faceted = faceted;
  g.shortIndices = size_t(vertexCount) * size_t(copies) <= 65535;
  g.id = nextMeshId_++;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei bytes = GLsizei(stride * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(0));
  if (!faceted) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(3 * sizeof(float)));
  }
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(size_t(stride - 1) * sizeof(float)));
  if (!table) {
    // The rows' attributes; where they start is set for each batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint a = 3; a <= 6; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  size_t indexCount = triangles.size() * size_t(copies);
  if (g.shortIndices) {
    std::vector<std::uint16_t> indices;
    indices.reserve(indexCount);
    for (int k = 0; k < copies; ++k)
      for (int t : triangles) indices.push_back(std::uint16_t(t + k * vertexCount));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  } else {
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCount);
    for (int k = 0; k < copies; ++k)
      for (int t : triangles) indices.push_back(std::uint32_t(t + k * vertexCount));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  return &meshes_.emplace(mesh.get(), std::move(g)).first->second;
}

void SceneRenderer::AddShadow(engine::Engine& engine, const render::MeshRenderer& r, const render::Mesh& mesh) {
  const engine::Transform& t = r.transform();
  Vector3 center = t.localToWorldMatrix().MultiplyPoint3x4(mesh.bounds.center);
  Vector3 scale = t.lossyScale();
  Vector3 e = mesh.bounds.extents;
  float radius = std::max(0.45f, std::max(std::fabs(e.x * scale.x), std::fabs(e.z * scale.z)) * 2.2f);
  float bottom = center.y - std::fabs(e.y * scale.y);
  float ground = bottom;
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Find(engine)) {
    // The first thing below that is not part of the figure itself (the object and its siblings:
    // a character's limbs hang under one parent).
    const engine::Transform& figure = t.parent() ? *t.parent() : t;
    world->RaycastAll({center.x, bottom + 0.3f, center.z}, Vector3::down(), hits_, 20.0f,
                      engine::Layers::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore);
    bool found = false;
    for (const engine::RaycastHit& hit : hits_) {
      if (!hit.collider || hit.collider->transform().IsChildOf(figure)) continue;
      ground = hit.point.y;
      found = true;
      break;
    }
    if (!found) return;
  }
  float height = std::max(0.0f, bottom - ground);
  float alpha = kShadowStrength * std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f);
  if (alpha <= 0.01f || radius <= 0) return;
  float y = ground + 0.02f;
  // A dark core out to 60 % of the radius, then a soft edge fading to nothing.
  ColorVertex mid{center.x, y, center.z, 0, 0, 0, alpha};
  auto ring = [&](int i, float part, float a) {
    float angle = float(i % kShadowSegments) / kShadowSegments * 6.2831853f;
    return ColorVertex{center.x + std::cos(angle) * radius * part, y, center.z + std::sin(angle) * radius * part,
                       0, 0, 0, a};
  };
  for (int i = 0; i < kShadowSegments; ++i) {
    ColorVertex i0 = ring(i, 0.6f, alpha), i1 = ring(i + 1, 0.6f, alpha);
    ColorVertex o0 = ring(i, 1.0f, 0), o1 = ring(i + 1, 1.0f, 0);
    shadows_.insert(shadows_.end(), {mid, i0, i1, i0, o0, o1, i0, o1, i1});
  }
}

void SceneRenderer::SetFrustum(const engine::Matrix4x4& viewProjection) {
  // The six planes of the view volume from the combined matrix (rows of the column-major m).
  auto row = [&](int r) { return std::array<float, 4>{viewProjection.m[0][r], viewProjection.m[1][r], viewProjection.m[2][r], viewProjection.m[3][r]}; };
  std::array<float, 4> r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  for (int k = 0; k < 4; ++k) {
    planes_[0][k] = r3[k] + r0[k];
    planes_[1][k] = r3[k] - r0[k];
    planes_[2][k] = r3[k] + r1[k];
    planes_[3][k] = r3[k] - r1[k];
    planes_[4][k] = r3[k] + r2[k];
    planes_[5][k] = r3[k] - r2[k];
  }
  for (auto& p : planes_) {
    float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (length > 0)
      for (float& v : p) v /= length;
  }
}

bool SceneRenderer::Visible(Vector3 center, float radius) const {
  for (const auto& p : planes_)
    if (p[0] * center.x + p[1] * center.y + p[2] * center.z + p[3] < -radius) return false;
  return true;
}

void SceneRenderer::Collect(engine::Engine& engine, const render::Camera& camera) {
  items_.clear();
  collected_.clear();
  ribbons_.clear();
  shadows_.clear();
  auto* system = engine.GetSystem<render::RenderSystem>();
  if (!system) return;
  Vector3 eye = camera.transform().position();
  bool outlines = system->anyOutline();
  GpuMesh* last = nullptr;
  const render::Mesh* lastMesh = nullptr;
  for (render::MeshRenderer* r : system->meshRenderers()) {
    auto* filter = r->gameObject().GetComponent<render::MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles.empty()) continue;
    const render::Mesh& mesh = *filter->sharedMesh;
    engine::Matrix4x4 m = r->transform().localToWorldMatrix();
    // Whatever lies wholly outside the view is left out (its shadow goes with it).
    Vector3 worldCenter = m.MultiplyPoint3x4(mesh.bounds.center);
    auto axis = [&](int c) { return std::sqrt(m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]); };
    float worldRadius = mesh.bounds.extents.magnitude() * std::max({axis(0), axis(1), axis(2)});
    if (!Visible(worldCenter, worldRadius)) continue;
    // Neighbours in the list mostly share a mesh, so the cache is asked once per run of them.
    if (&mesh != lastMesh) {
      last = Upload(filter->sharedMesh);
      lastMesh = &mesh;
    }
    Instance& instance = collected_.emplace_back();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) instance.rows[row * 4 + col] = m.m[col][row];
    Color c = r->EffectiveColor("_Color");
    instance.color = Pack8(c);
    Color emission{0, 0, 0, 0};
    const render::Material* mat = r->drawnMaterial();
    if (mat && mat->IsKeywordEnabled("_EMISSION")) emission = r->EffectiveColor("_EmissionColor");
    instance.emission = PackEmission(emission);
    instance.spare = 0;
    Color rim{0, 0, 0, 0};
    if (outlines)
      if (auto* outline = r->gameObject().GetComponentInParent<render::Outline>(); outline && outline->enabled())
        rim = {outline->outlineColor.r, outline->outlineColor.g, outline->outlineColor.b, 0.9f};
    instance.rim = Pack8(rim);
    Vector3 p{m.m[3][0], m.m[3][1], m.m[3][2]};
    items_.push_back({last, c.a < 0.999f, (p - eye).sqrMagnitude()});
    if (r->blobShadow) AddShadow(engine, *r, mesh);
  }
  for (render::LineRenderer* l : system->lines())
    if (l->enabled()) AddLine(*l, eye);
  // The trails' list holds nulls only while they are being recorded, not while drawing.
  for (render::TrailRenderer* t : system->trails())
    if (t && t->enabled()) AddTrail(*t, eye);
  // Particles join the ribbons' batch: one blended draw for every line, trail and burst.
  particles_ = 0;
  Vector3 right = camera.transform().right(), up = camera.transform().up();
  for (render::ParticleBurst* b : system->bursts())
    if (b->Alive()) AddBurst(*b, right, up);
  // Opaque first, grouped by mesh and near to far within a mesh (the depth test then rejects
  // hidden pixels before shading them); then see-through from far to near. The keys are
  // sorted, not the rows: a squared distance is non-negative, so its bits order as it does.
  order_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    std::uint32_t depth = 0;
    std::memcpy(&depth, &it.depth, sizeof depth);
    std::uint64_t key = it.transparent ? (std::uint64_t(1) << 63) | std::uint64_t(~depth)
                                       : (std::uint64_t(it.mesh->id & 0x7fffffffU) << 32) | depth;
    order_.push_back({key, std::uint32_t(i)});
  }
  // A still scene keeps its order from frame to frame; checking is cheaper than sorting.
  if (!std::is_sorted(order_.begin(), order_.end())) std::sort(order_.begin(), order_.end());
  sorted_.clear();
  instances_.clear();
  for (auto [key, i] : order_) {
    sorted_.push_back(items_[i]);
    instances_.push_back(collected_[i]);
  }
}

void SceneRenderer::AddRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                              const std::vector<Color>& colors, Vector3 eye) {
  size_t n = points.size();
  if (n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    Vector3 a = points[i], b = points[i + 1];
    Vector3 along = b - a;
    if (along.sqrMagnitude() < 1e-12f) continue;
    // A line thinner than a pixel (the aim line is millimetres wide) still shows as a hairline.
    float wa = std::max(widths[i], kMinLinePixels * pixelSize_ * (a - eye).magnitude());
    float wb = std::max(widths[i + 1], kMinLinePixels * pixelSize_ * (b - eye).magnitude());
    Vector3 sa = Side(along, eye - a) * (wa * 0.5f);
    Vector3 sb = Side(along, eye - b) * (wb * 0.5f);
    Color ca = colors[i], cb = colors[i + 1];
    ColorVertex v0{a.x - sa.x, a.y - sa.y, a.z - sa.z, ca.r, ca.g, ca.b, ca.a};
    ColorVertex v1{a.x + sa.x, a.y + sa.y, a.z + sa.z, ca.r, ca.g, ca.b, ca.a};
    ColorVertex v2{b.x + sb.x, b.y + sb.y, b.z + sb.z, cb.r, cb.g, cb.b, cb.a};
    ColorVertex v3{b.x - sb.x, b.y - sb.y, b.z - sb.z, cb.r, cb.g, cb.b, cb.a};
    ribbons_.insert(ribbons_.end(), {v0, v1, v2, v0, v2, v3});
  }
}

void SceneRenderer::AddBurst(const render::ParticleBurst& burst, Vector3 right, Vector3 up) {
  float half = burst.HalfSize();
  Color c = burst.color;
  c.a *= burst.Remaining();
  float shape = float(int(burst.shape));
  for (int i = 0; i < burst.count; ++i) {
    Vector3 p = burst.Position(i);
    if (!Visible(p, half * 1.5f)) continue;
    // The square's sides in the view, turned by the particle's spin.
    float turn = burst.Spin(i), cs = std::cos(turn), sn = std::sin(turn);
    Vector3 r = (right * cs + up * sn) * half, u = (up * cs - right * sn) * half;
    auto corner = [&](Vector3 q, float cu, float cv) {
      return ColorVertex{q.x, q.y, q.z, c.r, c.g, c.b, c.a, cu, cv, shape};
    };
    ColorVertex v0 = corner(p - r - u, -1, -1), v1 = corner(p + r - u, 1, -1), v2 = corner(p + r + u, 1, 1),
                v3 = corner(p - r + u, -1, 1);
    ribbons_.insert(ribbons_.end(), {v0, v1, v2, v0, v2, v3});
    ++particles_;
  }
}

void SceneRenderer::AddLine(const render::LineRenderer& line, Vector3 eye) {
  int n = line.positionCount();
  if (n < 2) return;
  Color tint = line.EffectiveColor("_Color");
  points_.clear();
  widths_.clear();
  colors_.clear();
  int count = line.loop ? n + 1 : n;
  for (int i = 0; i < count; ++i) {
    float t = count > 1 ? float(i) / float(count - 1) : 0;
    points_.push_back(line.GetWorldPosition(i % n));
    widths_.push_back(line.startWidth + (line.endWidth - line.startWidth) * t);
    Color c = Color::Lerp(line.startColor, line.endColor, t);
    colors_.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  AddRibbon(points_, widths_, colors_, eye);
}

void SceneRenderer::AddTrail(const render::TrailRenderer& trail, Vector3 eye) {
  int n = trail.positionCount();
  if (n < 1) return;
  Color tint = trail.EffectiveColor("_Color");
  points_.clear();
  widths_.clear();
  colors_.clear();
  // Oldest first: the tail is at the start, the head (the newest point, then the object) at the end.
  int total = n + 1;
  for (int i = 0; i < total; ++i) {
    Vector3 p = i < n ? trail.GetPosition(i) : trail.transform().position();
    float t = float(total - 1 - i) / float(total - 1);  // 0 at the head, 1 at the tail
    points_.push_back(p);
    widths_.push_back(trail.startWidth + (trail.endWidth - trail.startWidth) * t);
    Color c = Color::Lerp(trail.startColor, trail.endColor, t);
    colors_.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  AddRibbon(points_, widths_, colors_, eye);
}

void SceneRenderer::UploadInstances() {
  // Rows that do not fit the largest texture the driver allows are left out (hundreds of
  // thousands of renderers), rather than read past the table.
  size_t fit = size_t(std::max(1, maxTextureRows_)) * kTableWidth / kTexelsPerInstance;
  if (instances_.size() > fit) {
    instances_.resize(fit);
    sorted_.resize(fit);
  }
  size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
  size_t texels = instances_.size() * kTexelsPerInstance;
  int rows = int((texels + kTableWidth - 1) / kTableWidth);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, instanceTexture_);
  if (rows > instanceRows_) {
    instanceRows_ = std::min(std::max(rows, instanceRows_ * 2), std::max(rows, maxTextureRows_));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, kTableWidth, instanceRows_, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                 nullptr);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  int fullRows = int(texels / kTableWidth);
  if (fullRows > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTableWidth, fullRows, GL_RGBA_INTEGER, GL_UNSIGNED_INT, instances_.data());
  if (int rest = int(texels % kTableWidth); rest > 0) {
    const auto* words = reinterpret_cast<const std::uint32_t*>(instances_.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                    words + size_t(fullRows) * kTableWidth * 4);
  }
}

void SceneRenderer::DrawBatches(size_t begin, size_t end, bool nearestFirst) {
  batches_.clear();
  for (size_t i = begin; i < end;) {
    size_t j = i + 1;
    while (j < end && sorted_[j].mesh == sorted_[i].mesh) ++j;
    batches_.push_back({i, j});
    i = j;
  }
  // Opaque batches whose nearest renderer is nearer go first (a wide ground last), so the depth
  // test saves shading what they hide.
  if (nearestFirst)
    std::sort(batches_.begin(), batches_.end(),
              [&](const std::pair<size_t, size_t>& a, const std::pair<size_t, size_t>& b) {
                return sorted_[a.first].depth < sorted_[b.first].depth;
              });
  unsigned program = 0;
  for (auto [i, j] : batches_) {
    const GpuMesh& g = *sorted_[i].mesh;
    int count = int(j - i);
    GLenum indexType = g.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (!g.table) {
      if (program != instancedProgram_) glUseProgram(program = instancedProgram_);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      size_t base = i * sizeof(Instance);
      for (GLuint k = 0; k < 3; ++k)
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + k * 16));
      glVertexAttribIPointer(6, 4, GL_UNSIGNED_INT, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, indexType, nullptr, count);
      ++stats_.drawCalls;
      stats_.instances += count;
      continue;
    }
    const TableProgram& table = g.faceted ? faceted_ : smooth_;
    if (program != table.id) glUseProgram(program = table.id);
    // As few instances as the copies allow, with the renderers spread evenly over them, so the
    // last instance wastes at most one copy per instance.
    int groups = (count + g.copies - 1) / g.copies;
    int copies = (count + groups - 1) / groups;
    glBindVertexArray(g.vao);
    glUniform1i(table.first, int(i));
    glUniform1i(table.count, count);
    glUniform1i(table.copies, copies);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount * copies, indexType, nullptr, groups);
    ++stats_.drawCalls;
    stats_.instances += count;
    if (g.faceted) stats_.facetedInstances += count;
  }
}

void SceneRenderer::DrawColorTriangles(const std::vector<ColorVertex>& vertices, float fogAmount) {
  if (vertices.empty()) return;
  glUseProgram(colorProgram_);
  glUniform1f(Uniform(colorProgram_, "uFogAmount"), fogAmount);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  size_t bytes = vertices.size() * sizeof(ColorVertex);
  if (bytes > colorCapacity_) {
    colorCapacity_ = std::max(bytes, colorCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colorCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
  ++stats_.drawCalls;
}

void SceneRenderer::DrawSky(const render::Environment& env, const engine::Matrix4x4& inverse, Vector3 eye, Vector3 light,
                            bool behindWorld) {
  if (behindWorld) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(Uniform(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE, &inverse.m[0][0]);
  Set3(skyProgram_, "uCameraPosition", eye);
  Set3(skyProgram_, "uSkyTop", env.skyTop);
  Set3(skyProgram_, "uSkyBottom", env.skyBottom);
  Set3(skyProgram_, "uFogColor", env.fogColor);
  Set3(skyProgram_, "uSunDirection", light);
  Set3(skyProgram_, "uSunColor", env.lightColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Draw(engine::Engine& engine, int width, int height) {
  stats_ = {};
  // Meshes no renderer holds any more leave the cache now and then.
  if (++frames_ % 600 == 0)
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        Release(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }

  static const render::Environment kDefaults;
  const render::Environment* env = &kDefaults;
  if (auto* system = engine.GetSystem<render::RenderSystem>(); system && !system->environments().empty())
    env = system->environments().front();
  Vector3 light = env->lightDirection.sqrMagnitude() > 0 ? env->lightDirection.normalized() : Vector3::down();

  const render::Camera* camera = PickCamera(engine);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(env->skyBottom.r, env->skyBottom.g, env->skyBottom.b, 1);
  glClearDepth(1.0);
  // The sky covers every pixel the world leaves, so only a camera with a part of the screen
  // needs the colour cleared too.
  glClear(GL_DEPTH_BUFFER_BIT | (camera && camera->rect == engine::Rect{0, 0, 1, 1} ? 0 : GL_COLOR_BUFFER_BIT));

  engine::Matrix4x4 viewProjection;
  Vector3 eye{0, 0, 0};
  if (camera) {
    const engine::Rect& r = camera->rect;
    glViewport(GLint(r.x * float(width)), GLint(r.y * float(height)), GLsizei(r.width * float(width)),
               GLsizei(r.height * float(height)));
    viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    if (eyeNudge)
      viewProjection = camera->projectionMatrix() *
                       engine::Matrix4x4::TRS(-eyeNudge(engine), engine::Quaternion::identity(), Vector3::one()) *
                       camera->worldToCameraMatrix();
    eye = camera->transform().position();
  } else {
    viewProjection = engine::Matrix4x4::Perspective(60, float(width) / float(std::max(1, height)), 0.3f, 1000);
  }
  engine::Matrix4x4 inverse = viewProjection.inverse();

  if (!camera) {
    DrawSky(*env, inverse, eye, light, false);
    glBindVertexArray(0);
    return;
  }

  // World size of one pixel at a distance of one metre, for the lines' least width.
  pixelSize_ = 2.0f * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) /
               std::max(1.0f, camera->rect.height * float(height));
  SetFrustum(viewProjection);
  Collect(engine, *camera);
  UploadInstances();

  for (unsigned p : {smooth_.id, faceted_.id, instancedProgram_, colorProgram_}) {
    glUseProgram(p);
    glUniformMatrix4fv(Uniform(p, "uViewProjection"), 1, GL_FALSE, &viewProjection.m[0][0]);
    Set3(p, "uCameraPosition", eye);
    Set3(p, "uFogColor", env->fogColor);
    glUniform2f(Uniform(p, "uFogRange"), env->fogStart, 1.0f / std::max(env->fogEnd - env->fogStart, 1e-3f));
  }
  Vector3 fill = Vector3{light.x, -0.35f, light.z}.normalized();
  for (unsigned p : {smooth_.id, faceted_.id, instancedProgram_}) {
    glUseProgram(p);
    Set3(p, "uLightDirection", light);
    Set3(p, "uFillDirection", fill);
    Set3(p, "uLightColor", env->lightColor);
    Set3(p, "uAmbient", env->ambient);
  }

  size_t opaque = size_t(std::find_if(sorted_.begin(), sorted_.end(), [](const Item& i) { return i.transparent; }) - sorted_.begin());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Cameras look along +Z in a left-handed world, so outward faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawBatches(0, opaque, true);
  glDisable(GL_CULL_FACE);
  // The sky after the opaque world, on the far plane: only the pixels nothing covers are shaded.
  DrawSky(*env, inverse, eye, light, true);

  // Shadows lie on the ground: blended, without writing depth, nudged towards the eye.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  DrawColorTriangles(shadows_, 0.0f);
  glDisable(GL_POLYGON_OFFSET_FILL);

  DrawBatches(opaque, sorted_.size(), false);
  DrawColorTriangles(ribbons_, 1.0f);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  stats_.lineVertices = int(ribbons_.size()) - 6 * particles_;
  stats_.particles = particles_;
}

}  // namespace frontend
