/*
 * Runs the start and end of a puzzle round for the derived kinds. Initialize restarts the random
 * stream, fetches the pieces from the creator, passes the live ones to InitializePuzzle and then
 * to the mixer, so a kind sets its pieces up before they are scrambled. The list made there is
 * what IndexOf and OnDestroy later walk, skipping pieces that are gone.
 */
#include "game/minigames/puzzles/PuzzlesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"
#include "game/minigames/puzzles/PuzzlesMixer.h"

#include <algorithm>

namespace game::Orvo {

std::string PuzzlesController::StreamId() {
    return GameManager::LocationId;
}

void PuzzlesController::Awake() {
    touch_ = &engine::Gestures::Get();
}

void PuzzlesController::Initialize() {
    // Restarted before the mixer draws, so the scramble does not depend on how many draws an
    // earlier run took.
    random_ = engine::Random::Stream(StreamId());
    _puzzles.clear();
    if (PuzzlesCreator* creator = _creator.Get()) {
        _puzzles = creator->CreatePuzzlesList();
    }
    for (const engine::Ref<Puzzle>& ref : _puzzles) {
        if (Puzzle* p = ref.Get()) {
            InitializePuzzle(*p);
        }
    }
    if (PuzzlesMixer* mixer = _mixer.Get()) {
        mixer->Shuffle(_puzzles, random_);
    }
    // Where the mixer left each piece: what a seeded play script taps.
    if (engine::Log::Enabled(engine::LogLevel::Debug)) {
        for (const engine::Ref<Puzzle>& ref : _puzzles) {
            if (const Puzzle* p = ref.Get()) {
                const engine::Vec3 at = p->transform()->position();
                engine::Log::Debug("puzzle: \"{}\" at ({:.0f}, {:.0f}) turned {:.0f}",
                                   p->gameObject()->name(), at.x, at.y, p->transform()->rotation());
            }
        }
    }
    engine::Input::SetMultiTouchEnabled(false);
}

void PuzzlesController::Clean() {
    engine::Input::SetMultiTouchEnabled(true);
}

void PuzzlesController::FinalizePuzzles() {
    OnPuzzlesComplete.Dispatch();
}

int PuzzlesController::IndexOf(const Puzzle* puzzle) const {
    // Entries whose piece is gone still count, so indices do not shift; a null argument matches
    // the first such entry.
    auto it = std::find_if(_puzzles.begin(), _puzzles.end(),
                           [puzzle](const engine::Ref<Puzzle>& p) { return p.Get() == puzzle; });
    return it == _puzzles.end() ? -1 : static_cast<int>(it - _puzzles.begin());
}

// FinalizePuzzle is called for the pieces still alive, while touch_ is still set for a kind that
// needs it there.
void PuzzlesController::OnDestroy() {
    for (const engine::Ref<Puzzle>& ref : _puzzles) {
        if (Puzzle* p = ref.Get()) {
            FinalizePuzzle(*p);
        }
    }
    touch_ = nullptr;
}

}  // namespace game::Orvo
