/*
 * Writes achievement progress to a local log while signed in and counts what arrives at other
 * times. Initialize signs in and runs the callbacks before it returns, so they must be set
 * beforehand to be told. The batch methods pass their items one by one to the single ones.
 */
#include "game/services/wrappers/LocalAchievementsWrapper.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "game/progression/achievements/Achievement.h"
#include "game/progression/achievements/AchievementStat.h"

#include <utility>

namespace game {

LocalAchievementsWrapper::LocalAchievementsWrapper(
    const std::optional<std::filesystem::path>& dataFolder) {
    if (dataFolder) {
        log_.emplace(*dataFolder / FileName);
    }
}

void LocalAchievementsWrapper::Initialize() {
    SignIn();
}

// A repeated call does nothing, so the callbacks run once per sign-in. Without a log the service
// never signs in, which is why the update methods may use log_ after checking only
// _isAuthenticated.
void LocalAchievementsWrapper::SignIn() {
    if (_isAuthenticated || !log_) {
        return;
    }
    // No account to ask for: the local service is signed in at once.
    _isAuthenticated = true;
    // The flag is already set, so progress sent from inside either callback is logged rather than
    // dropped.
    if (_onSignedIn) {
        _onSignedIn(this);
    }
    if (_onAchievementsReady) {
        _onAchievementsReady(this);
    }
}

void LocalAchievementsWrapper::SignOut() {
    if (!_isAuthenticated) {
        return;
    }
    // Cleared before the callback, so updates sent from it are dropped; a later SignIn starts
    // afresh.
    _isAuthenticated = false;
    if (_onSignedOut) {
        _onSignedOut(this);
    }
}

void LocalAchievementsWrapper::SetOnSignedIn(AuthenticateCallback callback) {
    _onSignedIn = std::move(callback);
}

void LocalAchievementsWrapper::SetOnSignedOut(AuthenticateCallback callback) {
    _onSignedOut = std::move(callback);
}

void LocalAchievementsWrapper::SetOnAchievementsReady(AchievementsCallback callback) {
    _onAchievementsReady = std::move(callback);
}

void LocalAchievementsWrapper::UpdateStat(const AchievementStat& stat) {
    if (!_isAuthenticated) {
        ++dropped_;
        return;
    }
    log_->Append("achievements", "stat",
                 {{"id", stat.Id()}, {"progress", int64_t{stat.Progress()}}},
                 engine::Time::wallClock().NowUnixMs());
}

// The pointers must not be null. While signed out, each item counts: three stats add 3 to
// dropped_.
void LocalAchievementsWrapper::UpdateStats(const std::vector<const AchievementStat*>& stats) {
    for (const AchievementStat* stat : stats) {
        UpdateStat(*stat);
    }
}

void LocalAchievementsWrapper::UpdateAchievement(const Achievement& achievement) {
    if (!_isAuthenticated) {
        ++dropped_;
        return;
    }
    // Like Steam's, the desktop service knows the achievements by their Steam names.
    log_->Append("achievements", "achievement",
                 {{"id", achievement.Identifier().SteamId},
                  {"progress", int64_t{achievement.Progress()}},
                  {"total", int64_t{achievement.Total()}},
                  {"complete", achievement.IsComplete()},
                  {"progressive", achievement.IsProgressive()}},
                 engine::Time::wallClock().NowUnixMs());
}

void LocalAchievementsWrapper::UpdateAchievements(
    const std::vector<const Achievement*>& achievements) {
    for (const Achievement* achievement : achievements) {
        UpdateAchievement(*achievement);
    }
}

}  // namespace game
