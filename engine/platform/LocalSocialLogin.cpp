/*
 * Plays a social network's login and event service with scripted results. Init and logins finish
 * in tasks posted to the queue, while activations, app events and purchases are logged at once,
 * and ignored until initialisation has succeeded. token_ is the whole login state: a successful
 * login task sets it and LogOut clears it.
 */
#include "engine/platform/LocalSocialLogin.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonLinesLog.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {

namespace {
constexpr std::string_view kService = "social";
int64_t Now() {
    return Time::wallClock().NowUnixMs();
}
}  // namespace

bool LocalSocialLogin::ParseOutcome(std::string_view text, LoginOutcome& out) {
    if (text == "logged_in") {
        out = LoginOutcome::LoggedIn;
    } else if (text == "cancelled") {
        out = LoginOutcome::Cancelled;
    } else if (text == "error") {
        out = LoginOutcome::Error;
    } else {
        return false;
    }
    return true;
}

void LocalSocialLogin::Init(std::function<void()> onInitComplete,
                            std::function<void(bool gameShown)> onHideGame) {
    // An empty callback leaves an earlier one in place.
    if (onHideGame) {
        onHideGame_ = std::move(onHideGame);
    }
    queue_->Post([this, done = std::move(onInitComplete)] {
        initialized_ = initSucceeds_;
        // Called after a failed start too and carries no result, so the caller has to ask
        // IsInitialized.
        if (done) {
            done();
        }
    });
}

void LocalSocialLogin::ActivateApp() {
    if (!initialized_) {
        return;
    }
    ++activations_;
    log_->Append(kService, "activate_app", {}, Now());
}

void LocalSocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                std::function<void(const LoginResult&)> done) {
    // Fixed at the time of the call: a later SetOutcome affects later logins only, and before
    // initialisation the result is Error whatever was scripted.
    LoginOutcome outcome = initialized_ ? outcome_ : LoginOutcome::Error;
    queue_->Post([this, outcome, permissions = std::move(permissions), done = std::move(done)] {
        LoginResult r;
        r.outcome = outcome;
        // A cancelled login takes neither branch: no error text, and a token from an earlier login
        // stays.
        if (outcome == LoginOutcome::LoggedIn) {
            token_ = AccessToken{userId_, permissions};
        } else if (outcome == LoginOutcome::Error) {
            r.error = initialized_ ? "login failed" : "not initialised";
        }
        if (done) {
            done(r);
        }
    });
}

void LocalSocialLogin::LogOut() {
    token_.reset();
}

void LocalSocialLogin::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                   const EventParams& params) {
    if (!initialized_) {
        return;
    }
    EventParams all = params;
    // A value of 0.0 is still written; only a missing one leaves the key out.
    if (valueToSum) {
        all.emplace_back("_valueToSum", *valueToSum);
    }
    log_->Append(kService, name, all, Now());
}

void LocalSocialLogin::LogPurchase(double amount, std::string_view currency,
                                   const EventParams& params) {
    if (!initialized_) {
        return;
    }
    EventParams all = params;
    // Added after the caller's parameters because Append assigns by key, so these values win over
    // parameters of the same name.
    all.emplace_back("amount", amount);
    all.emplace_back("currency", std::string(currency));
    log_->Append(kService, "purchase", all, Now());
}

void LocalSocialLogin::SimulateOverlay(bool gameShown) {
    queue_->Post([this, gameShown] {
        if (onHideGame_) {
            onHideGame_(gameShown);
        }
    });
}

}  // namespace engine
