#pragma once

namespace contentgen {

class AtlasBuilder;

// The books window's art: per kind the cover, its inside, the pages under it
// and the open right page, the count faces, a glow, the shelf and the reading
// room's wall; and the map button's icon.
struct BookContent {
    static void AddSprites(AtlasBuilder& other);
    static void AddHudSprites(AtlasBuilder& hud);
};

}  // namespace contentgen
