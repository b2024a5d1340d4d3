#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/progression/achievements/Achievement.h"
#include "game/progression/achievements/AchievementStat.h"

#include <memory>
#include <vector>

namespace game {

class IAchievements;
class IAuthenticate;

// The nine progress counters and the thirty achievements on them. Nothing is
// saved: the first map start of a run recounts from the save, the game's events
// count on, and every change goes to the platform achievement services.
class AchievementsManager final : public engine::Component {
public:
    AchievementsManager();
    ~AchievementsManager() override;

    // Once per run, from the map's start: counts, completes and pushes
    // everything, then signs in to each service.
    void Authenticate();
    bool IsAuthenticated() const { return _isAuthenticated; }

    const std::vector<const AchievementStat*>& Stats() const { return _statList; }
    const std::vector<const Achievement*>& AchievementList() const { return _achievementList; }
    // Null for a name that is not one of the counters or achievements.
    const AchievementStat* FindStat(const std::string& id) const;
    const Achievement* FindAchievement(const std::string& steamId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
    void PushAll(IAchievements& wrapper);
    void OnStatChanged(const AchievementStat& stat);
    void OnAchievementComplete(const Achievement& achievement);
    void OnSignedIn(IAuthenticate* wrapper);
    static std::vector<IAchievements*> Wrappers();

    std::vector<std::unique_ptr<AchievementStat>> _stats;
    std::vector<std::unique_ptr<Achievement>> _achievements;
    bool _isAuthenticated = false;
    // The same objects as the wrappers take them.
    std::vector<const AchievementStat*> _statList;
    std::vector<const Achievement*> _achievementList;
    std::vector<engine::Subscription> _listeners;
    // The services that were not ready and got the sign-in handler.
    std::vector<IAchievements*> _waiting;
};

}  // namespace game
