#pragma once

#include "game/services/wrappers/IAchievements.h"

namespace game {

// A platform that shows its own achievements screen.
class IAchievementsViewer : public virtual IAchievements {
public:
    virtual void ShowAchievements() = 0;
};

}  // namespace game
