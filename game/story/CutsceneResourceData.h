#pragma once

#include <string>
#include <vector>

namespace game::Cutscene {

// What a story location downloads before its scene loads: its videos to the
// device, then its content bundle (whose name is also its sprite atlas's).
struct CutsceneResourceData {
    std::string Id;
    std::string AssetBundleName;
    std::vector<std::string> Videos;
};

}  // namespace game::Cutscene
