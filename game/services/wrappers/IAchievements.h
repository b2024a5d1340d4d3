#pragma once

#include "game/services/wrappers/IAuthenticate.h"

#include <functional>
#include <vector>

namespace game {

// Defined with the achievements; the wrappers only pass them on.
class Achievement;
class AchievementStat;

// The platform's achievement and statistics services.
class IAchievements : public virtual IAuthenticate {
public:
    using AchievementsCallback = std::function<void(IAchievements*)>;

    virtual const AchievementsCallback& OnAchievementsReady() const = 0;
    virtual void SetOnAchievementsReady(AchievementsCallback callback) = 0;
    virtual bool AchievementsReady() const = 0;
    virtual void UpdateStat(const AchievementStat& stat) = 0;
    // The manager's own counters and achievements, which live as long as it does.
    virtual void UpdateStats(const std::vector<const AchievementStat*>& stats) = 0;
    virtual void UpdateAchievements(const std::vector<const Achievement*>& achievements) = 0;
    virtual void UpdateAchievement(const Achievement& achievement) = 0;
};

}  // namespace game
