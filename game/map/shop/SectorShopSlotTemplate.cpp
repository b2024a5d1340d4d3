// The sector row's template: the sector's picture on the left, its name,
// level and prestige in the middle, the materials the purchase takes, and the
// price button on the right; the empty tab's message in place of all of it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/shop/SectorResourceSlot.h"
#include "game/map/shop/SectorShopSlot.h"
#include "game/map/shop/SectorViewShop.h"
#include "game/shop/ui/InternalShopScrollView.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Sets how many material lines the template holds; the loop that builds them steps 150 units, so
// the fourth starts at -330 + 3 * 150 = 120.
constexpr int kMaterialLines = 4;

// Deduces the type from the pointer, so the builder can store a freshly made part in a Ref field
// without spelling out its class.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// The map's sectors, one picture holder each; the row shows the offered one.
void BuildSectorViews(SectorShopSlot* slot, engine::Transform* frame) {
    const ContentManager* content = GameManager::ContentManager.Get();
    // The list is read for the map that is current while the template is built, so the holders
    // belong to that map. Without content or a sector list the frame stays empty and _sectorViews
    // gets no entries, which code that searches it has to allow for.
    const std::vector<Sector>* sectors =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (sectors == nullptr) {
        return;
    }
    for (const Sector& s : *sectors) {
        engine::Image* picture = P::Picture("SectorView_" + s.id, frame, {0.0f, 0.0f},
                                            {300.0f, 220.0f}, Type::UI_ELEMENTS, "");
        // The picture is only decoration and must not catch taps meant for something else in the
        // row.
        picture->raycastTarget = false;
        auto* view = picture->gameObject()->AddComponent<SectorViewShop>();
        // The id ties the holder to its sector. No art is chosen here: SectorViewShop::Create sets
        // the sprite once the offered level is known.
        view->_sectorId = s.id;
        view->_sectorImage = RefOf(picture);
        // All holders lie on the same spot in the frame, so they start hidden; otherwise they
        // would cover one another until one is picked.
        picture->gameObject()->SetActive(false);
        slot->_sectorViews.push_back(RefOf(view));
    }
}

}  // namespace

// Builds the row under the given parent and returns the slot component, which sits on the
// background picture's own object. Parts that change with the offer are kept in the slot's fields,
// while fixed captions are made and not stored. Sizes come from the scroll view's row constants,
// but the offsets inside are plain numbers, so a change of row size needs them checked by hand.
SectorShopSlot* SectorShopSlot::BuildTemplate(engine::RectTransform* row) {
    const Vec2 size{InternalShopScrollView::RowWidth, InternalShopScrollView::RowHeight};
    engine::Image* back = P::Picture("SectorShopSlot", row, {0.0f, 0.0f}, size, Type::UI_ELEMENTS,
                                     "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    auto* slot = back->gameObject()->AddComponent<SectorShopSlot>();
    engine::Transform* t = back->transform();

    // The message and the offer are two roots of the same size at the same place, so switching the
    // row between its states means turning one on and the other off. Both are left active here.
    engine::RectTransform* empty = P::Rect("NoUpgradeAvailable", t, {0.0f, 0.0f}, size);
    P::Label("Message", empty, {0.0f, 0.0f}, {size.x - 120.0f, 120.0f}, 44, P::TEXT_COLOR,
             "no_upgrade_available")
        ->SetBold(true);
    slot->_noUpgradeAvailableState = engine::Ref<engine::GameObject>(empty->gameObject());

    engine::RectTransform* offer = P::Rect("ReadyToUpgrade", t, {0.0f, 0.0f}, size);
    slot->_readyToUpgradeState = engine::Ref<engine::GameObject>(offer->gameObject());
    engine::Image* frame = P::Picture("PictureFrame", offer, {-590.0f, 0.0f}, {330.0f, 250.0f},
                                      Type::UI_ELEMENTS, "basic_item_slot",
                                      {0.8f, 0.72f, 0.58f, 1.0f}, true);
    // The holders are 300 by 220 inside a frame of 330 by 250, which leaves a rim of the frame
    // visible around the art.
    BuildSectorViews(slot, frame->transform());

    // Labels given no text key, here and below, are the ones whose text depends on the offer; they
    // are stored in the slot to be filled later. Those with a key, such as "upgrade", keep their
    // caption.
    slot->_sectorNameText = RefOf(P::Label("SectorName", offer, {-170.0f, 85.0f}, {480.0f, 60.0f},
                                           42, P::TEXT_COLOR, nullptr,
                                           engine::TextAnchor::MiddleLeft));
    slot->_sectorNameText->SetBold(true);
    slot->_levelText = RefOf(P::Label("Level", offer, {-170.0f, 30.0f}, {480.0f, 50.0f}, 34,
                                      P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft));
    slot->_rewardImage = RefOf(P::Picture("RewardIcon", offer, {-380.0f, -40.0f}, {60.0f, 60.0f},
                                          Type::RESOURCE, "icon_prestige"));
    slot->_rewardValueText = RefOf(P::Label("RewardValue", offer, {-250.0f, -40.0f},
                                            {180.0f, 56.0f}, 38, P::TEXT_COLOR, nullptr,
                                            engine::TextAnchor::MiddleLeft));
    slot->_rewardValueText->SetBold(true);

    // The materials the purchase takes from the stock, side by side.
    for (int k = 0; k < kMaterialLines; ++k) {
        // Lines stand at x = -330, -180, -30 and 120. Each is 140 wide, so the step of 150 leaves
        // a gap of 10; a wider line needs a wider step.
        const Vec2 at{-330.0f + 150.0f * static_cast<float>(k), -100.0f};
        engine::RectTransform* line = P::Rect("Material" + std::to_string(k), offer, at,
                                              {140.0f, 60.0f});
        auto* material = line->gameObject()->AddComponent<SectorResourceSlot>();
        material->_image = RefOf(P::Picture("Icon", line, {-40.0f, 0.0f}, {54.0f, 54.0f},
                                            Type::RESOURCE, ""));
        material->_valueText = RefOf(P::Label("Value", line, {42.0f, 0.0f}, {80.0f, 56.0f}, 32,
                                              P::TEXT_COLOR, nullptr,
                                              engine::TextAnchor::MiddleLeft));
        // A line starts hidden so that one with no material to show does not leave a bare icon and
        // number in the row.
        line->gameObject()->SetActive(false);
        slot->_resourceSlots.push_back(RefOf(material));
    }

    engine::Image* buy = P::Picture("UpgradeButton", offer, {520.0f, -20.0f}, {380.0f, 120.0f},
                                    Type::UI_ELEMENTS, "button_green",
                                    {0.36f, 0.69f, 0.25f, 1.0f}, true);
    // The button's picture is what a tap hits, so it has to accept raycasts for the listener below
    // to run.
    buy->raycastTarget = true;
    auto* button = buy->gameObject()->AddComponent<engine::Button>();
    P::Label("Label", buy->transform(), {-70.0f, 0.0f}, {220.0f, 110.0f}, 36, P::WHITE, "upgrade")
        ->SetBold(true);
    // The currency icon and price are children of the button's picture, so they move and hide
    // together with it. Their offsets are relative to the button and not to the row.
    slot->_currencyImage = RefOf(P::Picture("Currency", buy->transform(), {70.0f, 0.0f},
                                            {60.0f, 60.0f}, Type::RESOURCE, "crystal"));
    slot->_currencyPriceText = RefOf(P::Label("Price", buy->transform(), {140.0f, 0.0f},
                                              {90.0f, 110.0f}, 38, P::WHITE, nullptr,
                                              engine::TextAnchor::MiddleLeft));
    slot->_currencyPriceText->SetBold(true);
    slot->_upgradeButton = RefOf(button);

    engine::Image* info = P::Picture("InfoButton", offer, {720.0f, 100.0f}, {64.0f, 64.0f},
                                     Type::UI_ELEMENTS, "button_blue",
                                     {0.29f, 0.54f, 0.82f, 1.0f}, true);
    info->raycastTarget = true;
    auto* infoButton = info->gameObject()->AddComponent<engine::Button>();
    P::Label("Label", info->transform(), {0.0f, 0.0f}, {64.0f, 64.0f}, 40, P::WHITE)->SetText("i");
    engine::Image* panel = P::Picture("InfoPanel", offer, {400.0f, 100.0f}, {300.0f, 80.0f},
                                      Type::UI_ELEMENTS, "slot", {0.95f, 0.9f, 0.8f, 1.0f}, true);
    slot->_infoPanel = engine::Ref<engine::GameObject>(panel->gameObject());
    // The panel is closed until asked for; the slot keeps a Ref to it because a hidden object
    // still has to be reached to show it.
    panel->gameObject()->SetActive(false);

    // The listeners capture a Ref and test it before use, so a tap that arrives after the slot is
    // destroyed does nothing. A captured raw pointer would dangle in that case.
    engine::Ref<SectorShopSlot> self(slot);
    button->SetListener([self] {
        if (self) {
            self->InstantUpgrade();
        }
    });
    infoButton->SetListener([self] {
        if (self) {
            self->OpenInfoPopup();
        }
    });
    return slot;
}

}  // namespace game
