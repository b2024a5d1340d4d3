#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/map/changing/LocationModel.h"
#include "game/map/changing/LocationViewsHolder.h"

#include <functional>
#include <vector>

namespace engine {
class RecyclingList;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// The location list's recycling view: a few row views bound to the locations
// of the sector as the list scrolls.
class ChangingWindowScrollView final : public engine::Component {
public:
    static constexpr double InitDelay = 0.2;
    static constexpr float RowHeight = 280.0f;
    static constexpr float RowSpacing = 18.0f;

    // Builds one row view under the list's content; set before the object wakes.
    std::function<engine::RectTransform*(engine::RectTransform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

    std::vector<Location> _locations;
    std::vector<LocationModel> _data;

    void Create(const std::vector<Location>& locations);
    // After a short wait: one model per location, with the player's record.
    engine::Routine Init();
    LocationViewsHolder CreateViewsHolder(int32_t itemIndex);
    void UpdateViewsHolder(LocationViewsHolder& holder);
    // Scrolls the row's centre to the view's centre; false when another smooth
    // scroll runs and `overrideRunning` is off. `onDone` runs when it ends.
    bool SmoothScrollTo(int32_t index, float seconds, std::function<void()> onDone,
                        bool overrideRunning);
    bool IsScrolling() const;
    int32_t Count() const { return static_cast<int32_t>(_data.size()); }
    // The row showing that item, or null while it is out of view.
    ChangingSlot* GetSlot(int32_t itemIndex) const;
    engine::RecyclingList* List() const { return list_.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::RecyclingList> list_;
    std::vector<LocationViewsHolder> holders_;
    std::function<void()> onScrolled_;
    engine::Subscription scrolled_;
};

}  // namespace game
