#pragma once

namespace contentgen {

class AtlasBuilder;

// The guided tour's pictures: the speech bubble, the pointing arrow, the next
// arrow and the pointing hand in the interface sprites, and the guide's
// portrait "PlayerImage" among the other sprites.
struct TutorialArt {
    static void AddUiSprites(AtlasBuilder& ui);
    static void AddOtherSprites(AtlasBuilder& other);
};

}  // namespace contentgen
