#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/GameEventRecords.h"
#include "game/ui/BaseWindow.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class GameEventWindowContentPart;

// The paged window of game events: every screen of the given events side by
// side, one canvas width apart, slid through with the arrows.
class GameEventWindow final : public BaseWindow {
public:
    static constexpr float SwitchScreenAnimTime = 0.25f;
    static constexpr float ReopenDelay = 0.1f;

    // Makes one screen under the parent, hidden; the template of the screens.
    using ScreenFactory = GameEventWindowContentPart* (*)(engine::Transform* parent);
    ScreenFactory screenTemplate = nullptr;
    engine::Ref<engine::RectTransform> parent;
    engine::Ref<engine::Button> leftArrow;
    engine::Ref<engine::Button> rightArrow;

    void Create(const std::vector<GameEvent>& gameEvents);
    void GotoLeft();
    void GotoRight();

    void Show() override;
    void Hide() override;
    void Close() override;

    // Covered by another window since it was built.
    bool IsAnotherWindowShown() const { return _isAnotherWindowShown; }
    const std::vector<engine::Ref<GameEventWindowContentPart>>& parts() const { return _parts; }
    int currentScreen() const { return _currentScreen; }
    int screensCount() const { return _screensCount; }
    bool sliding() const { return _stopSwitchScreens; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDisable() override;

private:
    void Switch(int direction);
    void ShowArrows();
    void OnChallengeEnd();
    static bool IsEventChallengeRunning();

    std::vector<engine::Ref<GameEventWindowContentPart>> _parts;
    float _sizeX = 0.0f;
    bool _stopSwitchScreens = false;
    bool _isAnotherWindowShown = false;
    int _screensCount = 0;
    int _currentScreen = 0;
    engine::Subscription _challengeEnd;
};

}  // namespace game
