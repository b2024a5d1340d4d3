#pragma once

#include "engine/core/Math.h"

namespace engine {

// A shine passing over a sprite, for a renderer without shaders: a band of
// `width` (a fraction of the sprite) at `location` (0 to 1 across it) lifts the
// sprite's colour toward a warm highlight, by `alphaMultiplier` at most, the
// more the nearer the band is to the sprite's middle.
struct ShineSweep {
    float location = 0.0f;
    float width = 0.168f;
    float alphaMultiplier = 0.371f;

    // How strongly the sweep lifts the colour now, 0 to alphaMultiplier.
    float Strength() const;
    // The colour to draw a sprite of colour `base` with.
    Color Apply(Color base) const;
};

}  // namespace engine
