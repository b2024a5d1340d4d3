#pragma once

#include "game/services/wrappers/IAchievementsViewer.h"
#include "game/services/wrappers/ILeaderboardsViewer.h"

namespace game {

// Google Play Games: sign-in, achievements and leaderboards. This build has no
// binding for it, so it reports itself unsupported and does nothing.
class GooglePlayServicesWrapper final : public IAchievementsViewer, public ILeaderboardsViewer {
public:
    // `supported` stands for a build that has the platform binding.
    explicit GooglePlayServicesWrapper(bool supported = false) : supported_(supported) {}

    bool IsSupported() const override { return supported_; }
    void Initialize() override {}
    WrapperType GetWrapperType() const override { return WrapperType::GOOGLE_PLAY_SERVICES; }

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
    bool AchievementsReady() const override { return false; }
    void UpdateStat(const AchievementStat&) override {}
    void UpdateStats(const std::vector<const AchievementStat*>&) override {}
    void UpdateAchievements(const std::vector<const Achievement*>&) override {}
    void UpdateAchievement(const Achievement&) override {}

    void ShowAchievements() override {}
    void ShowLeaderboards() override {}

    // The platform's answer to a sign-in; nothing calls it without a binding.
    void OnAuthenticationResult(bool) {}

private:
    AuthenticateCallback _onSignedIn;
    AuthenticateCallback _onSignedOut;
    AchievementsCallback _onAchievementsReady;
    [[maybe_unused]] bool _isAuthenticating = false;
    bool supported_;
};

}  // namespace game
