#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/FlyingObjectRecords.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/SetingsSlot.h"
#include "game/ui/BaseWindow.h"

#include <vector>

namespace engine {
class GameObject;
class HorizontalLayoutGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ClaimRewardVideoBookPopup;
class MultiShopSlot;
class ShopInfoPopup;

// The shop's running promotions at map start: up to three catalogue items as
// a fan of cards, the ones ending first first. It follows promotions that
// start and end while it is open, and closes itself after the last one.
class PromotionWindow final : public BaseWindow {
public:
    static constexpr int32_t MAX_SLOTS = 3;
    // Where the fan sits on a tablet-shaped screen.
    static constexpr engine::Vec2 TABLET_POSITION{0.0f, -89.0f};

    std::vector<engine::Ref<MultiShopSlot>> _slots;
    engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGrupy;
    std::vector<SetingsSlot> setingSlots;
    engine::Ref<ShopInfoPopup> _shopInfoPopup;
    engine::Ref<ClaimRewardVideoBookPopup> _claimBookPopup;

    // The items as the map hands them (ending first first); the flying objects
    // are kept and not shown.
    void SetData(std::vector<ShopItem> items, std::vector<FlyingObject> nextItems);
    void Show() override;
    void Hide() override;
    void Close() override;
    void OpenInfoPopup();
    void OpenClaimBookPopup();
    void OnPromotionStart(const ShopItem& item);
    void OnPromotionEnd(const ShopItem& item);

    // What Show would leave of `items`: energy items go while the player's
    // energy is permanent or endless.
    static std::vector<ShopItem> WithoutEnergyWhenUnlimited(std::vector<ShopItem> items);
    // The first preset for that many slots, or none.
    const SetingsSlot* PresetFor(int32_t count) const;

    const std::vector<ShopItem>& Promotions() const { return _promotions; }
    const std::vector<FlyingObject>& NextPromotions() const { return _nextPromotions; }
    // The preset of the last layout, none before the first or when none fitted.
    const SetingsSlot* LastPreset() const { return lastPreset_; }
    // The layout's own rectangle (the fan's parent).
    engine::RectTransform* LayoutRect() const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LayoutSlots();
    engine::Routine CloseWhenEmpty();

    std::vector<ShopItem> _promotions;
    std::vector<FlyingObject> _nextPromotions;
    engine::Signal<> _onOpenInfo;
    engine::Signal<> _onClaimBook;
    std::vector<engine::Subscription> subscriptions_;
    const SetingsSlot* lastPreset_ = nullptr;
};

}  // namespace game
