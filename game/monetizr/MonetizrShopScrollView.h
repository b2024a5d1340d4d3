#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/monetizr/MonetizrShopModel.h"
#include "game/monetizr/MonetizrShopViewsHolder.h"
#include "game/ui/ListView.h"

#include <cstdint>
#include <vector>

namespace game {

// The branded-goods shop's recycling list. The player's stars are read once
// when the list is made and every row is filled with that number.
class MonetizrShopScrollView final : public ListView<MonetizrShopModel, MonetizrShopViewsHolder> {
public:
    static constexpr double DefaultItemsDelay = 0.2;
    static constexpr double DefaultScrollDelay = 0.5;
    static constexpr float ScrollSeconds = 0.5f;
    static constexpr float RowSpacing = 22.0f;

    int32_t playerAllStars = 0;
    engine::Signal<> OnItemsAdded;

    // Replaces the rows at once, or after the default delay.
    void SetItems(std::vector<MonetizrShopModel> items, bool withDelay);
    void SetItems(std::vector<MonetizrShopModel> items, double delay);
    void JumpTo(int32_t index);
    void ScrollToWithAnimation(int32_t index);
    void ScrollToWithAnimationAndDelay(int32_t index, double delay);

    const std::vector<MonetizrShopModel>& Data() const { return _data; }
    // The row showing that item, or null while it is out of view.
    MonetizrSlotSettings* GetSlot(int32_t itemIndex) const;
    void UpdateViewsHolder(MonetizrShopViewsHolder& holder) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SetItemsLater(std::vector<MonetizrShopModel> items, double delay);
    engine::Routine ScrollLater(int32_t index, double delay);
};

}  // namespace game
