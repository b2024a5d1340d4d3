/*
 * Completes on a signal from another object, subscribing in Execute and unsubscribing in Finish or
 * Break.
 */
#include "game/story/WaitForInvokeAction.h"

namespace game::Cutscene {

void WaitForInvokeAction::Execute() {
    if (InvokableObject* invokable = _invokableObject.Get()) {
        invoked_ = invokable->InvokableAction.Subscribe([this] { Finish(); });
    }
}

void WaitForInvokeAction::Finish() {
    // Dropped before completion, so later dispatches are not heard.
    invoked_.Reset();
    RaiseCompleted();
}

void WaitForInvokeAction::Break() {
    invoked_.Reset();
}

}  // namespace game::Cutscene
