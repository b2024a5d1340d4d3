#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/story/Action.h"

namespace engine {
struct Finger;
}

namespace game::Cutscene {

// Completes at the next tap anywhere on the screen. It starts listening at the
// end of the frame it started in, so the tap that ended the step before is
// never taken twice. Listening is to the global tap event: deactivating the
// object does not stop it, only completion, Break or destruction do.
class TapScreenAction : public Action {
public:
    void Execute() override;
    void Finish() override;
    void Break() override;
    virtual void OnFingerTap(const engine::Finger& finger);

    bool IsListening() const { return tap_.Active(); }

protected:
    void OnDestroy() override;
    // No further tap is taken; the routines go on.
    void StopTaps() { tap_.Reset(); }

private:
    engine::Routine ListenFromFrameEnd();

    engine::Subscription tap_;
};

}  // namespace game::Cutscene
