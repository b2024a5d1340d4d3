/*
 * Keeps the player's resource amounts in the save as a list of type and value pairs. Read adds to
 * the amounts the player already holds, so loading twice would double them.
 */
#include "game/save/PlayerManager.h"
#include "game/save/StartResources.h"
#include "game/save/parts/SaveParts.h"

#include <algorithm>

namespace game::saveparts {

void ResourcesPart::Read(PlayerManager& p, const SaveData& loaded) {
    // Added straight back: loading is not spending, so no energy rule and no report.
    for (const ResourceData& r : loaded.resourceData) {
        auto resource = static_cast<Config::Resources>(r.type);
        auto it = std::find_if(p.resources.begin(), p.resources.end(),
                               [&](const auto& e) { return e.first == resource; });
        if (it == p.resources.end()) {
            p.resources.emplace_back(resource, r.value);
        } else {
            // Added as unsigned, since signed overflow is undefined: a type listed twice with 5
            // and 7 gives 12, and 2147483647 plus 1 wraps to -2147483648.
            it->second = static_cast<int32_t>(static_cast<uint32_t>(it->second) +
                                              static_cast<uint32_t>(r.value));
        }
    }
}

PartValue<std::vector<ResourceData>> ResourcesPart::Write(const PlayerManager& p, const SaveData&) {
    std::vector<ResourceData> out;
    for (const auto& [r, v] : p.resources) {
        ResourceData d;
        d.type = static_cast<int32_t>(r);
        d.value = v;
        out.push_back(d);
    }
    return out;
}

void ResourcesPart::Default(PlayerManager& p, SaveData&) {
    for (const StartAmount& a : START_RESOURCES) {
        // Start amounts go through AddResource, not straight into the list as Read puts them.
        p.AddResource(a.resource, a.value, std::string(), true, false, false);
    }
}

}  // namespace game::saveparts
