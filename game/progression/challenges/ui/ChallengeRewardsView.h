#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/progression/challenges/ChallengeRecords.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ChallengeResourceView;
class ClaimRewardVideoBookPopup;

// The tier on offer: its reward (a list of resources, or one book, hint pack,
// flying object or decoration), the stars it needs and the claim button.
class ChallengeRewardsView final : public engine::Component {
public:
    static constexpr int32_t MAX_RESOURCES = 6;
    static constexpr int32_t MAX_DROP_ICONS = 10;

    // A claim begins: the window moves the tier on before the grant.
    engine::Signal<> OnClaim;
    // The view is to show the next tier.
    engine::Signal<> OnUpdateView;

    engine::Ref<engine::GameObject> _singleRewardPanel;
    engine::Ref<engine::GameObject> _moreRewardsPanel;
    engine::Ref<engine::Text> _singleStarsText;
    engine::Ref<engine::Text> _moreStarsText;
    engine::Ref<engine::Button> _collectOneButton;
    engine::Ref<engine::Button> _collectMoreButton;
    engine::Ref<ChallengeResourceView> _singleResourceView;
    std::vector<engine::Ref<ChallengeResourceView>> _resourceViews;
    std::vector<engine::Ref<engine::Image>> _starImages;

    ClaimRewardVideoBookPopup* ClaimRewardBookPopup() const { return _bookPopup.Get(); }
    void SetClaimRewardBookPopup(ClaimRewardVideoBookPopup* popup);
    void SetStarImage(const std::string& starImageId);

    void UpdateView(const ChallengeRewardsGroup& rewardsGroupData, int32_t currentStars);
    void CollectOneReward() { Claim(); }
    void CollectMoreRewards() { Claim(); }
    void Show();
    void Hide();

    const ChallengeRewardsGroup& Tier() const { return _group; }
    bool Claimable() const { return _claimable; }

protected:
    void OnDestroy() override;

private:
    void Claim();
    void GrantFlyingObject(const std::string& id);
    void OnFlyingObjectsLoaded();
    void OnFlyingObjectsNotLoaded();
    void StopListeningToBundle();
    static void SetButton(engine::Button* button, bool claimable);

    ChallengeRewardsGroup _group;
    ChallengeReward _reward;
    bool _claimable = false;
    bool _claiming = false;
    std::string _flyingObjectId;
    int32_t _flyingObjectPath = -1;
    engine::Ref<ClaimRewardVideoBookPopup> _bookPopup;
};

}  // namespace game
