#pragma once

#include "engine/core/Routine.h"
#include "game/shop/ui/MultiShopModel.h"
#include "game/shop/ui/MultiShopViewsHolder.h"
#include "game/ui/ListView.h"

#include <vector>

namespace game {

// A recycling list of shop rows; the shops' own lists give it their row
// height and spacing.
class MultiShopScrollView : public ListView<MultiShopModel, MultiShopViewsHolder> {
public:
    static constexpr float ScrollSeconds = 0.5f;

    bool IsInitialized() const { return List() != nullptr; }
    void UpdateViewsHolder(MultiShopViewsHolder& holder) override;
    void JumpTo(int32_t index);
    void ScrollToWithAnimation(int32_t index);
    engine::Routine ScrollToWithAnimationAndDelay(int32_t index, double delay);
    void SetItems(std::vector<MultiShopModel> items, bool withDelay = false, double delay = 0.0);

    const std::vector<MultiShopModel>& Items() const { return _data; }
    // The row showing that item, or null while it is out of view.
    MultiShopSlot* GetSlot(int32_t itemIndex) const;

protected:
    MultiShopScrollView(float rowHeight, float rowSpacing)
        : rowHeight_(rowHeight), rowSpacing_(rowSpacing) {}

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SetItemsLater(std::vector<MultiShopModel> items, double delay);

    float rowHeight_;
    float rowSpacing_;
};

}  // namespace game
