#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace engine {
class Gestures;
}

namespace game::Orvo {

class Puzzle;
class PuzzlesCreator;
class PuzzlesMixer;

// The frame of every puzzle kind: it asks the creator for the pieces, lets
// the kind set each up, has the mixer scramble them, and raises
// OnPuzzlesComplete once the kind finds the puzzle solved. Multi-touch is off
// from Initialize to Clean.
class PuzzlesController : public engine::Component {
public:
    engine::Signal<> OnPuzzlesComplete;
    engine::Ref<PuzzlesMixer> _mixer;
    engine::Ref<PuzzlesCreator> _creator;
    std::vector<engine::Ref<Puzzle>> _puzzles;

    virtual void Initialize();
    virtual void Clean();
    virtual void InitializePuzzle(Puzzle& /*puzzle*/) {}
    virtual void FinalizePuzzle(Puzzle& /*puzzle*/) {}
    // Tests whether the puzzle is solved and then calls FinalizePuzzles.
    virtual void VerifyPuzzles() = 0;
    virtual void FinalizePuzzles();

    const std::vector<engine::Ref<Puzzle>>& GetPuzzles() const { return _puzzles; }
    // Where the pieces' index is in the list, -1 when it is none of them.
    int IndexOf(const Puzzle* puzzle) const;

    // The draws of the current run (the mixer's, a tray's): a stream of the
    // current location, started anew by every Initialize.
    engine::Random& random() { return random_; }
    static std::string StreamId();

protected:
    void Awake() override;
    void OnDestroy() override;

    // The scene's touch service; derived kinds switch it off while pieces move.
    engine::Gestures* touch_ = nullptr;

private:
    engine::Random random_;
};

}  // namespace game::Orvo
