#pragma once

#include <set>
#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;

// What the special promotions need from the content: the store ids of the
// remote promotions file, the map's promotion and wheel icons and the
// discount badge, and the pictures of the fixed bundle's goods.
struct PromotionContent {
    static constexpr const char* REMOTE_PROMOTIONS = "SpecialPromotions.json";

    // The Google Play ids of the fixed bundles and of every tier (the store must price them).
    static std::set<std::string> MoneyIds(const ContentSources& src,
                                          std::vector<std::string>& problems);
    // "special_promotion_icon", "wheel_of_fortune_icon" and "discount_badge".
    static void AddIconSprites(AtlasBuilder& ui);
    // The goods' pictures the promotion items name.
    static AtlasBuilder SpecialPromotionsAtlas();
};

}  // namespace contentgen
