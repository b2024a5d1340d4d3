/*
 * Connects the game to the platform's social login service. Start, or a later resume, initialises
 * the service; Login sends the permissions set in Awake; AuthCallback spreads a successful login
 * to the event manager, the status signal, the saved player id and the two reporting managers. The
 * app-event methods only translate their arguments and forward them. Nothing here keeps a login
 * flag: the state is asked of the service each time.
 */
#include "game/social/FacebookController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalSocialLogin.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

namespace game {

// Looked up on each call instead of being cached. Null means there are no platform services, and
// every caller has to test for it.
engine::SocialLogin* FacebookController::Sdk() {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    return platform != nullptr ? &platform->social() : nullptr;
}

void FacebookController::Awake() {
    GameManager::Register(GameManager::FacebookController, this);
    perms = {"public_profile", "email"};
}

void FacebookController::Start() {
    engine::SocialLogin* sdk = Sdk();
    if (sdk == nullptr) {
        engine::Log::Debug("social login: no platform service");
        return;
    }
    // A service that is already running must not be initialised again, so only the activation is
    // sent.
    if (sdk->IsInitialized()) {
        ActivateApp();
        return;
    }
    // The answers may come after this component is destroyed. The callbacks therefore hold a
    // reference they can test instead of a bare pointer.
    engine::Ref<FacebookController> self(this);
    sdk->Init(
        [self] {
            if (self) {
                self->InitCallback();
            }
        },
        [self](bool gameShown) {
            if (self) {
                self->OnHideGame(gameShown);
            }
        });
}

void FacebookController::OnApplicationPause(bool paused) {
    // Only the return to the foreground matters; going into the background sends nothing.
    if (paused) {
        return;
    }
    engine::SocialLogin* sdk = Sdk();
    if (sdk == nullptr) {
        return;
    }
    if (sdk->IsInitialized()) {
        ActivateApp();
        return;
    }
    // A start that failed is tried again on resume; the hide handler of the
    // first start stays where it was.
    engine::Ref<FacebookController> self(this);
    sdk->Init(
        [self] {
            if (self) {
                self->ActivateApp();
            }
        },
        nullptr);
}

// The callback carries no result, so the outcome is read back from the service. A failure is only
// logged, and OnApplicationPause makes the next attempt.
void FacebookController::InitCallback() {
    engine::SocialLogin* sdk = Sdk();
    if (sdk != nullptr && sdk->IsInitialized()) {
        ActivateApp();
    } else {
        engine::Log::Warn("social login: the network did not start; trying again on resume");
    }
}

void FacebookController::ActivateApp() {
    if (engine::SocialLogin* sdk = Sdk()) {
        sdk->ActivateApp();
    }
}

void FacebookController::OnHideGame(bool isGameShown) {
    // Game time stands still while the network's screens cover the game.
    engine::Time::SetTimeScale(isGameShown ? 1.0 : 0.0);
}

// Without a service this is false, the same answer as for a player who is logged out.
bool FacebookController::IsLoggedIn() const {
    engine::SocialLogin* sdk = Sdk();
    return sdk != nullptr && sdk->IsLoggedIn();
}

void FacebookController::Login() {
    engine::SocialLogin* sdk = Sdk();
    if (sdk == nullptr) {
        engine::Log::Debug("social login: no platform service");
        return;
    }
    engine::Ref<FacebookController> self(this);
    sdk->LogInWithReadPermissions(perms, [self](const engine::LoginResult& result) {
        if (self) {
            self->AuthCallback(result);
        }
    });
}

void FacebookController::Logout() {
    if (engine::SocialLogin* sdk = Sdk()) {
        sdk->LogOut();
    }
    // Raised outside the test above, so listeners hear false even when there was no service to log
    // out of.
    OnFacebookStatusChanged.Dispatch(false);
}

void FacebookController::AuthCallback(const engine::LoginResult& result) {
    engine::SocialLogin* sdk = Sdk();
    // The service's own state decides whether the login succeeded; the result only supplies the
    // text for the log, where an empty error is written as a cancellation.
    if (sdk == nullptr || !sdk->IsLoggedIn()) {
        // Failed or cancelled: nothing changes and nothing is shown.
        engine::Log::Info("social login: not logged in ({})",
                          result.error.empty() ? std::string("cancelled") : result.error);
        return;
    }
    // The token is optional even after a success. Without one the permissions and the id are
    // skipped, but the events and reports below still go out.
    const std::optional<engine::AccessToken> token = sdk->CurrentAccessToken();
    if (token) {
        for (const std::string& permission : token->permissions) {
            engine::Log::Debug("social login: granted {}", permission);
        }
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(EventManager::FACEBOOK_CONNECTED);
    } else {
        GameManager::LogEmptySlot("EventManager", "Dispatch");
    }
    // This and the event above are dispatched before the id is stored, so a listener that reads
    // the saved id during the call still sees the old one.
    OnFacebookStatusChanged.Dispatch(true);
    // An empty id would offer the one-time reward again; a token without one keeps the old id.
    if (token && !token->userId.empty()) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            // The same player logging in again causes no write; only a different id replaces the
            // saved one.
            if (player->FacebookId() != token->userId) {
                player->SetFacebookId(token->userId);
            }
        } else {
            GameManager::LogEmptySlot("PlayerManager", "FacebookId");
        }
    }
    // Each manager is optional: an empty slot is logged by name and does not hold back the report
    // that follows.
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportFacebookLogin();
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportFacebookLogin");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportFacebookLogin();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportFacebookLogin");
    }
}

void FacebookController::LogAchievedLevel(int32_t level) {
    if (engine::SocialLogin* sdk = Sdk()) {
        // The level travels as a named parameter, widened to 64 bits; the event has no value to
        // sum, hence the empty optional.
        sdk->LogAppEvent(LEVEL_ACHIEVED_EVENT, std::nullopt,
                         {{std::string(LEVEL_PARAM), static_cast<int64_t>(level)}});
    }
}

void FacebookController::LogSpentCredits(int32_t value) {
    if (engine::SocialLogin* sdk = Sdk()) {
        // The network sums a single-precision value.
        sdk->LogAppEvent(SPENT_CREDITS_EVENT, static_cast<double>(static_cast<float>(value)), {});
    }
}

void FacebookController::LogPurchase(float priceAmount, const std::string& priceCurrencyISOCode,
                                     const std::string& packageName) {
    if (engine::SocialLogin* sdk = Sdk()) {
        sdk->LogPurchase(static_cast<double>(priceAmount), priceCurrencyISOCode,
                         {{std::string(PACKAGE_NAME_PARAM), packageName}});
    }
}

}  // namespace game
