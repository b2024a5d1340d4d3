#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The count of differences found, "Differences: 2/5".
class HoFindDifferencesSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> slotText;
    int32_t maxItems = 0;
    int32_t currentItems = 0;
    engine::RectTransform* slotRectTransform = nullptr;
    std::array<engine::Vec3, 4> worldCorners{};

    void Create(int32_t max);
    void UpdateText();
    // The centre of its rectangle, at depth 0.
    engine::Vec3 GetHudPosition();
    void HideNow();

protected:
    void Awake() override;

private:
    void Write();
};

}  // namespace game
