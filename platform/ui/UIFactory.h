#pragma once
// Builders for user-interface objects, as the scene builders and tests make them: each returns
// the new object's main component, already parented and laid out.

#include <string>

#include "platform/engine/Engine.h"

namespace ui {

class Canvas;
class RectTransform;
class Image;
class Text;
class Button;

// A root canvas with a CanvasScaler at the 1920 x 1080 reference resolution.
Canvas& CreateCanvas(engine::Engine& engine, std::string name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);
// An object with a RectTransform under `parent` (centre anchors, the given size and position).
RectTransform& CreateRect(engine::Engine& engine, std::string name, engine::GameObject& parent,
                          engine::Vector2 anchoredPosition = {}, engine::Vector2 size = {100, 100});
Image& CreateImage(engine::Engine& engine, std::string name, engine::GameObject& parent,
                   engine::Vector2 anchoredPosition = {}, engine::Vector2 size = {100, 100});
// A label: centred in its box, its type sized to the box (and shrunk to fit, see Text).
Text& CreateText(engine::Engine& engine, std::string name, engine::GameObject& parent, std::string text,
                 engine::Vector2 anchoredPosition = {}, engine::Vector2 size = {160, 30});
// A button with an Image (orange) as its touch target.
Button& CreateButton(engine::Engine& engine, std::string name, engine::GameObject& parent,
                     engine::Vector2 anchoredPosition = {}, engine::Vector2 size = {160, 60});

}  // namespace ui
