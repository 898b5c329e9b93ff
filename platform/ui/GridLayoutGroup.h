#pragma once
// Lays out the active children of its object in a grid of equal cells: padding, cell size,
// spacing, a start corner and axis, an alignment of the block within the padded area, and an
// optional fixed number of columns or rows. The UISystem applies it every frame (top-down, so
// children are placed before they are read); SetLayout applies it at once.

#include "platform/engine/Engine.h"

namespace ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup final : public engine::Component {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  RectOffset padding;
  engine::Vector2 cellSize{100, 100};
  engine::Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Alignment childAlignment = Alignment::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout();
  // Columns and rows the present children need.
  void GridSize(int childCount, int& columns, int& rows) const;
  // Width and height the children need, padding included.
  engine::Vector2 PreferredSize() const;

 private:
  int ActiveChildren() const;
};

}  // namespace ui
