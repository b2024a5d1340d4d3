/*
 * Declares the interface through which the game logs a player in to a social network and reports
 * app events and purchases to it. Login is asynchronous: the request returns nothing and its
 * outcome goes to the callback passed with it, while the state queries answer directly.
 */
#pragma once

#include "engine/platform/EventParams.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AccessToken {
    std::string userId;
    std::vector<std::string> permissions;
};

enum class LoginOutcome { LoggedIn, Cancelled, Error };

struct LoginResult {
    // A default-built result counts as a success, so code that reports a cancel or an error must
    // set this.
    LoginOutcome outcome = LoginOutcome::LoggedIn;
    std::string error;
};

// A social network's login and app events. Callbacks arrive on the main thread.
class SocialLogin {
public:
    virtual ~SocialLogin() = default;

    // `onHideGame(false)` while the network's own screens cover the game.
    virtual void Init(std::function<void()> onInitComplete,
                      std::function<void(bool gameShown)> onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                          std::function<void(const LoginResult&)> done) = 0;
    virtual bool IsLoggedIn() const = 0;
    // Returned by value, so a copy the caller keeps does not follow a later login or logout.
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    virtual void LogOut() = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                             const EventParams& params) = 0;
    virtual void LogPurchase(double amount, std::string_view currency,
                             const EventParams& params) = 0;
};

}  // namespace engine
