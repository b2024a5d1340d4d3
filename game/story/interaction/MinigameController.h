#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game::Cutscene {

class HintController;

// A puzzle played in place inside a cutscene step: playable from Init until
// Clean, and it raises OnMinigameFinished when solved.
class MinigameController : public engine::Component {
public:
    engine::Signal<> OnMinigameFinished;

    virtual void Init() {}
    virtual void Clean() {}
    virtual bool IsHintAvailable() { return false; }
    virtual void UseHint(HintController& /*controller*/) {}
};

}  // namespace game::Cutscene
