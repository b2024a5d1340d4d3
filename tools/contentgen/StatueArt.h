#pragma once

#include "tools/contentgen/AtlasBuilder.h"

namespace contentgen {

struct ContentSources;

// The statues' art: the "STATUE" list with each statue's figure on its sector
// ("{sector}_statue", one map unit a pixel, standing on its base) and its
// shop picture ("{sector}_bg_img"), and the "crystal" price icon of the shop rows.
class StatueArt {
public:
    static AtlasBuilder Atlas(const ContentSources& src);
    static void AddCrystalSprite(AtlasBuilder& resource);
};

}  // namespace contentgen
