#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/Action.h"
#include "game/story/InvokableObject.h"

namespace game::Cutscene {

// Completes when its invokable object is dispatched.
class WaitForInvokeAction : public Action {
public:
    engine::Ref<InvokableObject> _invokableObject;

    void Break() override;
    void Finish() override;
    void Execute() override;

private:
    engine::Subscription invoked_;
};

}  // namespace game::Cutscene
