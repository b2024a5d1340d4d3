#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/ui/MultiShopModel.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class FlyingObjectShopSlot;
class NewStatueShopSlot;
class SectorShopSlot;
class SpecialRewardShopSlot;
class StandardShopSlot;

// One row of a shop list: it carries a sub-slot per kind of row and shows the
// one its record asks for.
class MultiShopSlot final : public engine::Component {
public:
    engine::Ref<StandardShopSlot> _standardShopSlot;
    engine::Ref<StandardShopSlot> _toolShopSlot;
    engine::Ref<SpecialRewardShopSlot> _specialRewardShopSlot;
    engine::Ref<SpecialRewardShopSlot> _smallSpecialRewardShopSlot;
    engine::Ref<SectorShopSlot> _sectorShopSlot;
    engine::Ref<NewStatueShopSlot> _statueShopSlot;
    engine::Ref<FlyingObjectShopSlot> _flyingObjectShopSlot;

    void Create(const MultiShopModel& data);
    MultiShopModel::Type ShownType() const { return shown_; }

    // A row of the internal shop: the sector, statue and flying-object sub-slots under one root.
    static engine::RectTransform* BuildInternalShopRow(engine::RectTransform* content);
    // A row of the main shop: the catalogue sub-slot, its tools variant and the
    // video and wheel sub-slots.
    static engine::RectTransform* BuildExternalShopRow(engine::RectTransform* content);

private:
    void HideAll();
    MultiShopModel::Type shown_ = MultiShopModel::Type::NONE;
};

}  // namespace game
