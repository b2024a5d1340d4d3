#pragma once

#include "engine/core/Component.h"

namespace game {

// Chooses whether the canvas scales with the screen's width or its height:
// tablets and phones up to 1920 pixels wide keep the width, wider phones the height.
class CanvasMatch final : public engine::Component {
public:
    static constexpr int WIDE_SCREEN_WIDTH = 1920;

    static float MatchFor(int screenWidth, int screenHeight);

protected:
    void Start() override;
};

}  // namespace game
