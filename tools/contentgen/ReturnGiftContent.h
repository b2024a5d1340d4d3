#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;

// What the return gifts need from the content: gifts the window can pay, its
// art and its texts.
struct ReturnGiftContent {
    // The gift's map button, in MAP_HUD.
    static constexpr const char* GIFT_ICON = "icon_return_gift";
    // The window's sparkle and the glow behind the gift, in UI_ELEMENTS.
    static constexpr const char* UI_SPRITES[] = {"return_gift_sparkle", "return_gift_halo"};
    static constexpr const char* LOCKITS[] = {"return_gift_title", "return_gift_desc",
                                              "return_gift_infinite_energy", "return_gift_claim",
                                              "return_gift_play"};
    // The resources the window has sparkles for (its children "ENERGY" and
    // "MAIN_CURRENCY"), by their codes.
    static constexpr int PAID_RESOURCES[] = {5, 2};

    static void AddHudSprites(AtlasBuilder& hud);
    static void AddUiSprites(AtlasBuilder& ui);
    // Unique named gifts of a resource the window can pay, with an amount and
    // an absence above 0.
    static void CheckGifts(const nlohmann::ordered_json& map, std::vector<std::string>& problems);
};

}  // namespace contentgen
