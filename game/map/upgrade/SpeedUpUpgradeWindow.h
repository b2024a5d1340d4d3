#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UpgradeTooltip;

// The speed-up of a running upgrade: the price of finishing it now, the time
// left on a clock, the prestige it will bring, and a rewarded ad that cuts a
// fixed number of seconds. It closes itself when the time runs out.
class SpeedUpUpgradeWindow final : public BaseWindow {
public:
    static constexpr double ClockTweenTime = 0.5;

    // Set by the template.
    engine::Ref<engine::GameObject> subCanvasPanel;
    engine::Ref<engine::Text> speedUpPriceText;
    engine::Ref<engine::Text> prestigeValueText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> blueCircleImage;
    engine::Ref<engine::Button> speedUpButton;
    engine::Ref<engine::Button> watchAdButton;

    void SetSectorId(const std::string& sectorId) { mySectorId = sectorId; }
    const std::string& MySectorId() const { return mySectorId; }
    UpgradeTooltip* MyUpgradeTooltip() const { return myUpradeTooltip.Get(); }

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    void SetupClock(int32_t rest);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void SpeedUpUpgrade();
    void WatchAd();
    void OnRewardGranted();
    void OnRewardUnavailable();
    void OnRewardDeclined() {}
    void DebugGrant() { OnRewardGranted(); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

    // The arc of the clock: a sixth of the circle at the start, five sixths at the end.
    static float ClockFill(int32_t rest, int32_t total);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowSubCanvas();
    bool UpgradeRuns() const;

    std::string mySectorId;
    engine::Ref<UpgradeTooltip> myUpradeTooltip;
    std::vector<engine::Subscription> subscriptions_;
    engine::TweenHandle clock_;
};

}  // namespace game
