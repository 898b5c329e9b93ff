#pragma once
// A picture: a sprite by name, tinted by `color`; a filled image shows only `fillAmount` of
// itself along its fill method (a health bar, a progress ring).

#include <string>

#include "platform/ui/Graphic.h"

namespace ui {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;  // empty: a plain coloured rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // limited to 0..1

  // Sizes the rectangle to the sprite's pixel size from the SpriteTable service. Returns
  // false (and logs which sprite) when the sprite or the table is missing.
  bool SetNativeSize();

 private:
  float fillAmount_ = 1;
};

}  // namespace ui
