#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One star of the challenge summary: its fill and, while it moves, the
// percent of it won.
class ChallengeSummaryStarView final : public engine::Component {
public:
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Image> _backImage;
    engine::Ref<engine::Text> _percentText;
    engine::Ref<engine::GameObject> _percentPanel;

    // The fill, and "{0}%" of its whole percent.
    void SetFillAmount(float amount);
    float FillAmount() const;
    void SwitchPercentFillValuePanelVisibility(bool visible);
    bool PercentPanelShown() const;
    void SetStarsImage(const std::string& starsImageId);
    void SetPercentFillValueColor(engine::Color color);
};

}  // namespace game
