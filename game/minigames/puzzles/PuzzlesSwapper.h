#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game::Orvo {

class Puzzle;

// Exchanges two pieces' places at once; OnSwapComplete follows each swap.
class PuzzlesSwapper : public engine::Component {
public:
    engine::Signal<> OnSwapComplete;

    virtual void Swap(Puzzle& puzzleA, Puzzle& puzzleB);
};

}  // namespace game::Orvo
