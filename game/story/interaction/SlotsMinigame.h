#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/interaction/MinigameController.h"

#include <vector>

namespace engine {
class Selectable;
class Selector;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game::Cutscene {

// One wheel of the lock: a tap turns it to its next symbol, after the last
// back to the first.
class SlotsMinigameElement : public engine::Component {
public:
    // Renderers whose sprites are the wheel's symbols, in order.
    std::vector<engine::Ref<engine::SpriteRenderer>> _states;
    // Counted from 1.
    int startValue = 1;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Selectable> _selectable;

    // Counted from 0.
    int CurrentState() const { return _currentState; }
    // startState counted from 1.
    void Init(int startState);
    void Clean();
    void OnSelect();

protected:
    void Awake() override;

private:
    void ShowState();

    int _currentState = 0;
    // Init ran (a host may start the lock before its wheels woke).
    bool initialised_ = false;
    engine::Subscription select_;
};

// A lock of wheels to turn to a target code; the test runs after each turn.
class SlotsMinigameController : public MinigameController {
public:
    // Raised by any wheel that turned.
    static engine::Signal<>& OnStateChanged();

    engine::Ref<engine::Selector> _tapSelect;
    engine::Ref<engine::Selector> _pressSelect;
    // Symbol numbers counted from 1, one per wheel.
    std::vector<int> _startCode;
    std::vector<int> _targetCode;
    std::vector<engine::Ref<SlotsMinigameElement>> _slots;
    // The first point of each wheel's hint.
    std::vector<engine::Ref<engine::Transform>> _hints;

    void Init() override;
    void Clean() override;
    bool IsHintAvailable() override { return true; }
    // The marker of the first wrong wheel, then that wheel.
    void UseHint(HintController& controller) override;

    void OnCheckGameState();
    bool CheckWin() const;

private:
    engine::Subscription stateChanged_;
};

}  // namespace game::Cutscene
