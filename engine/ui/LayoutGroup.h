#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// Arranges the active children of its object. Children are placed from the
// top-left corner (their anchors are set there). With fitWidth/fitHeight the
// group also resizes its own rectangle to what the children need, which is
// what a scroll view's content wants.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitWidth = false;
    bool fitHeight = false;

    // Arranges the children now.
    void Rebuild();
    // Size the children need, padding included.
    virtual Vec2 PreferredSize() const = 0;

    // Rebuilds every enabled group under root, inner groups first.
    static void RebuildUnder(GameObject* root);
    // What a group reads of a child: x width, y height (layout element, label, group).
    static Vec2 PreferredSizeOf(RectTransform* child, bool& hasPreferred);
    static Vec2 FlexibleOf(RectTransform* child);

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rect() const;
    virtual void Arrange() = 0;
    // Places a child by its top-left offset inside this rectangle.
    void SetChild(RectTransform* child, float x, float y, float w, float h) const;
};

}  // namespace engine
