#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

// Where content sits inside a rectangle (labels, layout groups).
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// x: 0 left .. 1 right; y: 0 top .. 1 bottom.
inline Vec2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
