#pragma once
// Base of what a user interface draws (images, texts): a colour and whether it takes touches.
// The renderer multiplies the colour's alpha with the canvas groups above (renderedAlpha).

#include "platform/engine/Engine.h"

namespace ui {

class RectTransform;

class Graphic : public engine::Component {
 public:
  engine::Color color = engine::Color::white();
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  float renderedAlpha() const;
  RectTransform* rectTransform() const;
};

}  // namespace ui
