#pragma once

#include "game/services/wrappers/IWrapper.h"

#include <functional>

namespace game {

// Sign-in to the platform. The callbacks are the platform's answers; an empty
// one is simply not called.
class IAuthenticate : public virtual IWrapper {
public:
    using AuthenticateCallback = std::function<void(IAuthenticate*)>;

    virtual const AuthenticateCallback& OnSignedIn() const = 0;
    virtual void SetOnSignedIn(AuthenticateCallback callback) = 0;
    virtual const AuthenticateCallback& OnSignedOut() const = 0;
    virtual void SetOnSignedOut(AuthenticateCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignIn() = 0;
    virtual void SignOut() = 0;
};

}  // namespace game
