#pragma once

#include <string_view>

namespace game {

// Grants the special object "Crest" of "summer_fair" to players past its second star.
class Patch_0003 {
public:
    static constexpr std::string_view SectorId = "sector_31";
    static constexpr std::string_view LocationId = "summer_fair";
    static constexpr std::string_view SpecialObjectId = "Crest";
    static void Apply();
};

}  // namespace game
