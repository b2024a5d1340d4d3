#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/progression/quests/ui/QuestSlot.h"

#include <cstdint>
#include <memory>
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

class ClaimRewardVideoBookPopup;
class GameQuest;
struct SkipPrice;

// One target bar of the daily slot: the resource, its fill and "done/needed".
class DailyQuestRequirementView final : public engine::Component {
public:
    engine::Ref<engine::Image> _resourceImage;
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Text> _progressText;

    void Create(const SkipPrice& target, int32_t progress);
    void Show();
    void Hide();
};

// The day's quest at the head of the quest window: its picture and
// character, a bar per target, the reward and the time left in the day.
class DailyQuestSlot final : public engine::Component {
public:
    struct CharacterData {
        std::string Name;
        engine::Ref<engine::GameObject> Image;
    };

    engine::Ref<engine::Image> _background;
    std::vector<CharacterData> _characters;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Image> _fillTimerImage;
    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::Button> _showButton;
    engine::Ref<engine::Button> _collectButton;
    std::vector<engine::Ref<DailyQuestRequirementView>> _requirementViews;
    QuestRewardView _reward;

    void Initialize(GameQuest& gameQuest);
    void SetClaimRewardVideoBookPopup(ClaimRewardVideoBookPopup* popup);

    void ShowQuest();
    void CollectQuest();

    void OnProgressChanged(GameQuest& gameQuest);
    void OnComplete(GameQuest& gameQuest, bool skip);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void UpdateTimer(int32_t seconds);

    GameQuest* Quest() const { return _quest.get(); }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    void SetBackground();
    void UpdateProgress();
    void UpdateButtons();

    std::shared_ptr<GameQuest> _quest;
    engine::Ref<ClaimRewardVideoBookPopup> _claimRewardVideoBookPopup;
    bool collected_ = false;
    engine::Subscription progress_;
    engine::Subscription complete_;
    engine::Subscription tick_;
};

}  // namespace game
