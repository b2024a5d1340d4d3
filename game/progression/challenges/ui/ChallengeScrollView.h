#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/challenges/ui/ChallengeModel.h"

#include <functional>
#include <vector>

namespace engine {
class RecyclingList;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class ChallengeSlot;

// The recycling list of the challenge window: one row per location, each
// row view holding a ChallengeSlot.
class ChallengeScrollView final : public engine::Component {
public:
    static constexpr float ROW_HEIGHT = 230.0f;
    static constexpr float ROW_SPACING = 16.0f;
    static constexpr double ITEMS_DELAY = 0.2;
    static constexpr double SCROLL_DELAY = 0.5;
    static constexpr float SCROLL_SECONDS = 0.5f;

    // Raised once the rows are replaced.
    engine::Signal<> OnItemsAdded;
    // Builds one row view under the list's content; set before the object wakes.
    std::function<engine::RectTransform*(engine::RectTransform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

    void SetItems(std::vector<ChallengeModel> items, bool withDelay);
    // Centres the row at once.
    void JumpTo(int32_t index);
    // After a short wait, scrolls smoothly until the row is centred.
    void ScrollToWithAnimation(int32_t index);

    const std::vector<ChallengeModel>& Items() const { return _data; }
    // The row showing that item, or null while it is out of view.
    ChallengeSlot* GetSlot(int32_t itemIndex) const;
    engine::RecyclingList* List() const { return list_.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Holder {
        engine::Ref<engine::RectTransform> root;
        int32_t itemIndex = -1;
        ChallengeSlot* Slot() const;
    };

    engine::Routine SetItemsLater(std::vector<ChallengeModel> items);
    engine::Routine ScrollLater(int32_t index);
    void Replace(std::vector<ChallengeModel> items);
    void Bind(Holder& holder);

    std::vector<ChallengeModel> _data;
    engine::Ref<engine::RecyclingList> list_;
    std::vector<Holder> holders_;
};

}  // namespace game
