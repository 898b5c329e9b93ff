#pragma once
// Draws the 3D frame of an engine with OpenGL 3.3 core: the sky gradient, every active mesh
// renderer lit by the scene's Environment (one directional light, ambient, fog), soft blob
// shadows under the renderers that ask for one, then line and trail renderers. It only reads
// what the render components keep; the window's loop calls Draw once a frame with a current GL
// context, before the interface is painted over it.
//
// Draws are batched: the renderers are grouped by mesh and by whether they are see-through, and
// each group is one instanced draw. The per-renderer data (matrix, colour, emission, outline rim)
// goes to a table in an integer texture, and a small mesh is stored as several copies, so one
// instance of the draw covers many renderers: a software rasteriser pays its cost per instance
// once per copy group instead of once per renderer. A mesh of flat faces (a box) is stored by its
// distinct corners, without normals, and shaded with the normal of the face under each pixel.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Mesh.h"

namespace render {
class Camera;
class Environment;
class MeshRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleBurst;
}  // namespace render

namespace frontend {

struct FrameStats {
  int drawCalls = 0;
  int instances = 0;
  int facetedInstances = 0;  // of them, drawn from their corners with each face's normal per pixel
  int lineVertices = 0;
  int particles = 0;  // billboards of the live particle bursts
};

class SceneRenderer {
 public:
  // Needs a current OpenGL 3.3 core context; throws std::runtime_error naming the shader that
  // failed to compile or link.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws into the bound framebuffer's (0, 0, width, height) with the engine's main camera (or
  // the highest-depth enabled camera); without a camera only the sky is drawn.
  void Draw(engine::Engine& engine, int width, int height);
  const FrameStats& stats() const { return stats_; }
  // A small shift of the eye along the camera's own axes for this frame (the desktop's stand-in
  // for a phone's buzz, see WindowParts); unset: none.
  std::function<engine::Vector3(engine::Engine&)> eyeNudge;

 private:
  struct GpuMesh {
    std::weak_ptr<const render::Mesh> source;
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;     // indices of one copy
    int copies = 1;         // copies of the mesh in the buffers
    bool table = false;     // reads the instance table (small meshes), else per-instance attributes
    bool faceted = false;   // stored by its distinct corners, its normals found per pixel
    bool shortIndices = false;
    std::uint32_t id = 0;   // the batches' order key
  };
  // One renderer's row of the instance table: four texels of four 32-bit words.
  struct Instance {
    float rows[12];          // the model matrix's top three rows (the last is 0 0 0 1)
    std::uint32_t color;     // RGBA, 8 bits each (colours are 0..1)
    std::uint32_t emission;  // RGB, 10 bits each over 0..4
    std::uint32_t rim;       // the outline colour and strength, 8 bits each
    std::uint32_t spare;
  };
  static_assert(sizeof(Instance) == 4 * 16);
  struct Item {
    GpuMesh* mesh;
    bool transparent;
    float depth;  // squared distance from the camera, for the draw order
  };
  struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
    // Where in its particle the corner lies (-1..1) and the particle's shape (0 for a solid
    // triangle: lines, trails, shadows), which the shader cuts the square to.
    float u = 0, v = 0, shape = 0;
  };

  GpuMesh* Upload(const std::shared_ptr<const render::Mesh>& mesh);
  void Release(GpuMesh& g);
  void UploadInstances();
  void Collect(engine::Engine& engine, const render::Camera& camera);
  void AddLine(const render::LineRenderer& line, engine::Vector3 eye);
  void AddTrail(const render::TrailRenderer& trail, engine::Vector3 eye);
  void AddRibbon(const std::vector<engine::Vector3>& points, const std::vector<float>& widths,
                 const std::vector<engine::Color>& colors, engine::Vector3 eye);
  void AddShadow(engine::Engine& engine, const render::MeshRenderer& r, const render::Mesh& mesh);
  void AddBurst(const render::ParticleBurst& burst, engine::Vector3 right, engine::Vector3 up);
  void DrawSky(const render::Environment& env, const engine::Matrix4x4& inverse, engine::Vector3 eye,
               engine::Vector3 light, bool behindWorld);
  void DrawBatches(size_t begin, size_t end, bool nearestFirst);
  void SetFrustum(const engine::Matrix4x4& viewProjection);
  bool Visible(engine::Vector3 center, float radius) const;
  void DrawColorTriangles(const std::vector<ColorVertex>& vertices, float fogAmount);

  // The programs that read the instance table, with where their batch's uniforms are.
  struct TableProgram {
    unsigned id = 0;
    int first = -1, count = -1, copies = -1;
  };
  TableProgram smooth_, faceted_;
  unsigned instancedProgram_ = 0, colorProgram_ = 0, skyProgram_ = 0;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned skyVao_ = 0;
  unsigned instanceTexture_ = 0;
  int instanceRows_ = 0;      // rows the table's texture has room for
  int maxTextureRows_ = 0;
  std::uint32_t nextMeshId_ = 1;
  unsigned colorVao_ = 0, colorVbo_ = 0;
  size_t colorCapacity_ = 0;
  std::unordered_map<const render::Mesh*, GpuMesh> meshes_;
  int64_t frames_ = 0;
  float planes_[6][4] = {};  // the view volume, normals inward
  float pixelSize_ = 0;  // metres per pixel at one metre from the camera
  int particles_ = 0;     // billboards added to ribbons_ this frame

  // Reused every frame, so a steady frame allocates nothing.
  std::vector<Item> items_;             // in the order collected
  std::vector<Instance> collected_;     // the items' instance rows, in the same order
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order_;  // draw order: key, item
  std::vector<Item> sorted_;
  std::vector<Instance> instances_;     // the table as uploaded, in draw order
  std::vector<std::pair<size_t, size_t>> batches_;
  std::vector<ColorVertex> ribbons_, shadows_;
  std::vector<engine::Vector3> points_;
  std::vector<engine::RaycastHit> hits_;
  std::vector<float> widths_;
  std::vector<engine::Color> colors_;
  FrameStats stats_;
};

}  // namespace frontend
