#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/save/records/RewardRecords.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class LootBoxRewardSlot;

// A book opened after the first claim of a visit: it grows from its place
// beside its open-next button to the reading place, opens, shows its rewards,
// and closes again when they are claimed.
class SmallLootBox final : public engine::Component {
public:
    static constexpr double DELAY_TIME = 0.5;
    static constexpr engine::Vec2 PIVOT_OFFSET{-12.66f, 3.75f};
    static constexpr float OPENED_SCALE = 1.25f;
    // Between two slots' reveals.
    static constexpr double SLOT_STEP = 0.2;
    static constexpr double CLAIM_ENABLE_DELAY = 1.5;

    LootBoxType lootBoxType = LootBoxType::NONE;
    // In reveal order, alternating cover side and interior side.
    std::vector<engine::Ref<LootBoxRewardSlot>> rewards;
    engine::Ref<engine::RectTransform> cover;
    engine::Ref<engine::Image> coverImage;
    engine::Ref<engine::Image> interiorImage;
    engine::Ref<engine::Button> claimButton;
    engine::SpritePtr openedCover;
    engine::SpritePtr openedInterior;
    engine::SpritePtr closedCover;
    engine::SpritePtr closedInterior;
    bool close = false;
    // The book closed after a claim (true).
    engine::Signal<bool> OnClaim;
    engine::Signal<> OnRerollButton;

    void Set(const std::vector<RewardLoot>& shown, std::function<void()> onRerollButton);
    void Reroll(const std::vector<RewardLoot>& shown);
    void Hide(std::function<void()> onShow);

    const std::vector<RewardLoot>& shownRewards() const { return shown_; }

protected:
    void Start() override;

private:
    void TurnCover(bool open, std::function<void()> then);
    void ShowRewards(bool staggered, std::function<void()> then);
    void FadeOutSlots(std::function<void()> then);
    void SetClaimEnabled(bool enabled);

    std::vector<RewardLoot> shown_;
    std::function<void()> onShow_;
    engine::Subscription rerollButton_;
};

}  // namespace game
