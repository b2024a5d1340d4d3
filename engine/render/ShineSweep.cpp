#include "engine/render/ShineSweep.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ShineSweep::Strength() const {
    // The band's distance from the middle, in band widths: full strength on
    // the middle, a glimmer while it enters and leaves.
    const float half = std::max(width, 0.001f);
    const float near = std::clamp(1.0f - std::fabs(location - 0.5f) / (0.5f + half), 0.0f, 1.0f);
    return std::clamp(alphaMultiplier, 0.0f, 1.0f) * (0.35f + 0.65f * near);
}

Color ShineSweep::Apply(Color base) const {
    const float s = Strength();
    const Color highlight{1.0f, 0.86f, 0.45f, base.a};
    return {Lerp(base.r, highlight.r, s), Lerp(base.g, highlight.g, s),
            Lerp(base.b, highlight.b, s), base.a};
}

}  // namespace engine
