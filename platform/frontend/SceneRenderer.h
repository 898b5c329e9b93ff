#pragma once
// Draws the 3D frame of an engine with OpenGL 3.3 core: the sky gradient, every active mesh
// renderer lit by the scene's Environment (one directional light, ambient, fog), soft blob
// shadows under the renderers that ask for one, then line and trail renderers. It only reads
// what the render components keep; the window's loop calls Draw once a frame with a current GL
// context, before the interface is painted over it.
//
// Draws are batched: the renderers are grouped by mesh and by whether they are see-through, and
// each group is one instanced draw whose per-instance data carries the matrix and the material's
// colour, emission and outline rim.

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
    int indexCount = 0;
  };
  struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float rim[4];
  };
  struct Item {
    const render::Mesh* mesh;
    bool transparent;
    float depth;  // distance from the camera, for the see-through order
    Instance instance;
  };
  struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
  };

  GpuMesh* Upload(const std::shared_ptr<const render::Mesh>& mesh);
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

  unsigned meshProgram_ = 0, colorProgram_ = 0, skyProgram_ = 0;
  unsigned skyVao_ = 0;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned colorVao_ = 0, colorVbo_ = 0;
  size_t colorCapacity_ = 0;
  std::unordered_map<const render::Mesh*, GpuMesh> meshes_;
  int64_t frames_ = 0;
  float planes_[6][4] = {};  // the view volume, normals inward
  float pixelSize_ = 0;  // metres per pixel at one metre from the camera
  int particles_ = 0;     // billboards added to ribbons_ this frame

  // Reused every frame, so a steady frame allocates nothing.
  std::vector<render::MeshRenderer*> renderers_;
  std::vector<render::LineRenderer*> lines_;
  std::vector<render::TrailRenderer*> trails_;
  std::vector<render::ParticleBurst*> bursts_;
  std::vector<render::Environment*> environments_;
  std::vector<Item> items_;
  std::vector<Instance> instances_;
  std::vector<std::pair<size_t, size_t>> batches_;
  std::vector<ColorVertex> ribbons_, shadows_;
  std::vector<engine::Vector3> points_;
  std::vector<engine::RaycastHit> hits_;
  std::vector<float> widths_;
  std::vector<engine::Color> colors_;
  FrameStats stats_;
};

}  // namespace frontend
