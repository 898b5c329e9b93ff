#pragma once
// Lays out the active children of its object in a grid of equal cells: padding, cell size,
// spacing, a start corner and axis, an alignment of the block within the padded area, and an
// optional fixed number of columns or rows. The UISystem applies it in each layout pass
// (top-down, so children are placed before they are read); SetLayout applies it at once. The
// fields have no setters, so the group keeps what its last layout read and the UISystem
// compares that to tell whether a pass is due.

#include <vector>

#include "platform/engine/Engine.h"

namespace ui {

class UISystem;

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

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  int ActiveChildren() const;
  // True when a field or the order of the children differs from the last SetLayout.
  bool InputsChanged() const;

  struct Inputs {
    RectOffset padding;
    engine::Vector2 cellSize, spacing;
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Alignment childAlignment = Alignment::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 0;
  };
  Inputs Current() const;
  Inputs last_;
  std::vector<engine::Transform*> lastChildren_;
  // Kept by the UISystem while registered.
  UISystem* system_ = nullptr;
  size_t registryIndex_ = 0;
  uint64_t laidOutPass_ = 0;
};

}  // namespace ui
