#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/content/records/LocationRecords.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ResourceAmountViewer;

// The window of a level reached: the rewards of every level gained since the
// player's last claim, summed by resource, granted with a drop on claim.
class LevelUpWindow final : public BaseWindow {
public:
    static constexpr double RemoveDelay = 1.0;

    // Set by the template.
    engine::Ref<engine::Text> _levelValueText;
    std::vector<engine::Ref<ResourceAmountViewer>> _rewardsSlots;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::GameObject> subCanvasPanel;

    int32_t _level = 0;

    void Create(int32_t level);
    void Show() override;
    void Hide() override;
    // The claim button: grants, then the window goes a second later.
    void Close() override;

    // The level rows of `from`..`to`, merged by resource in the order each
    // resource first appears.
    static std::vector<SceneReward> SumLevelRewards(int32_t from, int32_t to);
    // Icons a slot drops: its amount shared over the levels gained, halves to
    // the even neighbour, at least one.
    static int32_t DropCount(int32_t amount, int32_t levelsGained);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void Claim();
    engine::Routine ShowSubPanel();
    engine::Routine RemoveAfterDelay();

    bool claimed_ = false;
};

}  // namespace game
