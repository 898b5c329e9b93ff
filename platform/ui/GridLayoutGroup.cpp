/*
 * Turns a child count into columns and rows, sizes the block of cells they fill, aligns that block
 * in the padded area and places each child by its index. Counting and placing use the same filter,
 * so indices run from 0 to the count less one. Each layout also records the fields and child list
 * it read, which InputsChanged later compares with the present ones.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace ui {

namespace {
// Tests the child's own active flag, so the result does not depend on whether the parents are
// active.
bool InLayout(engine::Transform* child) {
  return child->gameObject().activeSelf() && child->gameObject().GetComponent<RectTransform>() != nullptr;
}
}  // namespace

int GridLayoutGroup::ActiveChildren() const {
  int n = 0;
  for (engine::Transform* c : transform().children()) n += InLayout(c);
  return n;
}

void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const {
  // At least 1, because the count is a divisor below.
  int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = count;
    // Rounds up: 7 children in 3 columns need 3 rows.
    rows = n == 0 ? 0 : (n + columns - 1) / columns;
    return;
  }
  if (constraint == Constraint::FixedRowCount) {
    rows = count;
    columns = n == 0 ? 0 : (n + rows - 1) / rows;
    return;
  }
  auto* rt = GetComponent<RectTransform>();
  engine::Vector2 size = rt ? rt->size() : engine::Vector2{};
  float inner = size.x - padding.left - padding.right;
  float step = cellSize.x + spacing.x;
  // The last column needs no gap after it, hence the added spacing: 320 inside, cells of 100 and
  // gaps of 10 give 330 / 110 = 3. The small extra keeps rounding from losing a column that just
  // fits.
  columns = step > 0 ? std::max(1, int(std::floor((inner + spacing.x + 0.001f) / step))) : 1;
  columns = std::min(columns, std::max(1, n));
  rows = n == 0 ? 0 : (n + columns - 1) / columns;
}

engine::Vector2 GridLayoutGroup::PreferredSize() const {
  int cols, rows;
  GridSize(ActiveChildren(), cols, rows);
  // A fixed column count is measured in full even with fewer children. The max keeps a grid of
  // zero columns or rows from subtracting a gap.
  return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

GridLayoutGroup::Inputs GridLayoutGroup::Current() const {
  return {padding, cellSize, spacing, startCorner, startAxis, childAlignment, constraint, constraintCount};
}

bool GridLayoutGroup::InputsChanged() const {
  Inputs now = Current();
  const Inputs& l = last_;
  if (now.padding.left != l.padding.left || now.padding.right != l.padding.right || now.padding.top != l.padding.top ||
      now.padding.bottom != l.padding.bottom || now.cellSize != l.cellSize || now.spacing != l.spacing ||
      now.startCorner != l.startCorner || now.startAxis != l.startAxis || now.childAlignment != l.childAlignment ||
      now.constraint != l.constraint || now.constraintCount != l.constraintCount)
    return true;
  // Compares pointers and their order without following them, so entries for destroyed children do
  // no harm. The rectangle's size and the children's active flags are not part of this test.
  return transform().children() != lastChildren_;
}

void GridLayoutGroup::OnEnable() {
  if (UISystem* sys = UISystem::Of(engine())) sys->Register(this);
}

void GridLayoutGroup::OnDisable() {
  // Uses the stored system, which is null when the group was not registered.
  if (system_) system_->Unregister(this);
}

void GridLayoutGroup::SetLayout() {
  // Recorded before the early returns, so a group with nothing to place does not keep reporting a
  // change.
  last_ = Current();
  lastChildren_ = transform().children();
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  int n = ActiveChildren();
  // Past this point columns and rows are both at least 1, which the divisions below rely on.
  if (n == 0) return;
  int cols, rows;
  GridSize(n, cols, rows);
  // The cells actually used, for aligning the block inside the padded area.
  int usedCols = startAxis == StartAxis::Horizontal ? std::min(cols, n) : (n + rows - 1) / rows;
  // Can be less than the grid: 4 children in 3 fixed rows, filled horizontally, make 2 columns and
  // use 2 rows.
  int usedRows = startAxis == StartAxis::Horizontal ? (n + cols - 1) / cols : std::min(rows, n);
  engine::Vector2 size = rt->size();
  float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  int a = int(childAlignment);
  // Relies on the enum listing three per row: MiddleRight is 5, giving alignX 1 and alignY 0.5.
  float alignX = (a % 3) * 0.5f, alignY = (a / 3) * 0.5f;  // 0 left/upper, 1 right/lower
  float startX = padding.left + (size.x - padding.left - padding.right - blockW) * alignX;
  float startY = padding.top + (size.y - padding.top - padding.bottom - blockH) * alignY;
  bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  int i = 0;
  for (engine::Transform* c : transform().children()) {
    if (!InLayout(c)) continue;
    auto* child = c->gameObject().GetComponent<RectTransform>();
    int col, row;
    if (startAxis == StartAxis::Horizontal) {
      col = i % cols;
      row = i / cols;
    } else {
      row = i % rows;
      col = i / rows;
    }
    // Mirrors within the used cells, so the block stays where the alignment put it.
    if (flipX) col = usedCols - 1 - col;
    if (flipY) row = usedRows - 1 - row;
    float x = startX + col * (cellSize.x + spacing.x);
    float y = startY + row * (cellSize.y + spacing.y);
    engine::Vector2 piv = child->pivot();
    // The position below is measured from the parent's upper left corner, so both anchors must sit
    // there.
    if (child->anchorMin() != engine::Vector2{0, 1} || child->anchorMax() != engine::Vector2{0, 1})
      child->SetAnchors({0, 1}, {0, 1});
    if (child->sizeDelta() != cellSize) child->SetSizeDelta(cellSize);
    // y counts downwards in the grid but upwards in the rectangle, hence the minus. A first cell
    // of 100 by 100 at 0, 0 with a centred pivot lands at 50, -50.
    engine::Vector2 pos{x + piv.x * cellSize.x, -y - (1 - piv.y) * cellSize.y};
    if (child->anchoredPosition() != pos) child->SetAnchoredPosition(pos);
    ++i;
  }
}

}  // namespace ui
