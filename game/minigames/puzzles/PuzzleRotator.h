#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game::Orvo {

class Puzzle;

// Turns a piece by an angle about z at once; OnRotationComplete follows each turn.
class PuzzleRotator : public engine::Component {
public:
    engine::Signal<> OnRotationComplete;

    virtual void Rotate(Puzzle& puzzle, int eulerAngle);
};

}  // namespace game::Orvo
