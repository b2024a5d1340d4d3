#include "game/shop/ui/MultiShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectShopSlot.h"
#include "game/map/shop/NewStatueShopSlot.h"
#include "game/map/shop/SectorShopSlot.h"
#include "game/shop/ui/InternalShopScrollView.h"

namespace game {

void MultiShopSlot::HideAll() {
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
        case T::SHOP:
        case T::ADDITIONAL_MAIN_CURRENCY:
        case T::ADDITIONAL_SPECIAL_CURRENCY:
        case T::ADDITIONAL_WOF_SPECIAL_CURRENCY:
        case T::ADDITIONAL_BOOKS:
        case T::ADDITIONAL_WOF_TOOLS:
            // StandardShopSlot and SpecialRewardShopSlot come with the main shop.
            engine::Log::Debug("shop: no catalogue or ad row yet (kind {})",
                               static_cast<int>(data.SlotType));
            break;
        case T::NONE:
            break;
    }
}

engine::RectTransform* MultiShopSlot::BuildInternalShopRow(engine::RectTransform* content) {
    engine::RectTransform* row = engine::RectTransform::Create("MultiShopSlot", content);
    row->SetSizeDelta({InternalShopScrollView::RowWidth, InternalShopScrollView::RowHeight});
    auto* slot = row->gameObject()->AddComponent<MultiShopSlot>();
    slot->_sectorShopSlot = engine::Ref<SectorShopSlot>(SectorShopSlot::BuildTemplate(row));
    slot->_statueShopSlot = engine::Ref<NewStatueShopSlot>(NewStatueShopSlot::BuildTemplate(row));
    slot->_flyingObjectShopSlot =
        engine::Ref<FlyingObjectShopSlot>(FlyingObjectShopSlot::BuildTemplate(row));
    slot->HideAll();
    return row;
}

}  // namespace game
