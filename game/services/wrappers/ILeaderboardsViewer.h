#pragma once

#include "game/services/wrappers/ILeaderboards.h"

namespace game {

// A platform that shows its own leaderboards screen.
class ILeaderboardsViewer : public virtual ILeaderboards {
public:
    virtual void ShowLeaderboards() = 0;
};

}  // namespace game
