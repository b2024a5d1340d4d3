#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/collections/CollectionModel.h"
#include "game/progression/collections/CollectionViewsHolder.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class RecyclingList;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// The collections window's recycling list of collection rows.
class CollectionWindowScrollView final : public engine::Component {
public:
    static constexpr float ScrollSeconds = 0.5f;
    static constexpr float RowSpacing = 20.0f;

    // Set before the object wakes.
    std::function<engine::RectTransform*(engine::RectTransform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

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
    engine::RecyclingList* List() const { return list_.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    CollectionViewsHolder CreateViewsHolder(int32_t itemIndex);
    void UpdateViewsHolder(CollectionViewsHolder& holder);
    engine::Routine SetItemsLater(std::vector<CollectionModel> items, double delay);
    engine::Routine ScrollLater(int32_t index, double delay);
    void Replace(std::vector<CollectionModel> items);

    std::vector<CollectionModel> _data;
    engine::Ref<engine::RecyclingList> list_;
    std::vector<CollectionViewsHolder> holders_;
};

}  // namespace game
