#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/collections/CollectionModel.h"
#include "game/progression/collections/CollectionViewsHolder.h"
#include "game/ui/ListView.h"

#include <cstdint>
#include <vector>

namespace game {

// The collections window's recycling list of collection rows.
class CollectionWindowScrollView final : public ListView<CollectionModel, CollectionViewsHolder> {
public:
    static constexpr float ScrollSeconds = 0.5f;
    static constexpr float RowSpacing = 20.0f;

    engine::Signal<> OnScrollCompleted;

    // Replaces the rows at once, or after the delay.
    void SetItems(std::vector<CollectionModel> items);
    void SetItems(std::vector<CollectionModel> items, double delay);
    // Scrolls the row's centre to the view's centre after the delay; OnScrollCompleted
    // comes as the scroll ends.
    void ScrollTo(int32_t index, double delay = 0.0);

    const std::vector<CollectionModel>& Data() const { return _data; }
    // The row showing that item, or null while it is out of view.
    CollectionContainerSlot* GetSlot(int32_t itemIndex) const;
    void UpdateViewsHolder(CollectionViewsHolder& holder) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SetItemsLater(std::vector<CollectionModel> items, double delay);
    engine::Routine ScrollLater(int32_t index, double delay);
};

}  // namespace game
