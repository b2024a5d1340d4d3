/*
 * Counts down by frame time while active and redraws label, background and bar from the time left
 * over the starting time.
 */
#include "game/hidden_object/HoTimer.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"

#include <cmath>

namespace game {

void HoTimer::StartTimer(int32_t seconds) {
    // The label cuts off fractions, so the extra second lets a 60 s timer, started at 61, show 60
    // for a full second.
    _currentTime = static_cast<float>(seconds) + 1.0f;
    _targetTime = _currentTime;
    UpdateView();
    _isActive = true;
}

void HoTimer::StopTimer() {
    _isActive = false;
}

void HoTimer::AddTime(float seconds) {
    // The starting time is unchanged, so added time also refills the bar.
    _currentTime += seconds;
}

void HoTimer::Show() {
    if (engine::CanvasGroup* g = _canvasGroup.Get()) {
        g->alpha = 1.0f;
    }
}

void HoTimer::Hide() {
    if (engine::CanvasGroup* g = _canvasGroup.Get()) {
        g->alpha = 0.0f;
    }
}

void HoTimer::Update() {
    if (!_isActive) {
        return;
    }
    _currentTime -= static_cast<float>(engine::Time::deltaTime());
    if (_currentTime < 0.0f) {
        _currentTime = 0.0f;
        // Stopping comes before the signal, so a listener that calls StartTimer is not stopped
        // again right after.
        StopTimer();
        OnTimerFinish.Dispatch();
    }
    UpdateView();
}

void HoTimer::UpdateView() {
    if (engine::Text* label = _timeLeftValueText.Get()) {
        label->SetText(Helper::FormatTime(static_cast<int64_t>(std::trunc(_currentTime))));
    }
    // Before the first StartTimer the total is 0, and the check avoids dividing by it.
    const float fraction = _targetTime > 0.0f ? _currentTime / _targetTime : 0.0f;
    if (engine::Image* background = _backgroundImage.Get()) {
        background->SetAlpha(fraction);
    }
    if (engine::Image* colour = _colorImage.Get()) {
        colour->SetFillAmount(fraction);
        engine::Color c =
            _currentTime <= LAST_SECONDS ? _lastTenSecondsColor : _defaultSecondsColor;
        colour->SetColor(c);
    }
}

}  // namespace game
