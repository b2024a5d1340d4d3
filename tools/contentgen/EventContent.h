#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;

// What the timed effects need from the content: definitions the game can
// run, and the map's effect icon.
struct EventContent {
    static constexpr const char* GAME_EFFECT_ICON = "game_effect_icon";
    // The promo-code window's texts.
    static constexpr const char* PROMO_CODE_LOCKITS[] = {
        "promo_code_title", "promo_code_desc", "promo_code_placeholder", "promo_code_confirm"};

    // "game_effect_icon": a glowing badge with a bolt and a rising arrow.
    static void AddIconSprites(AtlasBuilder& ui);
    // Unique ids, decimal start and end values, and intervals above 0.
    static void CheckEffects(const nlohmann::ordered_json& map, std::vector<std::string>& problems);
};

}  // namespace contentgen
