#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;

// The quest window's pictures: the QUEST icons the slots name, the daily
// slot's backgrounds (DAILY_QUEST), the pictures of quest rewards of several
// resources (COLLECTION) and the map's quest button.
struct QuestArt {
    // Every QUEST sprite the quest window names.
    static const std::vector<std::string>& QuestSprites();
    // The characters the daily slot can show, each drawn as "<name>_smile".
    static const std::vector<std::string>& Characters();

    static AtlasBuilder QuestAtlas(const nlohmann::ordered_json* resources);
    static AtlasBuilder DailyQuestAtlas();
    static void AddRewardPictures(AtlasBuilder& collection, const nlohmann::ordered_json& map);
    static void AddHudSprites(AtlasBuilder& hud);

    // The sprites the window and the map's quests need, against what was drawn.
    using HasSprite = std::function<bool(const std::string& atlas, const std::string& sprite)>;
    static void CheckArt(const nlohmann::ordered_json& map, const HasSprite& has,
                         std::vector<std::string>& problems);
};

}  // namespace contentgen
