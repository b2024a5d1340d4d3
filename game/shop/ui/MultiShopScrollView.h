#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/shop/ui/MultiShopModel.h"
#include "game/shop/ui/MultiShopViewsHolder.h"

#include <functional>
#include <vector>

namespace engine {
class RecyclingList;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// A recycling list of shop rows; the shops' own lists give it their row
// height and spacing.
class MultiShopScrollView : public engine::Component {
public:
    static constexpr float ScrollSeconds = 0.5f;

    // Builds one row view under the list's content; set before the object wakes.
    std::function<engine::RectTransform*(engine::RectTransform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

    bool IsInitialized() const { return list_.Get() != nullptr; }
    MultiShopViewsHolder CreateViewsHolder(int32_t itemIndex);
    void UpdateViewsHolder(MultiShopViewsHolder& holder);
    void JumpTo(int32_t index);
    void ScrollToWithAnimation(int32_t index);
    engine::Routine ScrollToWithAnimationAndDelay(int32_t index, double delay);
    void SetItems(std::vector<MultiShopModel> items, bool withDelay = false, double delay = 0.0);

    const std::vector<MultiShopModel>& Items() const { return _data; }
    // The row showing that item, or null while it is out of view.
    MultiShopSlot* GetSlot(int32_t itemIndex) const;
    engine::RecyclingList* List() const { return list_.Get(); }

protected:
    MultiShopScrollView(float rowHeight, float rowSpacing)
        : rowHeight_(rowHeight), rowSpacing_(rowSpacing) {}

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SetItemsLater(std::vector<MultiShopModel> items, double delay);
    void Replace(std::vector<MultiShopModel> items);

    float rowHeight_;
    float rowSpacing_;
    std::vector<MultiShopModel> _data;
    engine::Ref<engine::RecyclingList> list_;
    std::vector<MultiShopViewsHolder> holders_;
};

}  // namespace game
