#pragma once

namespace contentgen {

class AtlasBuilder;

// The pairs game's two card sides in the "OTHER" list: square, and one world
// unit per pixel, as the game lays its grid out in card pixels.
class MemoryCardArt {
public:
    static constexpr int CARD_SIZE = 200;
    static void AddOtherSprites(AtlasBuilder& other);
};

}  // namespace contentgen
