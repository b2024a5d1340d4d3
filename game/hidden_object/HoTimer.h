#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

// The scene's countdown: seconds left as a label, a bar that empties, and a
// warning colour for the last ten seconds.
class HoTimer final : public engine::Component {
public:
    static constexpr float LAST_SECONDS = 10.0f;

    engine::Signal<> OnTimerFinish;
    engine::Ref<engine::Text> _timeLeftValueText;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _colorImage;
    engine::Color _defaultSecondsColor{0.35f, 0.75f, 0.30f, 1.0f};
    engine::Color _lastTenSecondsColor{0.90f, 0.25f, 0.20f, 1.0f};
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _currentTime = 0.0f;
    float _targetTime = 0.0f;
    bool _isActive = false;

    // A timer of s seconds shows s + 1 at its very start.
    void StartTimer(int32_t seconds);
    void StopTimer();
    // Negative for a penalty; no bound either way.
    void AddTime(float seconds);
    void Show();
    void Hide();
    float GetRemainingTime() const { return _currentTime; }
    bool IsActive() const { return _isActive; }

protected:
    void Update() override;

private:
    void UpdateView();
};

}  // namespace game
