#pragma once

namespace contentgen {

class AtlasBuilder;
struct ContentSources;

// The wheel of fortune's art: the wheel, its sectors, studs and pointer, the
// start hint's hand, and an icon for every picture the wheels name.
class WheelContent {
public:
    static void AddSprites(AtlasBuilder& wheel, const ContentSources& src);
};

}  // namespace contentgen
