#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ClaimRewardVideoBookPopup;
class DailyQuestSlot;
class GameQuest;
class QuestSlot;
class ScrollRectEnsureVisible;

// The map's quest list: the daily quest first, then the regular quests. Made
// once per map scene, it follows the quests' events from its creation, shown
// or not, and builds its list on the first opening.
class QuestWindow final : public BaseWindow {
public:
    static constexpr double DAILY_SLOT_DESTROY_DELAY = 1.5;
    static constexpr double SCROLL_DELAY = 1.0;

    using SlotTemplate = engine::GameObject* (*)(engine::Transform*);
    SlotTemplate slotTemplate = nullptr;
    SlotTemplate dailySlotTemplate = nullptr;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::GameObject> _collectAllButton;
    engine::Ref<ScrollRectEnsureVisible> _scrollRectEnsureVisible;
    engine::Ref<ClaimRewardVideoBookPopup> _claimRewardVideoBookPopup;

    void Create();
    void CreateSlot(GameQuest& gameQuest);
    void CreateDailySlot(GameQuest& gameQuest);
    void DestroySlot(GameQuest& gameQuest);
    void OnLastQuestCompleted();

    void Show() override;
    void Hide() override;
    void Close() override;

    // The slots in insertion order, and the daily slot (none once it left).
    const std::vector<std::pair<GameQuest*, engine::Ref<QuestSlot>>>& Slots() const {
        return _slots;
    }
    DailyQuestSlot* DailySlot() const { return _dailySlot.Get(); }
    int LastDestroyedSlotIndex() const { return _lastDestroyedSlotIndex; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Under the list, at the place the last removed slot left.
    engine::GameObject* Instantiate(SlotTemplate make);
    // The map's clock, so that a hidden window still finishes it.
    void RunLater(double seconds, std::function<void()> fn);
    engine::Routine ScrollToCompleteSlot();

    std::vector<std::pair<GameQuest*, engine::Ref<QuestSlot>>> _slots;
    int _lastDestroyedSlotIndex = -1;
    bool listBuilt_ = false;
    engine::Ref<DailyQuestSlot> _dailySlot;
    engine::RoutineHandle scroll_;
    engine::Subscription added_;
    engine::Subscription completed_;
    engine::Subscription last_;
};

}  // namespace game
