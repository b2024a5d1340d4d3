/*
 * Lays children out in equal cells and reports the size such a grid needs. Grid turns a child
 * count and the constraint into columns and rows; PreferredSize and Arrange both start from it, so
 * measuring and placing agree. The flexible constraint reads the rectangle's current width, so its
 * result follows the size the group has at that moment.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::HashSettings(Hash& h) const {
    LayoutGroup::HashSettings(h);
    h.Put(cellSize);
    h.Put(spacing);
    h.Put(constraint);
    h.Put(constraintCount);
}

void GridLayoutGroup::Grid(int count, int& columns, int& rows) const {
    int n = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = n;
        // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = (count + n - 1) / n;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
        columns = (count + n - 1) / n;
    } else {
        RectTransform* rt = rect();
        float width = rt ? rt->size().x - padding.left - padding.right : 0;
        // N cells have only N - 1 gaps, so one spacing is added to the width first: 320 wide with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps rounding error
        // from losing a column that fits exactly.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
        rows = (count + columns - 1) / columns;
    }
    // A fixed row count with no children yields zero columns, and Arrange divides by this value.
    columns = std::max(columns, 1);
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int count = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 0;
    Grid(count, columns, rows);
    // Fewer children than columns take only the width they fill: 2 children in a 4-column grid
    // measure 2 cells.
    columns = std::min(columns, std::max(count, 1));
    float w =
        padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w, h};
}

void GridLayoutGroup::Arrange() {
    RectTransform* rt = rect();
    if (rt == nullptr) {
        return;
    }
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    int columns = 1, rows = 0;
    Grid(count, columns, rows);
    int usedColumns = std::min(columns, std::max(count, 1));
    float blockW = usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x;
    float blockH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    Vec2 size = rt->size();
    Vec2 align = AnchorFractions(childAlignment);
    // The leftover space is shared by the alignment fraction: 80 spare units at 0.5 shift the
    // block by 40.
    float startX = padding.left + (size.x - padding.left - padding.right - blockW) * align.x;
    float startY = padding.top + (size.y - padding.top - padding.bottom - blockH) * align.y;
    for (int i = 0; i < count; ++i) {
        int col = i % columns;
        int row = i / columns;
        SetChild(children[static_cast<size_t>(i)], startX + col * (cellSize.x + spacing.x),
                 startY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
