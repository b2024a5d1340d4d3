#pragma once

#include "engine/core/Signal.h"

namespace engine {

// Whether the outside world can be reached. The desktop build has no probe:
// `--offline` and tests switch it, and Http fails requests at once while it is off.
class Reachability {
public:
    bool IsReachable() const { return reachable_; }
    void SetReachable(bool reachable) {
        if (reachable == reachable_) {
            return;
        }
        reachable_ = reachable;
        changed.Dispatch(reachable_);
    }

    Signal<bool> changed;

private:
    bool reachable_ = true;
};

}  // namespace engine
