#pragma once

#include <string_view>

namespace game {

// Gives back "sector_16": locks it again and returns its sector currency.
class Patch_0002 {
public:
    static constexpr std::string_view SectorIdToLock = "sector_16";
    static void Apply();
};

}  // namespace game
