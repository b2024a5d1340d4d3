#pragma once

#include "engine/core/Signal.h"

#include <memory>
#include <vector>

namespace engine {

class Object;
class Tween;

// Steps every live tween once a frame, from the engine's AfterRoutines hook:
// game-time tweens by Time::deltaTime, real-time ones by unscaledDeltaTime.
class TweenManager {
public:
    // The running engine's manager; made (and hooked) on first use per engine.
    static TweenManager& Get();

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Takes shared ownership and starts stepping the tween.
    Tween& Add(std::shared_ptr<Tween> tween);

    void Tick(double deltaTime, double unscaledDeltaTime);

    // complete: jump each to its end and fire its callbacks once.
    int Kill(const Object* target, bool complete = false);
    int Complete(const Object* target) { return Kill(target, true); }
    void KillAll();
    bool IsTweening(const Object* target) const;
    size_t activeCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    Subscription hook_;
    int depth_ = 0;
};

}  // namespace engine
