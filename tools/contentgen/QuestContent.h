#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentgen {

// What the quests need from the content: quests a player can finish, each
// type's target present in the map, a daily quest whose targets move, and the
// texts their descriptions fill in.
struct QuestContent {
    // Regular quests the map needs so a finished one has a replacement.
    static constexpr int MIN_REGULAR = 5;

    // The quests' records against the rest of the map.
    static void CheckQuests(const nlohmann::ordered_json& map, std::vector<std::string>& problems);
    // The lockit ids the quests name: each description and, for a quest with a
    // target id, the target's name that fills its "{0}".
    static std::set<std::string> LockitIds(const nlohmann::ordered_json& map);
    // A description may use "{0}" only when its quest has a target id.
    static void CheckTexts(const nlohmann::ordered_json& map, const std::string& language,
                           const std::map<std::string, std::string>& texts,
                           std::vector<std::string>& problems);
};

}  // namespace contentgen
