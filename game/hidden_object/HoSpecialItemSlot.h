#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/LocationRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class HoItem;

// The one slot of the special-object search after the last listed item, shown
// in the play's own mode: names, a picture or the differences count.
class HoSpecialItemSlot final : public engine::Component {
public:
    static constexpr const char* DifferencesLockit = "#find_differences";

    engine::Ref<engine::Image> worldSlotImage;
    engine::Ref<engine::Text> slotText;
    engine::Ref<engine::Image> graphicSlotImage;
    engine::Ref<engine::Image> slotImage;
    engine::RectTransform* slotTransform = nullptr;
    int32_t maxItems = 0;
    int32_t currentItems = 0;
    HoType::Type hoType = HoType::Type::NONE;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Create(const std::vector<HoItem*>& items, HoType::Type type);
    void UpdateText(HoItem* item, const std::vector<HoItem*>& remaining);
    void Clear();
    engine::Vec3 GetHudPosition() const;
    void HideNow();

    // "{0}: {1}/{2}" with the localized title, found and total.
    static std::string CountLabel(int32_t current, int32_t max);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Display(const std::vector<HoItem*>& items);
};

}  // namespace game
