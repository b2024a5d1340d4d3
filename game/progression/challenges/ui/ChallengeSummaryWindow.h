#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ChallengeSummaryStarView;

// The end of a won challenge play: the play's score counts up, the played
// location's stars show as they were and the star the play filled moves on;
// then the same location again for its energy, or back to the map.
class ChallengeSummaryWindow final : public BaseWindow {
public:
    static constexpr double SCORE_ANIMATION_TIME = 1.0;
    static constexpr double STARS_WAIT = 1.5;
    static constexpr double STAR_FILL_TIME = 0.5;
    static constexpr float ICON_FLIGHT = 0.3375f;
    static constexpr float ICON_STAGGER = 0.0375f;
    static constexpr double LOAD_DELAY = 1.0;

    std::vector<engine::Ref<ChallengeSummaryStarView>> _stars;
    engine::Ref<engine::GameObject> _starParticle;
    engine::Ref<engine::Text> _scoreTitleText;
    engine::Ref<engine::Text> _scoreValueText;
    engine::Ref<engine::Button> _playAgainButton;
    engine::Ref<engine::Image> _playAgainEnergyImage;
    engine::Ref<engine::Text> _playAgainPriceText;
    engine::Ref<engine::Button> _watchAdButton;
    engine::Ref<engine::GameObject> _energyIconsContainer;
    std::vector<engine::Ref<engine::Image>> _energyIcons;
    engine::Ref<engine::Image> _energyPanelIcon;
    engine::Ref<engine::GameObject> _subCanvas;

    void SetData(ChallengeManager::ChallengeType challengeType, int32_t currentScore,
                 int32_t oldScore, int32_t newScore);
    void Show() override;
    void Hide() override;
    void Close() override;
    void PlayAgain();
    void BackToMap() { GoToMap(false); }
    void WatchAd() {}

    const std::vector<float>& OldFillAmounts() const { return _oldFillAmounts; }
    const std::vector<float>& NewFillAmounts() const { return _newFillAmounts; }
    int32_t OldStar() const { return _oldStar; }
    int32_t NewStar() const { return _newStar; }
    // The star animation has run (or had nothing to move).
    bool AnimationEnded() const { return _animationEnded; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    void Create();
    void GoToMap(bool openChallengeWindow);
    engine::Routine ShowSubCanvasNextFrame();
    engine::Routine Animate();
    void EnergyFlight();
    void OnLastIconArrived();

    int32_t _newScore = 0;
    int32_t _oldScore = 0;
    int32_t _currentScore = 0;
    ChallengeManager::ChallengeType _challengeType = ChallengeManager::ChallengeType::NONE;
    std::optional<Challenge> _currentChallenge;
    std::vector<float> _oldFillAmounts;
    std::vector<float> _newFillAmounts;
    int32_t _oldStar = -1;
    int32_t _newStar = -1;
    bool _animationEnded = false;
};

}  // namespace game
