#pragma once

#include "game/services/wrappers/IAuthenticate.h"

namespace game {

// The platform's leaderboards; the game posts nothing to them yet.
class ILeaderboards : public virtual IAuthenticate {};

}  // namespace game
