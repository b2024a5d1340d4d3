#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <cstdint>

namespace game::Cutscene {

// A counter of states that a state validator watches (a lamp lit or not).
class StateObject : public engine::Component {
public:
    engine::Signal<> OnStateChange;
    int32_t _currentState = 0;
    int32_t _finalState = 0;
    // 0 counts up without wrapping.
    int32_t _numStates = 0;

    void ChangeState();
    bool IsInFinalState() const { return _currentState == _finalState; }
    int32_t CurrentState() const { return _currentState; }
    int32_t FinalState() const { return _finalState; }
};

}  // namespace game::Cutscene
