#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace game::Orvo {

class Puzzle;

// Moves a piece to a position at once; OnSnapComplete follows each snap.
class PuzzleSnapper : public engine::Component {
public:
    engine::Signal<> OnSnapComplete;

    virtual void Snap(Puzzle& puzzle, engine::Vec3 position);
};

}  // namespace game::Orvo
