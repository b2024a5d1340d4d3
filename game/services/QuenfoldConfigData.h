#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The second publisher's small remote configuration of its interstitial ads.
// Nothing in the game reads it.
struct QuenfoldConfigData {
    int32_t MinLocationsPlayed = 0;
    int32_t InterstitialAdFrequency = 0;

    // Nothing unless the text (a leading byte-order mark dropped) is a JSON
    // object holding both fields as 32-bit integers.
    static std::optional<QuenfoldConfigData> FromJson(std::string_view text);

    bool operator==(const QuenfoldConfigData&) const = default;
};

}  // namespace game
