/*
 * Places children one after another along a main axis and aligns them on the cross axis, with one
 * body of code serving rows and columns. PreferredSize and Arrange both measure through ChildSize,
 * which picks between a child's preferred and current size. Arrange then hands spare room either
 * to the children themselves or to the slots around them, depending on whether the group controls
 * their main size.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Everything Arrange and PreferredSize read from the settings belongs here; a field left out could
// change without altering the signature.
void HorizontalOrVerticalLayoutGroup::HashSettings(Hash& h) const {
    LayoutGroup::HashSettings(h);
    h.Put(spacing);
    h.Put(childControlWidth);
    h.Put(childControlHeight);
    h.Put(childForceExpandWidth);
    h.Put(childForceExpandHeight);
    h.Put(reverseArrangement);
    h.Put(vertical_);
}

// Axis 0 is width and 1 is height. A controlled child with no preference measures 0, since
// PreferredSizeOf clamps unset sizes; an uncontrolled one keeps its current size.
float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    if (!controlled) {
        return axis == 0 ? child->size().x : child->size().y;
    }
    bool has = false;
    Vec2 p = PreferredSizeOf(child, has);
    return axis == 0 ? p.x : p.y;
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    int main = vertical_ ? 1 : 0;
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        along += ChildSize(c, main);
        across = std::max(across, ChildSize(c, 1 - main));
    }
    // The guard also protects the unsigned size() - 1 from wrapping when there are no children.
    if (children.size() > 1) {
        along += spacing * static_cast<float>(children.size() - 1);
    }
    float padMain = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    float padCross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    along += padMain;
    across += padCross;
    return vertical_ ? Vec2{across, along} : Vec2{along, across};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* rt = rect();
    if (rt == nullptr) {
        return;
    }
    auto children = LayoutChildren();
    if (reverseArrangement) {
        // Only this local list is reversed; the order in the tree stays as it is.
        std::reverse(children.begin(), children.end());
    }
    if (children.empty()) {
        return;
    }
    int main = vertical_ ? 1 : 0;
    Vec2 size = rt->size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float availMain = vertical_ ? innerH : innerW;
    float availCross = vertical_ ? innerW : innerH;
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<float> mainSizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    float flexTotal = 0;
    for (RectTransform* c : children) {
        mainSizes.push_back(ChildSize(c, main));
        total += mainSizes.back();
        Vec2 flex = FlexibleOf(c);
        // Forced expansion gives each child weight 1 and ignores its flexible size.
        flexTotal += expandMain ? 1.0f : (vertical_ ? flex.y : flex.x);
    }
    float extra = availMain - total;
    // Children only ever grow here. When they need more than is available, they keep their sizes
    // and run past the end.
    bool grow = controlMain && extra > 0 && flexTotal > 0;
    if (grow) {
        for (size_t i = 0; i < children.size(); ++i) {
            Vec2 flex = FlexibleOf(children[i]);
            float weight = expandMain ? 1.0f : (vertical_ ? flex.y : flex.x);
            // With 140 spare and weights 1 and 3, sizes 50 and 100 become 85 and 205.
            mainSizes[i] += extra * weight / flexTotal;
        }
        total = availMain;
    }
    Vec2 align = AnchorFractions(childAlignment);
    float alignMain = vertical_ ? align.y : align.x;
    float alignCross = vertical_ ? align.x : align.y;
    // Grown children fill the axis, so nothing is left to align. The clamp makes an overflowing
    // line start at the padding.
    float pos = (grow ? 0.0f : std::max(0.0f, availMain - total) * alignMain);
    // Unstretched items may also sit further along when the space is unused.
    if (!controlMain && expandMain && children.size() > 0 && extra > 0) {
        // The spare room goes into the slots below, so shifting the start as well would count it
        // twice.
        pos = 0;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float crossSize = ChildSize(c, 1 - main);
        if (controlCross && expandCross) {
            crossSize = availCross;
        }
        float crossPos = (availCross - crossSize) * alignCross;
        float mainSize = mainSizes[i];
        float slot = mainSize;
        if (!controlMain && expandMain && extra > 0) {
            // Sizes stay as they are while each child gets an equal share of the spare room: 60
            // over 3 children makes each slot 20 wider, and at alignment 0.5 the child sits 10
            // into it.
            slot = mainSize + extra / static_cast<float>(children.size());
        }
        float offsetInSlot = (slot - mainSize) * alignMain;
        if (vertical_) {
            SetChild(c, padding.left + crossPos, padding.top + pos + offsetInSlot, crossSize,
                     mainSize);
        } else {
            SetChild(c, padding.left + pos + offsetInSlot, padding.top + crossPos, mainSize,
                     crossSize);
        }
        pos += slot + spacing;
    }
}

}  // namespace engine
