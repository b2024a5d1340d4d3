#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/progression/challenges/ui/ChallengeModel.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// A row of the challenge list: a location's stars in the challenge, its
// picture and name, its time limit and the play button with its price.
class ChallengeSlot final : public engine::Component {
public:
    static constexpr engine::Vec3 DEFAULT_SCALE{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vec3 EMPHASISED_SCALE{1.2f, 1.2f, 1.0f};
    static constexpr double LOAD_DELAY = 1.0;

    // Per star: the fill over its dimmed copy.
    std::vector<engine::Ref<engine::Image>> _starImages;
    std::vector<engine::Ref<engine::Image>> _starBackImages;
    engine::Ref<engine::Image> _allStarsPanel;
    engine::Ref<engine::Image> _locationImage;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::GameObject> _unlimitedTimeLabel;
    engine::Ref<engine::GameObject> _limitedTimeLabel;
    engine::Ref<engine::Text> _timeValueText;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::Image> _priceIcon;
    engine::Ref<engine::Button> _watchAdButton;

    void Create(const ChallengeModel& model);
    void Play();
    void WatchAd() {}

    const ChallengeModel& Model() const { return _model; }
    // The fill of each of a location's stars at a sum of its play scores.
    static std::vector<float> FillAmounts(int32_t score, const std::vector<int32_t>& thresholds);

protected:
    void OnDestroy() override;

private:
    void OnDropCompleted();
    void LoadScene();

    ChallengeModel _model;
    engine::Subscription drop_;
};

}  // namespace game
