#pragma once

#include <set>
#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;

// What the safe offer needs from the content: the store ids of the map's
// safes (the store must price them) and the safe's picture on the map.
struct SafeContent {
    static std::set<std::string> MoneyIds(const ContentSources& src);
    // "safe_icon" of the map interface.
    static void AddPanelSprites(AtlasBuilder& ui);
};

}  // namespace contentgen
