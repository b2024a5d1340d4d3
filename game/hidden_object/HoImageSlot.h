/*
 * Declares the picture slot of the item panel: callers fill it with Create, empty it with Clear,
 * and learn from OnScaleCompleted when either has finished.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/hidden_object/HoSlotMotion.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class HoItem;

// A panel slot that lists an item by its picture: as it is, as a dark
// silhouette, or seen through blinds.
class HoImageSlot final : public engine::Component {
public:
    static constexpr float FADE_TIME = HoSlotMotion::FADE_TIME;
    static constexpr float RISE_TIME = HoSlotMotion::RISE_TIME;
    static constexpr float PICTURE_SCALE = 0.9f;
    // 40/255 is about 0.157 in each channel, a near black at full opacity, used for both SHAPES
    // and CHALLENGE_SHAPE.
    static constexpr engine::Color SHAPE_COLOR{40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f,
                                               1.0f};

    engine::Ref<engine::Image> slotImage;
    engine::Ref<engine::GameObject> blindsMask;
    // Set in Awake; null if the object's transform is not a RectTransform.
    engine::RectTransform* slotTransform = nullptr;
    // Clear leaves this in place, so listeners can still read the item; the next Create replaces
    // it.
    engine::Ref<HoItem> slotItem;
    HoType::Type hoType = HoType::Type::NONE;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Signal<HoImageSlot*> OnScaleCompleted;

    HoItem* SlotItem() const { return slotItem.Get(); }

    void Create(HoItem* item, HoType::Type type, bool animated);
    void Clear();
    engine::Vec3 GetHudPosition() const;
    void HideNow();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Complete();

    HoSlotMotion motion_;
};

}  // namespace game
