#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "game/minigames/puzzles/PuzzlesController.h"

#include <utility>

namespace engine {
class FingerEvents;
class Selector;
}  // namespace engine

namespace game::Orvo {

class PuzzleRotator;

// Pieces turn about a common centre, so a piece's angle decides where it
// shows: at rest piece i stands 360 div n degrees times i clockwise of the
// first place. Tap a piece, then another: the two trade their angular
// places. Solved when every piece stands at 0 degrees.
class RotationPuzzlesController : public PuzzlesController {
public:
    engine::Ref<PuzzleRotator> _rotator;
    engine::Ref<engine::Selector> _selection;
    engine::Ref<engine::FingerEvents> _fingerDown;
    engine::Ref<Puzzle> _selectedPuzzle;
    engine::Ref<Puzzle> _puzzleA;
    engine::Ref<Puzzle> _puzzleB;

    void Initialize() override;
    void Clean() override;
    void InitializePuzzle(Puzzle& puzzle) override;
    void VerifyPuzzles() override;
    // Once per pair, after both turns have ended.
    virtual void OnRotationComplete();

    // The selected piece tapped again is ignored; another turns the pair.
    void OnPuzzleSelect(Puzzle& puzzle);
    void Rotate(Puzzle& puzzleA, Puzzle& puzzleB);
    // The turns that trade A's and B's places: A's first, then B's.
    static std::pair<int, int> PairTurns(int count, int indexA, int indexB, float rotationA,
                                         float rotationB);
    bool Turning() const { return rotatorSub_.Active(); }

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnPieceTurned();

    engine::Subscription fingerSub_;
    engine::Subscription rotatorSub_;
    int turnsLeft_ = 0;
};

}  // namespace game::Orvo
