#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class HoFindDifferencesSlot;
class HoImageSlot;
class HoItem;
class HoSpecialItemSlot;
class HoWordSlot;

// The item panel at the bottom of the scene: what is still to find, in the
// form the search mode asks for. An item can be tapped only while a slot lists
// it; a taken item's slot fades out and lists the next unlisted item.
class HoPanel final : public engine::Component {
public:
    std::vector<engine::Ref<HoWordSlot>> wordSlots;
    std::vector<engine::Ref<HoImageSlot>> imageSlots;
    engine::Ref<HoFindDifferencesSlot> findDifferencesSlot;
    engine::Ref<HoSpecialItemSlot> specialItemSlot;
    HoType::Type hoType = HoType::Type::NONE;
    // The very list of items still to find that the scene's controller keeps.
    std::vector<HoItem*>* searchHOItemList = nullptr;

    HoType::Type CurrentHoType() const { return hoType; }

    void CreateSlots(std::vector<HoItem*>& items, HoType::Type type);
    bool CanItemBeTaken(const HoItem* item) const;
    // Where an item of that id flies to, in the item camera's world.
    engine::Vec3 GetItemSlotPosition(const std::string& id) const;
    void OnItemTaked(HoItem* item);

    static bool IsWordMode(HoType::Type t);
    static bool IsImageMode(HoType::Type t);
    static bool IsChallengeWordMode(HoType::Type t);
    static bool IsChallengeImageMode(HoType::Type t);
    // A screen-canvas rectangle's centre seen by the item camera.
    static engine::Vec3 InterfaceToItemCamera(const engine::RectTransform* rect);

protected:
    void Awake() override;

private:
    void HideAll();
    void WatchSlots();
    void OnWordSlotScaled(HoWordSlot* slot);
    void OnImageSlotScaled(HoImageSlot* slot);
    HoItem* NextUnlisted() const;

    std::vector<engine::Subscription> slotSubscriptions_;
    engine::Subscription taken_;
    // Slots told to refill once their fade-out ends.
    std::vector<const void*> refilling_;
    bool watching_ = false;
};

}  // namespace game
