#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The prestige element of the top bar: the player's level, the bar towards
// the next threshold and the prestige still missing. Reaching a level opens
// the level-up window, or during the tutorial grants its rewards at once.
class PrestigePanel final : public engine::Component {
public:
    // Whether the bubble next to the icon shows; lives for the run.
    static inline bool ShowInfoTooltip = true;

    engine::Ref<engine::Text> prestigeValueText;
    engine::Ref<engine::Image> prestigeProgressImage;
    engine::Ref<engine::Text> prestigeLevelText;
    engine::Ref<engine::GameObject> infoTooltip;

    std::vector<int32_t> allPrestiges;
    float oldPrestigeFillAmount = 0.0f;
    float newPrestigeFillAmount = 0.0f;
    float oldPrestigeDiff = 0.0f;
    float newPrestigeDiff = 0.0f;
    int32_t prestigeLevel = 1;
    float prestigeMax1 = 0.0f;
    float prestigeMax2 = 0.0f;

    void UpdateView(bool isTween);
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);
    void OnIconTap();
    void SetInfoTooltipVisibility(bool visible);
    bool IsMaxPrestige() const;
    float GetAnimationTime(const std::string& sectorId) const;

    // The sorted distinct prestige needs of the current map's locations.
    static std::vector<int32_t> BuildThresholds();
    // Level (1..n) and next threshold for a prestige amount.
    static std::pair<int32_t, int32_t> ComputeLevel(const std::vector<int32_t>& thresholds,
                                                    int32_t prestige);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnCompleteSameLevelFillAmount(float target);
    void OnCompleteNewLevelFillAmount(bool animate);
    void OnCompleteNewLevelFillAmount2();
    // A level above the player's: the level-up window, or during the tutorial
    // the rewards of every level crossed at once.
    void OnLevelReached();
    void SetValueLockit(const char* lockitId, const std::string& arg);
    void SetFill(float value);

    engine::Subscription resourceChanged_;
};

}  // namespace game
