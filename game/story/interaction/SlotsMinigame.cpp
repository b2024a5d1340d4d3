/*
 * Plays a lock whose wheels must show a target code. A tap advances a wheel, which shows its new
 * symbol and raises one static signal; the controller answers by comparing all coded wheels with
 * the target and reports the finish. That signal is shared by all locks, so a controller listens
 * only between Init and Clean. Codes count symbols from 1 and wheel states from 0, hence the
 * shifts by one.
 */
#include "game/story/interaction/SlotsMinigame.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/story/interaction/HintController.h"

namespace game::Cutscene {

void SlotsMinigameElement::Awake() {
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    _selectable = gameObject()->GetComponent<engine::Selectable>();
    // Init may have run before the wheel woke; its start state must not be overwritten by
    // startValue.
    if (!initialised_) {
        _currentState = startValue - 1;
    }
    ShowState();
}

// Looks the renderer up itself, because Init can call this before Awake. A wheel without symbols
// is left as it is.
void SlotsMinigameElement::ShowState() {
    if (_spriteRenderer.Get() == nullptr) {
        _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    }
    engine::SpriteRenderer* own = _spriteRenderer.Get();
    if (own == nullptr || _states.empty()) {
        return;
    }
    // A value outside the wheel is a content error; the nearest symbol shows.
    if (_currentState < 0 || _currentState >= static_cast<int>(_states.size())) {
        engine::Log::Error("content error: wheel \"{}\" has no symbol {}", gameObject()->name(),
                           _currentState + 1);
        _currentState = _currentState < 0 ? 0 : static_cast<int>(_states.size()) - 1;
    }
    // Only the sprite is taken over from the symbol's renderer; a missing symbol leaves the
    // previous picture.
    if (const engine::SpriteRenderer* symbol = _states[static_cast<size_t>(_currentState)].Get()) {
        own->SetSprite(symbol->sprite());
    }
}

// Also makes the wheel respond to taps, until Clean. Assigning select_ replaces an earlier
// subscription.
void SlotsMinigameElement::Init(int startState) {
    initialised_ = true;
    _currentState = startState - 1;
    if (_selectable.Get() == nullptr) {
        _selectable = gameObject()->GetComponent<engine::Selectable>();
    }
    if (engine::Selectable* selectable = _selectable.Get()) {
        select_ = selectable->selected.Subscribe([this](engine::Selectable*) { OnSelect(); });
    }
    ShowState();
}

void SlotsMinigameElement::Clean() {
    select_.Reset();
}

void SlotsMinigameElement::OnSelect() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_close");
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    const int count = static_cast<int>(_states.size());
    // With 4 symbols state 3 goes back to 0; the check for an empty wheel avoids a division by
    // zero.
    _currentState = count > 0 ? (_currentState + 1) % count : 0;
    ShowState();
    // Raised after the state has changed, since the controller tests the code inside this call.
    SlotsMinigameController::OnStateChanged().Dispatch();
}

engine::Signal<>& SlotsMinigameController::OnStateChanged() {
    static engine::Signal<> signal;
    return signal;
}

void SlotsMinigameController::Init() {
    stateChanged_ = OnStateChanged().Subscribe([this] { OnCheckGameState(); });
    if (engine::Selector* press = _pressSelect.Get()) {
        press->SetEnabled(false);
    }
    if (engine::Selector* tap = _tapSelect.Get()) {
        tap->SetEnabled(true);
    }
    // Stops at the shorter list: a wheel without a start code is not initialised here and so does
    // not react to taps.
    for (size_t i = 0; i < _startCode.size() && i < _slots.size(); ++i) {
        if (SlotsMinigameElement* wheel = _slots[i].Get()) {
            wheel->Init(_startCode[i]);
        }
    }
}

void SlotsMinigameController::Clean() {
    engine::Tweens::Kill(gameObject());
    stateChanged_.Reset();
    if (engine::Selector* press = _pressSelect.Get()) {
        press->SetEnabled(true);
    }
    if (engine::Selector* tap = _tapSelect.Get()) {
        tap->SetEnabled(false);
    }
    for (const engine::Ref<SlotsMinigameElement>& ref : _slots) {
        if (SlotsMinigameElement* wheel = ref.Get()) {
            wheel->Clean();
        }
    }
}

void SlotsMinigameController::OnCheckGameState() {
    if (CheckWin()) {
        OnMinigameFinished.Dispatch();
    }
}

// Code 3 matches state 2. Wheels beyond the target code are ignored, a coded place without a wheel
// never matches, and an empty target code counts as solved.
bool SlotsMinigameController::CheckWin() const {
    for (size_t i = 0; i < _targetCode.size(); ++i) {
        const SlotsMinigameElement* wheel = i < _slots.size() ? _slots[i].Get() : nullptr;
        if (wheel == nullptr || wheel->CurrentState() + 1 != _targetCode[i]) {
            return false;
        }
    }
    return true;
}

void SlotsMinigameController::UseHint(HintController& controller) {
    for (size_t i = 0; i < _startCode.size(); ++i) {
        const SlotsMinigameElement* wheel = i < _slots.size() ? _slots[i].Get() : nullptr;
        if (wheel == nullptr || i >= _targetCode.size() ||
            wheel->CurrentState() + 1 == _targetCode[i]) {
            continue;
        }
        const engine::Transform* marker = i < _hints.size() ? _hints[i].Get() : nullptr;
        // Without a marker both hint points fall on the wheel itself.
        const engine::Vec3 first =
            marker != nullptr ? marker->position() : wheel->transform()->position();
        controller.Use(std::vector<engine::Vec3>{first, wheel->transform()->position()});
        return;
    }
}

}  // namespace game::Cutscene
