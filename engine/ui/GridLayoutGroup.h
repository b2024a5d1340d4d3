#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vec2 PreferredSize() const override;

protected:
    void Arrange() override;
    void HashSettings(Hash& h) const override;

private:
    void Grid(int count, int& columns, int& rows) const;
};

}  // namespace engine
