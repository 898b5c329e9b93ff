/*
 * Assembles interface objects from engine components and returns the main one ready for further
 * set-up. CreateCanvas makes a root, while the other builders stack: labels and images start from
 * CreateRect, and a button starts from CreateImage, so sizing and placing happen in one spot.
 */
#include "platform/ui/UIFactory.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ui {

Canvas& CreateCanvas(engine::Engine& engine, std::string name, int sortingOrder, float match) {
  engine::GameObject& go = engine.CreateGameObject(std::move(name));
  go.AddComponent<RectTransform>();
  auto& scaler = go.AddComponent<CanvasScaler>();
  scaler.matchWidthOrHeight = match;
  auto& canvas = go.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  // Runs once the scaler's match is set; layout passes repeat it for active root canvases.
  canvas.FitToScreen();
  return canvas;
}

RectTransform& CreateRect(engine::Engine& engine, std::string name, engine::GameObject& parent, engine::Vector2 pos,
                          engine::Vector2 size) {
  engine::GameObject& go = engine.CreateGameObject(std::move(name), &parent.transform());
  auto& rt = go.AddComponent<RectTransform>();
  // The default anchors coincide, so the parent contributes no length and the size delta is the
  // whole size.
  rt.SetSizeDelta(size);
  // Measured from the parent's centre: under a parent without a RectTransform on a 1920 x 1080
  // screen, {0, 0} lands at (960, 540).
  rt.SetAnchoredPosition(pos);
  return rt;
}

Image& CreateImage(engine::Engine& engine, std::string name, engine::GameObject& parent, engine::Vector2 pos,
                   engine::Vector2 size) {
  auto& rt = CreateRect(engine, std::move(name), parent, pos, size);
  return rt.gameObject().AddComponent<Image>();
}

Text& CreateText(engine::Engine& engine, std::string name, engine::GameObject& parent, std::string text,
                 engine::Vector2 pos, engine::Vector2 size) {
  auto& rt = CreateRect(engine, std::move(name), parent, pos, size);
  auto& t = rt.gameObject().AddComponent<Text>();
  t.SetText(std::move(text));
  // A label fills its box: centred, type sized to the box's height, smaller when it must wrap.
  t.alignment = TextAnchor::MiddleCenter;
  // A height of 30 gives 18, 10 is raised to 10 from 6, and 300 is held at 120.
  t.fontSize = std::clamp(int(std::lround(size.y * 0.6f)), 10, 120);
  t.resizeTextForBestFit = true;
  return t;
}

Button& CreateButton(engine::Engine& engine, std::string name, engine::GameObject& parent, engine::Vector2 pos,
                     engine::Vector2 size) {
  Image& img = CreateImage(engine, std::move(name), parent, pos, size);
  img.color = engine::Color{0.98f, 0.58f, 0.16f, 1};  // a warm orange that white labels read on
  // Sharing the image's object lets a press that hits the image find the button first.
  return img.gameObject().AddComponent<Button>();
}

}  // namespace ui
