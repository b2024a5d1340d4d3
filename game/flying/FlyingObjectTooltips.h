#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/flying/FlyingObjectParams.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The three bubbles over a flying object; the tooltip controller keeps at most
// one of each kind per object id.
enum class FlyingObjectTooltipKind { Reward, WaitForReward, FinishGameEvent };

class FlyingObjectTooltipBase : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::Button> myButton;

    virtual void Create(const std::string& flyingObjectId, engine::Vec3 startPosition);
    // Follows the object's flight.
    void UpdatePosition(engine::Vec3 position);
    virtual void OnClick() = 0;

    const std::string& FlyingObjectId() const { return myFlyingObjectId; }
    engine::Vec3 Position() const;

protected:
    std::string myFlyingObjectId;
    FlyingObjectParams flyingObjectParams;
};

// A reward is ready: a tap collects it and shows the wait bubble.
class FlyingObjectTooltip final : public FlyingObjectTooltipBase {
public:
    engine::Ref<engine::Image> rewardIcon;

    void Create(const std::string& flyingObjectId, engine::Vec3 startPosition) override;
    void OnClick() override;
};

// The countdown to the next reward; a tap shows it for a moment.
class FlyingObjectWaitForRewardTooltip final : public FlyingObjectTooltipBase {
public:
    static constexpr double AlphaAnimTime = 0.25;
    static constexpr double WaitAnimTime = 3.0;
    static constexpr double HideTooltipTime = 3.5;

    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> progressFillImage;
    engine::Ref<engine::CanvasGroup> bgCanvasGroup;

    void Create(const std::string& flyingObjectId, engine::Vec3 startPosition) override;
    void OnClick() override;
    bool IsBackgroundShown() const;

protected:
    void OnDestroy() override;

private:
    void OnTimeTick(const std::string& id, int32_t seconds);

    std::string rewardId;
    int32_t totalTime = 0;
    engine::Subscription tick_;
};

// The object's game event is over: a tap sells it where it flies.
class FlyingObjectFinishGameEventTooltip final : public FlyingObjectTooltipBase {
public:
    void OnClick() override;
};

// The bubbles' looks, handed to the tooltip controller by the map scene.
struct FlyingObjectTooltipTemplates {
    static engine::GameObject* Reward(engine::Transform* parent);
    static engine::GameObject* WaitForReward(engine::Transform* parent);
    static engine::GameObject* FinishGameEvent(engine::Transform* parent);
};

}  // namespace game
