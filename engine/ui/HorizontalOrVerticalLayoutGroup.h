/*
 * Declares the layout shared by rows and columns; the subclass picks the direction through the
 * protected constructor.
 */
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// A row (horizontal) or a column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange() override;
    void HashSettings(Hash& h) const override;

private:
    // Axis is 0 for width and 1 for height, whichever way the group runs.
    float ChildSize(RectTransform* child, int axis) const;
    bool vertical_;
};

}  // namespace engine
