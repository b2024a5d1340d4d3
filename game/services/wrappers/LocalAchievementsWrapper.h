#pragma once

#include "engine/platform/JsonLinesLog.h"
#include "game/services/wrappers/IAchievements.h"

#include <filesystem>
#include <optional>

namespace game {

// The desktop's achievement service, a local stand-in as the analytics have:
// every counter and achievement it is sent becomes a JSON line ("achievements",
// events "stat" and "achievement") in "achievements.jsonl" in the data folder.
// There is no account to sign in to, so it is signed in as soon as it starts.
class LocalAchievementsWrapper final : public IAchievements {
public:
    static constexpr const char* FileName = "achievements.jsonl";

    // Without a data folder there is nowhere to write: unsupported.
    explicit LocalAchievementsWrapper(const std::optional<std::filesystem::path>& dataFolder);

    bool IsSupported() const override { return log_.has_value(); }
    void Initialize() override;
    WrapperType GetWrapperType() const override { return WrapperType::LOCAL; }

    const AuthenticateCallback& OnSignedIn() const override { return _onSignedIn; }
    void SetOnSignedIn(AuthenticateCallback callback) override;
    const AuthenticateCallback& OnSignedOut() const override { return _onSignedOut; }
    void SetOnSignedOut(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return _isAuthenticated; }
    void SignIn() override;
    void SignOut() override;

    const AchievementsCallback& OnAchievementsReady() const override {
        return _onAchievementsReady;
    }
    void SetOnAchievementsReady(AchievementsCallback callback) override;
    bool AchievementsReady() const override { return _isAuthenticated; }
    void UpdateStat(const AchievementStat& stat) override;
    void UpdateStats(const std::vector<const AchievementStat*>& stats) override;
    void UpdateAchievements(const std::vector<const Achievement*>& achievements) override;
    void UpdateAchievement(const Achievement& achievement) override;

    // What a signed-out service was sent and did not keep.
    int dropped() const { return dropped_; }

private:
    std::optional<engine::JsonLinesLog> log_;
    AuthenticateCallback _onSignedIn;
    AuthenticateCallback _onSignedOut;
    AchievementsCallback _onAchievementsReady;
    bool _isAuthenticated = false;
    int dropped_ = 0;
};

}  // namespace game
