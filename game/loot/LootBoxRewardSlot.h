#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/save/records/RewardRecords.h"

#include <functional>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One reward on a page of an open book: the resource's icon and its amount. A
// slot on the cover side lies on the turned cover, so it is drawn mirrored to
// read the right way round.
class LootBoxRewardSlot final : public engine::Component {
public:
    static constexpr double DELAY_TIME = 0.5;
    static constexpr float SHOWN_SCALE = 1.25f;
    static constexpr double FADE_IN_TIME = 0.25;
    static constexpr double GROW_TIME = 0.25;
    static constexpr double FADE_OUT_TIME = 0.5;

    bool cover = false;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardValueText;
    float delayTime = 0.0f;
    // Set when a redraw began: the fade's action then runs at once.
    bool reload = false;

    void SetSlot(const RewardLoot& reward, float delay = 0.0f, std::function<void()> onEnd = {});
    void Show(std::function<void()> onEnd = {});
    void FadeIn();
    // Does nothing when the slot is already transparent.
    void FadeOut();
    void FadeOut(std::function<void()> action);
    void Hide();

    const RewardLoot& shownReward() const { return reward_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetAlpha(float alpha);
    float Alpha() const;

    RewardLoot reward_;
    std::function<void()> action_;
    engine::Subscription reloadHeard_;
};

}  // namespace game
