#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/challenges/ui/ChallengeModel.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"
#include "game/ui/ListView.h"

#include <cstdint>
#include <vector>

namespace game {

// A row view of the challenge list and the slot on its root.
struct ChallengeViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<ChallengeSlot> _slot;
    int32_t itemIndex = -1;

    ChallengeSlot* Slot() const { return _slot.Get(); }
    void CollectViews() {
        engine::RectTransform* rt = root.Get();
        _slot = engine::Ref<ChallengeSlot>(
            rt != nullptr ? rt->gameObject()->GetComponent<ChallengeSlot>() : nullptr);
    }
};

// The list of the challenge window: one row per location.
class ChallengeScrollView final : public ListView<ChallengeModel, ChallengeViewsHolder> {
public:
    static constexpr float ROW_HEIGHT = 230.0f;
    static constexpr float ROW_SPACING = 16.0f;
    static constexpr double ITEMS_DELAY = 0.2;
    static constexpr double SCROLL_DELAY = 0.5;
    static constexpr float SCROLL_SECONDS = 0.5f;

    // Raised once the rows are replaced.
    engine::Signal<> OnItemsAdded;

    void SetItems(std::vector<ChallengeModel> items, bool withDelay);
    // Centres the row at once.
    void JumpTo(int32_t index);
    // After a short wait, scrolls smoothly until the row is centred.
    void ScrollToWithAnimation(int32_t index);

    const std::vector<ChallengeModel>& Items() const { return _data; }
    // The row showing that item, or null while it is out of view.
    ChallengeSlot* GetSlot(int32_t itemIndex) const;

    void UpdateViewsHolder(ChallengeViewsHolder& holder) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine SetItemsLater(std::vector<ChallengeModel> items);
    engine::Routine ScrollLater(int32_t index);
};

}  // namespace game
