#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// A step's target copy stands where the real control stands and looks like
// it: these put a copy (or an overlay's centre) over the real control on
// screen, whatever canvas each lives in.
class TargetCopy {
public:
    // Moves and sizes `copy` over `real`.
    static void PlaceOver(engine::RectTransform* copy, const engine::RectTransform* real);
    // Moves `rt`'s centre onto `target`'s centre; its size stays.
    static void CentreOn(engine::RectTransform* rt, const engine::RectTransform* target);
    // Puts a down-pointing arrow just above `target` (`gap` between them).
    static void PointAt(engine::RectTransform* arrow, const engine::RectTransform* target,
                        float gap = 20.0f);
    // All of it for one target: the copy mirrors `real` and stands over it,
    // the overlay (when given) is centred on the copy and, with a hole
    // fraction, sized so that the hole frames the copy; the arrow (when
    // given) points at it.
    static void Stand(engine::GameObject* copy, const engine::GameObject* real,
                      engine::RectTransform* overlay, engine::RectTransform* arrow,
                      engine::Vec2 hole = {});
    // Sizes the overlay so that its hole of `hole` (fractions) frames `target`.
    static void FrameHole(engine::RectTransform* overlay, const engine::RectTransform* target,
                          engine::Vec2 hole);
    // Gives `copy` the look of `real`: its image, and copies of the images
    // and labels under it as they are now (the copy's own children are
    // replaced). A tap on any picture under the copy reaches the copy; its
    // labels take none. A control drawn only by its children leaves the
    // copy's own face clear.
    static void Mirror(engine::GameObject* copy, const engine::GameObject* real);
};

}  // namespace game
