#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/map/prestige/LocModel.h"
#include "game/map/prestige/LocViewsHolder.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class RecyclingList;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// The all-levels list: every location of the map in level order and a closing
// row, opened around the player's current location.
class AllLocationsScrollView final : public engine::Component {
public:
    static constexpr float RowHeight = 300.0f;
    static constexpr float RowSpacing = 20.0f;

    // Set by the template before the object wakes.
    std::function<engine::RectTransform*(engine::RectTransform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    float rowWidth = 1400.0f;

    float _smoothScrollDuration = 1.0f;
    int32_t _smoothScrollOffset = 5;
    std::vector<LocModel> _data;
    // Kept between openings.
    int32_t _currentLocationIndex = 0;

    // Starts the filling routine.
    void Create();
    engine::Routine Fill();
    LocViewsHolder CreateViewsHolder(int32_t itemIndex);
    void UpdateViewsHolder(LocViewsHolder& holder);

    int32_t Count() const { return static_cast<int32_t>(_data.size()); }
    // The row showing that item, or null while it is out of view.
    PrestigeSlotAll* GetSlot(int32_t itemIndex) const;
    engine::RecyclingList* List() const { return list_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyPadding();

    engine::Ref<engine::RecyclingList> list_;
    std::vector<LocViewsHolder> holders_;
};

}  // namespace game
