#pragma once

#include "engine/core/Object.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <optional>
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

// Shown when a timed challenge scene runs out of time: play the challenge
// location again for its energy, or go back to the map. Without a current
// challenge of its type it closes at once and the game returns to the map.
class FailureWindow final : public BaseWindow {
public:
    // A challenge type as the challenges keep it.
    enum ChallengeTypes : int32_t { MAIN = 0, EVENT = 1, NONE = 2 };

    engine::Ref<engine::Button> _startGameButton;
    engine::Ref<engine::Text> _startGameEnergyValueText;
    engine::Ref<engine::Button> _watchAdButton;
    engine::Ref<engine::Text> _watchAdEnergyValueText;
    engine::Ref<engine::Button> _challengeWatchAdButton;
    engine::Ref<engine::Image> _challengeTimeFillImage;
    engine::Ref<engine::Text> _challengeTimeValueText;
    engine::Ref<engine::GameObject> _energyIconsContainer;
    std::vector<engine::Ref<engine::Image>> _energyIcons;
    engine::Ref<engine::Image> _energyPanelIcon;
    bool _showExtraEnergyWindowOneTime = false;
    int32_t _challengeType = NONE;
    // The failed play's challenge, kept once found, for a second time-out in the same scene.
    std::optional<Challenge> _currentChallenge;

    int32_t ChallengeType() const { return _challengeType; }
    void SetChallengeType(int32_t type) { _challengeType = type; }

    void Show() override;
    void Hide() override;
    void Close() override;
    void PlayAgain();
    void BackToMap();
    void WatchAd();
    void WatchChallengeAd() {}

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void Create();
    void UpdateView();
    // The challenge play in progress, as the challenge manager has it selected.
    static const ChallengeManager::PlayChallengeData* PlayInProgress();
    void ShowExtraEnergyWindowIfNeeded();
    void ShowExtraEnergyWindowWithDelay(float time);
    void LostEnergyAnimation();
    void OnEnergyIconMoveComplete(int32_t param);
    void LoadScene();
    void PopAndReturn();
};

}  // namespace game
