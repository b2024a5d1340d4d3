#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ClaimRewardVideoBookPopup;
class GameQuest;
struct QuestReward;

// What both quest slots show of a reward: the picture, its amount and the
// flight of the reward once collected. The grant itself is the quest's.
class QuestRewardView {
public:
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardValue;
    engine::Ref<engine::Text> rewardValueGlow;

    void Show(const QuestReward& reward);
    // Where the reward starts its flight: the picture's position, a quarter of
    // its sprite up and to the left. Kept when the slot leaves the list.
    void RememberOrigin();
    // Drops of min(amount, 5) icons per resource, or the book popup.
    void PlayFeedback(const QuestReward& reward, ClaimRewardVideoBookPopup* popup);

private:
    engine::Vec3 origin_{};
    bool hasOrigin_ = false;
};

// One regular quest in the quest window: its text, progress bar and icon, the
// reward, and the go-to, collect and skip buttons. A daily quest announced as
// a new quest lands here too, with the daily flag.
class QuestSlot final : public engine::Component {
public:
    // The QUEST sprite of each resource the quests count.
    static const std::map<Config::Resources, std::string> resourceImages;
    static constexpr int MAX_FLYING_ICONS = 5;

    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Image> skipResourceValueImage;
    engine::Ref<engine::Text> skipValueText;
    engine::Ref<engine::Button> showButton;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Image> progressIconImage;
    engine::Ref<engine::Image> progressFillImage;
    engine::Ref<engine::Text> progressValueText;
    engine::Ref<engine::GameObject> dailyFlag;
    QuestRewardView reward;

    void Initialize(GameQuest& gameQuest);
    void SetClaimRewardVideoBookPopup(ClaimRewardVideoBookPopup* popup);

    // The buttons.
    void ShowQuest();
    void CollectQuest();
    void SkipQuest();

    void OnProgressChanged(GameQuest& gameQuest);
    void OnComplete(GameQuest& gameQuest, bool skip);

    // Leaves the list at once; the reward's flight that follows still starts
    // from where its picture was.
    void Detach();

    GameQuest* Quest() const { return quest.get(); }

    // The QUEST sprite id of a quest type's progress icon; empty to hide it,
    // none for a type that keeps the template's icon.
    static std::optional<std::string> ProgressIconId(const GameQuest& gameQuest);

    // The slot's look under `parent`; the window instantiates it per quest.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    void UpdateProgress();
    void UpdateButtons();
    void SetupProgressIcon();
    void NameButtons();

    std::shared_ptr<GameQuest> quest;
    engine::Ref<ClaimRewardVideoBookPopup> claimRewardVideoBookPopup;
    bool collected_ = false;
    engine::Subscription progress_;
    engine::Subscription complete_;
};

}  // namespace game
