#pragma once

#include <cstdint>
#include <vector>

namespace game {

// Where a total score stands among a location's star thresholds: the star
// being filled and how full it is. A total equal to a threshold has not yet
// earned that star (the player's star count says the same), so it shows that
// star full rather than the next one empty.
struct StarAnimationData {
    int32_t Index = 0;
    float FillAmount = 0.0f;

    static StarAnimationData From(int32_t total, const std::vector<int32_t>& stars) {
        const auto count = static_cast<int32_t>(stars.size());
        for (int32_t i = 0; i < count; ++i) {
            if (total > stars[static_cast<size_t>(i)]) {
                continue;
            }
            const float low = i == 0 ? 0.0f : static_cast<float>(stars[static_cast<size_t>(i - 1)]);
            const float span = static_cast<float>(stars[static_cast<size_t>(i)]) - low;
            float fill = span > 0.0f ? (static_cast<float>(total) - low) / span : 1.0f;
            fill = fill < 0.0f ? 0.0f : (fill > 1.0f ? 1.0f : fill);
            return {i, fill};
        }
        return {count > 0 ? count - 1 : 0, 1.0f};
    }
};

}  // namespace game
