#include "scenes/Figures.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"

namespace scenes {

namespace {

engine::Transform* FindBone(engine::Transform& t, const std::string& name) {
  if (t.gameObject().name == name) return &t;
  for (int i = 0; i < t.childCount(); ++i)
    if (engine::Transform* found = FindBone(*t.GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

int DressFigure(engine::Engine& e, engine::Transform& root, const std::string& figure,
                const std::vector<content::FigurePart>& parts) {
  int added = 0;
  for (const content::FigurePart& p : parts) {
    engine::Transform* bone = p.bone.empty() ? &root : FindBone(root, p.bone);
    if (!bone) {
      // Counted as an error of the run, so a figure that no longer fits its rig shows in tests.
      e.ReportError("figure " + figure, "no bone '" + p.bone + "' under " + root.gameObject().name);
      continue;
    }
    const content::Shape& s = p.shape;
    engine::GameObject& go = e.CreateGameObject(s.name.empty() ? figure + " " + s.shape : s.name, bone);
    go.transform().SetLocalPosition(s.position);
    go.transform().SetLocalRotation(engine::Quaternion::Euler(s.rotation));
    ++added;
    // A joint is only a transform to hang parts from; its size may undo its bone's scale, so
    // parts hung from it are measured in metres and turn without being sheared.
    go.transform().SetLocalScale(s.size);
    if (s.shape == "none") continue;
    kit::Paint(go, kit::ShapeMesh(s.shape), s.color, s.glow);
  }
  return added;
}

int DressFigure(engine::Engine& e, engine::Transform& root, const std::string& figure) {
  const GameContext* ctx = e.Service<GameContext>();
  if (!ctx) return 0;
  const std::vector<content::FigurePart>* parts = ctx->content.Figure(figure);
  return parts ? DressFigure(e, root, figure, *parts) : 0;
}

bool TintFigurePart(engine::Transform& root, const std::string& name, engine::Color color) {
  engine::Transform* part = FindBone(root, name);
  render::MeshRenderer* r = part ? part->gameObject().GetComponent<render::MeshRenderer>() : nullptr;
  if (!r) return false;
  r->material().SetColor("_Color", color);
  return true;
}

bool HangFromJoint(engine::Transform& root, engine::Transform& node, const std::string& joint) {
  engine::Transform* j = FindBone(root, joint);
  if (!j || j == &node) return false;
  node.SetParent(j, false);
  node.SetLocalPosition({});
  node.SetLocalRotation(engine::Quaternion::identity());
  return true;
}

}  // namespace scenes
