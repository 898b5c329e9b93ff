#pragma once
// Tweens of widget values: fades and colours of graphics and canvas groups, fill amounts,
// anchored positions and sizes. They live here, where both the widgets and the tween library
// are known; each takes its widget as the target.

#include "platform/tween/Tweens.h"

namespace ui {

class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

tween::Tween FadeTo(Graphic& g, float alpha, float duration);
tween::Tween FadeTo(CanvasGroup& g, float alpha, float duration);
tween::Tween ColorTo(Graphic& g, engine::Color color, float duration);
tween::Tween FillTo(Image& image, float fillAmount, float duration);
tween::Tween AnchorMoveTo(RectTransform& r, engine::Vector2 anchoredPosition, float duration);
tween::Tween AnchorMoveXTo(RectTransform& r, float x, float duration);
tween::Tween AnchorMoveYTo(RectTransform& r, float y, float duration);
tween::Tween SizeTo(RectTransform& r, engine::Vector2 sizeDelta, float duration);

}  // namespace ui
