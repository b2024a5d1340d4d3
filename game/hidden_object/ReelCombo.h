#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The combo reel: quick successive finds raise a bonus (1 to 9) inside a
// four-second window shown as a bar; once the player starts its spinner the
// reel pays one of the location's rewards every few bonus raises.
class ReelCombo final : public engine::Component {
public:
    static constexpr std::string_view SPINNER_INTRO_ANIMATION = "SpinnerButtonIntroAnimation";
    static constexpr std::string_view SPINNER_ANIMATION = "SpinnerButtonAnimation";
    static constexpr std::string_view SPINNER_BONUS_UP_ANIMATION = "SpinnerBonusUpAnimation";
    static constexpr const char* SPIN_ACTION = "spin";
    static constexpr const char* AUTO_SPIN_ACTION = "auto_spin";
    static constexpr const char* REWARD_ACTION = "reward";
    static constexpr const char* DEFEAT_ACTION = "defeat";
    static constexpr int32_t MAX_COMBO_MULTIPLIER = 5;
    static constexpr float WINDOW_SECONDS = Config::COMBO_TIME;

    engine::Signal<Config::Resources, int32_t> OnReelRewardObtained;
    engine::Ref<engine::Animator> _reelAnimator;
    engine::Ref<engine::Image> _progressBarImage;
    engine::Ref<engine::Text> _reelRewardValueText;
    engine::Ref<engine::Text> _comboValueText;
    // Entry b colours the bar at bonus b (entry 0 at the start): ten entries.
    std::vector<engine::Color> _comboColors;
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::RectTransform> _particleTransform;
    engine::Ref<engine::RectTransform> _particleStartTransform;
    engine::Ref<engine::RectTransform> _particleEndTransform;
    std::vector<engine::Ref<engine::Image>> _resourceImages;
    engine::Ref<engine::Text> _animatedComboText;
    engine::Ref<engine::RectTransform> _animatedComboTextRectTransform;
    engine::Ref<engine::RectTransform> _rectTransform;
    // What shows and hides with the reel; the component's own object stays on.
    engine::Ref<engine::GameObject> _reelRoot;
    int32_t _currentBonus = 1;
    bool _isActive = false;
    float _timeAcc = 0.0f;
    float _bonusLength = 0.0f;
    bool _spinnerStarted = false;
    std::vector<Config::Resources> _rewards;
    int32_t _reelRewardValue = 0;
    int32_t _stepComboReward = 0;
    int32_t _currentReelBonus = 0;

    int32_t CurrentBonus() const { return _currentBonus; }
    bool IsActive() const { return _isActive; }
    bool IsShown() const;

    void Init(const std::vector<Config::Resources>& threeRewards);
    void IncreaseBonus();
    void IncreaseComboMultiplier();
    void StopCombo();
    void PutLastItem();
    void StartSpinner();
    void ShowAnimatedText(int32_t step);

    // The picture centred in the reel among those that show a reward; -1 when none.
    int32_t WinningPicture() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Report(const char* action) const;
    void SetShown(bool shown);
    void PlaceSpark(float fill);
    void FollowSpark();
    engine::Color ColourFor(int32_t bonus) const;

    float reelRestY_ = 0.0f;
};

}  // namespace game
