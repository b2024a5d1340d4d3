#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/ui/BaseWindow.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ChallengeRewardsView;
class ChallengeScrollView;
class ClaimRewardVideoBookPopup;

// The challenge of a slot: its locations as playable rows, the character, and
// the reward tier on offer with its claim.
class ChallengeWindow final : public BaseWindow {
public:
    // The slot this window and the top bar's countdown show.
    static inline ChallengeManager::ChallengeType ChallengeType =
        ChallengeManager::ChallengeType::NONE;

    struct CharacterData {
        std::string Name;
        engine::Ref<engine::GameObject> Image;
    };

    std::vector<CharacterData> _characters;
    engine::Ref<ChallengeScrollView> _scrollView;
    engine::Ref<ChallengeRewardsView> _rewardsView;
    engine::Ref<ClaimRewardVideoBookPopup> _claimRewardVideoBookPopup;
    engine::Ref<engine::Text> _titleText;

    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();

    // The challenge shown; empty before the first showing.
    const std::string& ChallengeId() const { return _challengeId; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
    static engine::RectTransform* BuildRow(engine::RectTransform* content);

private:
    const Challenge* CurrentChallenge() const;
    void UpdateRewardsView();
    void OnItemsAdded();
    void OnClaim();
    void PopAtEndOfFrame();
    static engine::Routine PopRoutine(engine::Ref<ChallengeWindow> self);
    static void SetMapCamerasRendering(bool rendering);

    std::string _challengeId;
    engine::Subscription itemsAdded_;
    engine::Subscription claim_;
    engine::Subscription updateView_;
    engine::Subscription challengeEnd_;
};

}  // namespace game
