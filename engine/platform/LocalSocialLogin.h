#pragma once

#include "engine/platform/SocialLogin.h"

#include <string>

namespace engine {

class JsonLinesLog;
class MainThreadQueue;

// Social stand-in: logs in as a local test user, or cancels or fails as
// scripted; app events go to the JSON-lines log ("social").
class LocalSocialLogin final : public SocialLogin {
public:
    static constexpr std::string_view kDefaultUserId = "local_test_user";

    LocalSocialLogin(JsonLinesLog& log, MainThreadQueue& queue) : log_(&log), queue_(&queue) {}

    // "logged_in", "cancelled", "error"; false for another word.
    static bool ParseOutcome(std::string_view text, LoginOutcome& out);

    void Init(std::function<void()> onInitComplete,
              std::function<void(bool gameShown)> onHideGame) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const LoginResult&)> done) override;
    bool IsLoggedIn() const override { return token_.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void LogOut() override;
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                     const EventParams& params) override;
    void LogPurchase(double amount, std::string_view currency, const EventParams& params) override;

    void SetOutcome(LoginOutcome outcome) { outcome_ = outcome; }
    void SetUserId(std::string userId) { userId_ = std::move(userId); }
    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    // The network's login screen covering (false) or uncovering (true) the game.
    void SimulateOverlay(bool gameShown);
    int appActivations() const { return activations_; }

private:
    JsonLinesLog* log_;
    MainThreadQueue* queue_;
    std::function<void(bool)> onHideGame_;
    std::optional<AccessToken> token_;
    std::string userId_ = std::string(kDefaultUserId);
    LoginOutcome outcome_ = LoginOutcome::LoggedIn;
    bool initSucceeds_ = true;
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace engine
