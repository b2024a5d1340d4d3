#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

// The piece a board's selection names, or null.
inline Puzzle* SelectedPuzzle(const engine::Selector* selection) {
    engine::Selectable* current = selection != nullptr ? selection->current() : nullptr;
    return current != nullptr ? current->gameObject()->GetComponent<Puzzle>() : nullptr;
}

}  // namespace game::Orvo
