#pragma once
// A value between minValue and maxValue (whole numbers optional) that a finger drags along
// the slider's rectangle. onValueChanged runs when the value actually changes; setting the
// same value, or SetValueWithoutNotify, runs nothing. `fillRect` and `handleRect`, when set,
// are placed by the value so the renderer draws them.

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class Slider final : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  engine::Ref<RectTransform> fillRect;
  engine::Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  float value() const { return value_; }
  float normalizedValue() const;
  // Changing the range or whole-number rounding re-limits the value (and notifies a change).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);
  // The value under a screen point on the slider's rectangle (a finger's drag).
  void SetValueFromScreenPoint(engine::Vector2 p);

 private:
  void Set(float v, bool notify);
  float Limit(float v) const;
  void UpdateVisuals();
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace ui
