#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One sprite of a layout layer, in picture world units (origin at the centre, y up).
struct SlotImage {
    enum class ImageType : int32_t { Catch = 0, Screen = 1, Hud = 2 };

    int32_t type = 0;  // an ImageType
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
};

struct Layer {
    enum class LayerType : int32_t { Deco = 0, Item = 1, Anim = 2 };

    int32_t type = 0;  // a LayerType
    // For an item layer: the item id, also its localization id.
    std::string name;
    std::vector<SlotImage> images;
};

// The layout of one scene version, back to front.
struct Layers {
    std::vector<Layer> layers;
};

}  // namespace game
