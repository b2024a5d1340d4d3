#pragma once

#include "game/story/Action.h"

namespace game::Cutscene {

// Base of the tap actions that nudge a player who taps the wrong place.
class FallbackAction : public Action {
public:
    // Process-wide gate of the nudges: state validators switch it off once
    // their states are final, and every cutscene root switches it on again.
    static inline bool Enabled = true;
};

}  // namespace game::Cutscene
