#pragma once

#include "tools/contentgen/AtlasBuilder.h"

namespace contentgen {

// The art of the sector windows, the world tooltips and the clouds: bubbles
// and their icons, the clock of the speed-up, the bars of requirement rows and
// the cloud puffs over the sectors not yet owned.
class SectorProgressionArt {
public:
    // Bubbles, icons and the clock, into the UI-elements list.
    static void AddTooltipSprites(AtlasBuilder& ui);
    // The "OTHER" list: the bars of the requirement and cost rows.
    static AtlasBuilder OtherAtlas();
    // The cloud puffs "cloud_1".."cloud_3", one map unit a pixel, into the sectors list.
    static void AddCloudSprites(AtlasBuilder& sectors);
};

}  // namespace contentgen
