#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/settings/CreditsDatabase.h"

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

// The game's makers, scrolling by themselves; a touch holds the scroll.
class CreditsWindow final : public BaseWindow {
public:
    static constexpr std::string_view CreditsDatabaseFullPath = "Credits/Credits";
    static constexpr float BgSpriteWidth = 1920.0f;
    static constexpr float BgSpriteHeight = 1440.0f;
    static constexpr int ItemsPerSecond = 2;
    static constexpr double ScrollDelay = 1.0;
    static constexpr double CloseFadeDelay = 0.5;
    static constexpr double CloseFadeTime = 0.5;
    static constexpr double TouchListenDelay = 0.5;

    engine::Ref<engine::RectTransform> bgImageRectTransform;
    engine::Ref<engine::Image> buttonCloseImage;
    std::function<engine::GameObject*(engine::Transform* parent)> creditsItemTemplate;
    engine::Ref<engine::RectTransform> scrollViewParentTransform;
    engine::Ref<engine::ScrollRect> scrollRect;
    // Loaded from the built-in assets on the first show when empty.
    CreditsDatabase credits;

    void Show() override;
    void Hide() override;
    void Close() override;

    // Touches anywhere: down holds the scroll, up lets it go on at the same speed.
    void OnFingerDown();
    void OnFingerUp();

    int LineCount() const { return lineCount_; }
    float VerticalPosition() const;
    bool IsListeningToTouches() const { return fingerDown_.Active(); }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDisable() override;

private:
    void BuildLines();
    void SetVerticalPosition(float value);
    void ScrollTo0(float from, double delay);
    void StopTouches();

    int lineCount_ = 0;
    bool linesBuilt_ = false;
    float position_ = 1.0f;
    engine::Subscription fingerDown_;
    engine::Subscription fingerUp_;
};

}  // namespace game
