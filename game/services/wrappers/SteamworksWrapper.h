#pragma once

#include "game/services/wrappers/IAchievements.h"

namespace game {

// Steam: sign-in and achievements. This build has no binding for it, so it
// reports itself unsupported and does nothing; started anyway, it counts as
// signed in at once, as a Steam client that is running always is.
class SteamworksWrapper final : public IAchievements {
public:
    // `supported` stands for a build that has the platform binding.
    explicit SteamworksWrapper(bool supported = false) : supported_(supported) {}

    bool IsSupported() const override { return supported_; }
    void Initialize() override;
    WrapperType GetWrapperType() const override { return WrapperType::STEAMWORKS; }

    const AuthenticateCallback& OnSignedIn() const override { return _onSignedIn; }
    void SetOnSignedIn(AuthenticateCallback callback) override;
    const AuthenticateCallback& OnSignedOut() const override { return _onSignedOut; }
    void SetOnSignedOut(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return false; }
    void SignIn() override {}
    void SignOut() override {}

    const AchievementsCallback& OnAchievementsReady() const override {
        return _onAchievementsReady;
    }
    void SetOnAchievementsReady(AchievementsCallback callback) override;
    bool AchievementsReady() const override { return _achievementsReady; }
    void UpdateStat(const AchievementStat&) override {}
    void UpdateStats(const std::vector<const AchievementStat*>&) override {}
    void UpdateAchievements(const std::vector<const Achievement*>&) override {}
    void UpdateAchievement(const Achievement&) override {}

private:
    AuthenticateCallback _onSignedIn;
    AuthenticateCallback _onSignedOut;
    AchievementsCallback _onAchievementsReady;
    bool _achievementsReady = false;
    bool supported_;
};

}  // namespace game
