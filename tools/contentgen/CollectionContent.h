#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace contentgen {

class AtlasBuilder;

// The collections' own art: the map button's icon and count badge, and one
// picture per paying reward row (the collection row shows its first one).
struct CollectionContent {
    // "icon_collections" and "hud_count_badge".
    static void AddHudSprites(AtlasBuilder& hud);
    // A picture named by each reward row's id, drawn as its resource's icon.
    static void AddRewardSprites(AtlasBuilder& collection, const nlohmann::ordered_json& map,
                                 const nlohmann::ordered_json* resources);
    // A resource's icon under a name of the collection sprites ("collections_energy"
    // is what the free jigsaw's summary shows for an energy reward).
    static void AddResourceIcon(AtlasBuilder& collection, const std::string& name, int type,
                                const nlohmann::ordered_json* resources);
};

}  // namespace contentgen
