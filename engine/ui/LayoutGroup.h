#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <cstddef>
#include <cstdint>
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
    // The same for groups already found (active, in tree order).
    static void RebuildAll(const std::vector<LayoutGroup*>& groups);
    // A fingerprint of all the groups read and write: their settings and
    // rectangles, and each layout child's rectangle, activity, layout element,
    // label and sprite. Equal before and after a frame means a rebuild would
    // change nothing.
    static uint64_t Signature(const std::vector<LayoutGroup*>& groups);
    // What a group reads of a child: x width, y height (layout element, label, group).
    static Vec2 PreferredSizeOf(RectTransform* child, bool& hasPreferred);
    static Vec2 FlexibleOf(RectTransform* child);

    // Mixes a value into a signature.
    struct Hash {
        uint64_t value = 1469598103934665603ull;
        void Bytes(const void* data, size_t size);
        template <typename T>
        void Put(const T& v) {
            Bytes(&v, sizeof v);
        }
    };

protected:
    // The settings of this kind of group; subclasses add theirs.
    virtual void HashSettings(Hash& h) const;
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rect() const;
    virtual void Arrange() = 0;
    // Places a child by its top-left offset inside this rectangle.
    void SetChild(RectTransform* child, float x, float y, float w, float h) const;
};

}  // namespace engine
