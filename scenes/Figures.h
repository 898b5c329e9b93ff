#pragma once
// Dresses the game's characters (the archer, the enemies, the hostage, the chickens, the
// targets) in the primitives of their figure in figures.json: each part is a visual-only child
// of the bone it names, so it follows whatever moves that bone (the animator's tracks, a
// ragdoll's bodies). Called by the builders of those characters after their bones exist.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "scenes/content/Content.h"

namespace scenes {

// Adds `parts` under the bones of `root` (found by name anywhere below it; an empty bone is the
// root itself). A part whose bone is not there is left out and reported as an error of the
// run (Engine::ReportError), naming the figure and the bone. Returns the parts added.
int DressFigure(engine::Engine& e, engine::Transform& root, const std::string& figure,
                const std::vector<content::FigurePart>& parts);

// The same with the figure of the running game's content; nothing when there is no game or the
// content has no such figure (a scene built bare in a test keeps its plain shapes).
int DressFigure(engine::Engine& e, engine::Transform& root, const std::string& figure);

}  // namespace scenes
