#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One step row of the building window's strip: "N. name", its prestige and
// the done mark that appears once the step is completed.
class BuildingUpgradeItem final : public engine::Component {
public:
    static constexpr double MarkFadeTime = 0.5;
    static constexpr double MarkSettleTime = 0.2;
    static constexpr float MarkPeakScale = 1.2f;

    engine::Ref<engine::Image> stateOffImage;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> prestigeValueText;

    // `name` is a lockit id.
    void Create(int32_t step, const std::string& name, int32_t prestige);
    // The step is done: the mark fades in while it swells, then settles.
    void SetStateImageOff();
    void SetStateImageOn();
    void OnUpdateColor(float value);
    // The mark's alpha now (0 without a mark).
    float MarkAlpha() const;

protected:
    void OnDestroy() override;

private:
    engine::TweenHandle fade_;
    engine::TweenHandle scale_;
};

}  // namespace game
