#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The bar's element of the period of cheaper scenes won with a rewarded
// video: its countdown and fill while the period runs; it hides itself when
// the period ends. Its icon explains the period.
class VideoRewardPanel final : public engine::Component {
public:
    static constexpr const char* REWARD_VIDEO_TIMER = "rewardVideoTime";

    engine::Ref<engine::Text> videoValueText;
    engine::Ref<engine::Image> videoProgressBar;
    engine::Ref<engine::Image> mobileIconImage;
    engine::Ref<engine::Image> pcIconImage;
    float reducedEnergyTime = 1.0f;

    void OnIconTap();
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Subscription> listeners_;
};

}  // namespace game
