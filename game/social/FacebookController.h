#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SocialLogin;
struct LoginResult;
}  // namespace engine

namespace game {

// The social network's login and its app events. Lives on the start-up
// object for the whole run; the login state is the network's, the game keeps
// only the player's social id.
class FacebookController final : public engine::Component {
public:
    static constexpr std::string_view LEVEL_ACHIEVED_EVENT = "fb_mobile_level_achieved";
    static constexpr std::string_view LEVEL_PARAM = "fb_level";
    static constexpr std::string_view SPENT_CREDITS_EVENT = "fb_mobile_spent_credits";
    static constexpr std::string_view PACKAGE_NAME_PARAM = "game_package_name";

    // The read permissions asked for at login.
    std::vector<std::string> perms;
    // True after a successful login, false after a logout.
    engine::Signal<bool> OnFacebookStatusChanged;

    bool IsLoggedIn() const;
    // The answer arrives in AuthCallback.
    void Login();
    // The stored social id stays: a returning player logs in again without a reward.
    void Logout();
    void LogAchievedLevel(int32_t level);
    void LogSpentCredits(int32_t value);
    void LogPurchase(float priceAmount, const std::string& priceCurrencyISOCode,
                     const std::string& packageName);

    void InitCallback();
    // The network's own screens cover (false) or uncover (true) the game.
    void OnHideGame(bool isGameShown);
    void AuthCallback(const engine::LoginResult& result);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    static engine::SocialLogin* Sdk();
    void ActivateApp();
};

}  // namespace game
