/*
 * Steps the counter before signalling, so listeners read the new state; with _numStates 3, state 2
 * wraps to 0.
 */
#include "game/story/StateObject.h"

namespace game::Cutscene {

void StateObject::ChangeState() {
    _currentState = _numStates > 0 ? (_currentState + 1) % _numStates : _currentState + 1;
    OnStateChange.Dispatch();
}

}  // namespace game::Cutscene
