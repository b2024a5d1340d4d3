/*
 * Lets one recycled row show any kind of shop item. A row holds several child slots, one for each
 * look, and Create hides them all before it activates and fills the one that matches the model's
 * SlotType. The two build functions decide which children exist: internal rows get sector, statue
 * and flying-object slots, external rows get standard, tool and reward slots. A kind whose child
 * was not built leaves the row blank.
 */
#include "game/shop/ui/MultiShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectShopSlot.h"
#include "game/map/shop/NewStatueShopSlot.h"
#include "game/map/shop/SectorShopSlot.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/InternalShopScrollView.h"
#include "game/shop/ui/SpecialRewardShopSlot.h"
#include "game/shop/ui/StandardShopSlot.h"

namespace game {

// Tolerates missing children, since each build function creates only part of them. Resetting
// shown_ along with the objects keeps it in step with what is visible.
void MultiShopSlot::HideAll() {
    for (StandardShopSlot* s : {_standardShopSlot.Get(), _toolShopSlot.Get()}) {
        if (s != nullptr) {
            s->gameObject()->SetActive(false);
        }
    }
    for (SpecialRewardShopSlot* s :
         {_specialRewardShopSlot.Get(), _smallSpecialRewardShopSlot.Get()}) {
        if (s != nullptr) {
            s->gameObject()->SetActive(false);
        }
    }
    if (SectorShopSlot* s = _sectorShopSlot.Get()) {
        s->gameObject()->SetActive(false);
    }
    if (NewStatueShopSlot* s = _statueShopSlot.Get()) {
        s->gameObject()->SetActive(false);
    }
    if (FlyingObjectShopSlot* s = _flyingObjectShopSlot.Get()) {
        s->gameObject()->SetActive(false);
    }
    shown_ = MultiShopModel::Type::NONE;
}

void MultiShopSlot::Create(const MultiShopModel& data) {
    // A recycled row may still show its former item, perhaps of another kind, so everything is
    // hidden before the new kind is chosen. If no child matches, shown_ stays NONE.
    HideAll();
    using T = MultiShopModel::Type;
    switch (data.SlotType) {
        case T::SECTORS:
            // Shown first, so its listeners are in place when it fills itself.
            if (SectorShopSlot* s = _sectorShopSlot.Get()) {
                s->gameObject()->SetActive(true);
                shown_ = T::SECTORS;
                s->Create(data.SectorData, data.Actions);
            }
            break;
        case T::STATUES:
            if (NewStatueShopSlot* s = _statueShopSlot.Get()) {
                // As with sectors, the order is activate, record the kind, then fill; the
                // flying-object and shop cases follow the same order.
                s->gameObject()->SetActive(true);
                shown_ = T::STATUES;
                s->Create(data.StatueData.Data, data.Actions);
            }
            break;
        case T::FLYING_OBJECTS:
            if (FlyingObjectShopSlot* s = _flyingObjectShopSlot.Get()) {
                s->gameObject()->SetActive(true);
                shown_ = T::FLYING_OBJECTS;
                s->Create(data.FlyingObjectData.Data, data.Actions);
            }
            break;
        case T::SHOP: {
            using C = ShopItem::Category;
            // Shop items need a second choice by category: BOOKS, for example, goes to the
            // standard slot and TOOLS to the tool slot, both of the same class.
            const C category = data.ShopItemData.category;
            StandardShopSlot* s = nullptr;
            if (category == C::MAIN_CURRENCY || category == C::SPECIAL_CURRENCY ||
                category == C::ENERGY || category == C::BOOKS) {
                s = _standardShopSlot.Get();
            } else if (category == C::TOOLS) {
                s = _toolShopSlot.Get();
            }
            // Objects and items without a category leave the row empty.
            if (s != nullptr) {
                s->gameObject()->SetActive(true);
                shown_ = T::SHOP;
                s->Create(data.ShopItemData, data.Actions);
            }
            break;
        }
        case T::ADDITIONAL_MAIN_CURRENCY:
        case T::ADDITIONAL_SPECIAL_CURRENCY:
        case T::ADDITIONAL_WOF_SPECIAL_CURRENCY:
        case T::ADDITIONAL_BOOKS:
        case T::ADDITIONAL_WOF_TOOLS: {
            // Five kinds share two reward slots: ADDITIONAL_WOF_TOOLS takes the small one and the
            // other four the regular one. The exact kind is passed on to the slot and kept in
            // shown_, so they can still be told apart.
            SpecialRewardShopSlot* s = data.SlotType == T::ADDITIONAL_WOF_TOOLS
                                           ? _smallSpecialRewardShopSlot.Get()
                                           : _specialRewardShopSlot.Get();
            if (s != nullptr) {
                // Shown first, so it hears the timers from the fill on.
                s->gameObject()->SetActive(true);
                shown_ = data.SlotType;
                s->Create(data.SlotType, data.AdMode);
            } else {
                engine::Log::Debug("shop: this list has no video row (kind {})",
                                   static_cast<int>(data.SlotType));
            }
            break;
        }
        case T::NONE:
            break;
    }
}

// Serves as the row factory of the internal shop's list and returns the root of the new row. Its
// size comes from InternalShopScrollView, the same constants that set the list's spacing, so rows
// and list agree.
engine::RectTransform* MultiShopSlot::BuildInternalShopRow(engine::RectTransform* content) {
    engine::RectTransform* row = engine::RectTransform::Create("MultiShopSlot", content);
    row->SetSizeDelta({InternalShopScrollView::RowWidth, InternalShopScrollView::RowHeight});
    auto* slot = row->gameObject()->AddComponent<MultiShopSlot>();
    // The standard, tool and reward references stay empty here, so a model of those kinds shows
    // nothing in this shop.
    slot->_sectorShopSlot = engine::Ref<SectorShopSlot>(SectorShopSlot::BuildTemplate(row));
    slot->_statueShopSlot = engine::Ref<NewStatueShopSlot>(NewStatueShopSlot::BuildTemplate(row));
    slot->_flyingObjectShopSlot =
        engine::Ref<FlyingObjectShopSlot>(FlyingObjectShopSlot::BuildTemplate(row));
    // Leaves the new row blank until the list calls Create with an item.
    slot->HideAll();
    return row;
}

// The external counterpart: the sector, statue and flying-object references stay empty instead.
engine::RectTransform* MultiShopSlot::BuildExternalShopRow(engine::RectTransform* content) {
    engine::RectTransform* row = engine::RectTransform::Create("MultiShopSlot", content);
    row->SetSizeDelta({ExternalShopScrollView::RowWidth, ExternalShopScrollView::RowHeight});
    auto* slot = row->gameObject()->AddComponent<MultiShopSlot>();
    // The same template class is built twice, and the flag separates the standard version (false)
    // from the tool version (true). The reward slots below repeat the pattern, with true for the
    // small one.
    slot->_standardShopSlot =
        engine::Ref<StandardShopSlot>(StandardShopSlot::BuildTemplate(row, false));
    slot->_toolShopSlot = engine::Ref<StandardShopSlot>(StandardShopSlot::BuildTemplate(row, true));
    slot->_specialRewardShopSlot =
        engine::Ref<SpecialRewardShopSlot>(SpecialRewardShopSlot::BuildTemplate(row, false));
    slot->_smallSpecialRewardShopSlot =
        engine::Ref<SpecialRewardShopSlot>(SpecialRewardShopSlot::BuildTemplate(row, true));
    slot->HideAll();
    return row;
}

}  // namespace game
