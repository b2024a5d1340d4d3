#pragma once

#include <array>
#include <string_view>

namespace game {

// Platform ids of an older set of goals (sectors, upgrades, prestige, scenes,
// books, flying objects, levels, collection awards, minigames). Kept for the
// store listings that still name them; the game reads none of them.
struct Achievements {
    // Google Play Games.
    static constexpr std::array<std::string_view, 2> UnlockSectors = {"CgkIq4vL2ewTEAIQAQ",
                                                                      "CgkIq4vL2ewTEAIQAg"};
    static constexpr std::array<std::string_view, 2> UpgradeSectors = {"CgkIq4vL2ewTEAIQAw",
                                                                       "CgkIq4vL2ewTEAIQBA"};
    static constexpr std::string_view ReachPrestige = "CgkIq4vL2ewTEAIQBQ";
    static constexpr std::string_view UnlockScenes = "CgkIq4vL2ewTEAIQBg";
    static constexpr std::string_view OpenSpecialBook = "CgkIq4vL2ewTEAIQBw";
    static constexpr std::string_view OpenUniqueBook = "CgkIq4vL2ewTEAIQCA";
    static constexpr std::string_view BuyFlyingObject = "CgkIq4vL2ewTEAIQCQ";
    static constexpr std::string_view ReachLevel = "CgkIq4vL2ewTEAIQCg";
    static constexpr std::string_view CollectionAward = "CgkIq4vL2ewTEAIQCw";
    static constexpr std::string_view CompleteMinigames = "CgkIq4vL2ewTEAIQDA";

    // Game Center.
    static constexpr std::string_view iOSUnlock10Sectors = "1";
    static constexpr std::string_view iOSUnlock25Sectors = "2";
    static constexpr std::string_view iOSUpgrade10Sectors = "3";
    static constexpr std::string_view iOSUpgrade25Sectors = "4";
    static constexpr std::string_view iOSReachPrestige = "5";
    static constexpr std::string_view iOSUnlockScenes = "6";
    static constexpr std::string_view iOSOpenSpecialBook = "7";
    static constexpr std::string_view iOSOpenUniqueBook = "8";
    static constexpr std::string_view iOSBuyFlyingObject = "9";
    static constexpr std::string_view iOSReachLevel10 = "10";
    static constexpr std::string_view iOSCollectionAward = "11";
    static constexpr std::string_view iOSComplete3Minigames = "12";
};

}  // namespace game
