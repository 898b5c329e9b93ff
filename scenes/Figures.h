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

// Gives the part `name` below `root` the colour `color` (a skin's own cloth on the shared
// figure). Returns false when the figure has no such painted part.
bool TintFigurePart(engine::Transform& root, const std::string& name, engine::Color color);

// Moves `node` (a hand point of the character's logic) into the figure's joint `joint` at zero
// local position and rotation, so that whatever hangs from the node follows the animated hand.
// Without that joint (a bare figure) the node stays where it is. Returns whether it moved.
bool HangFromJoint(engine::Transform& root, engine::Transform& node, const std::string& joint);

}  // namespace scenes
