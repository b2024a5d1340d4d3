// The promotion window's template: a wide panel holding a fan of up to three
// offer cards, the shop's info popup and the book popup over them, and the
// fan's layout presets for one, two and three cards.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/PromotionWindow.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1760.0f, 920.0f};
constexpr Vec2 kCard{460.0f, 640.0f};
constexpr float kFanY = -45.0f;
constexpr engine::Color kCardColor{0.95f, 0.88f, 0.74f, 1.0f};
constexpr engine::Color kCardRim{0.55f, 0.36f, 0.22f, 1.0f};
constexpr engine::Color kGrey{0.45f, 0.40f, 0.36f, 1.0f};
constexpr engine::Color kRed{0.82f, 0.31f, 0.25f, 1.0f};

// Deduces the component type from the pointer, which keeps the many assignments below short.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// One card: a catalogue item standing up, its picture over its reward, the
// promotion's discount, time left and old price above the buy button.
StandardShopSlot* BuildCard(engine::RectTransform* row, bool tools) {
    // The card's faces are plain colours: the cards are turned, and the
    // software renderer samples past a stretched sprite's edges when it turns it.
    engine::Image* back = P::Picture(tools ? "ToolShopSlot" : "StandardShopSlot", row, {0.0f, 0.0f},
                                     kCard, Type::UI_ELEMENTS, "", kCardRim);
    // The slot component sits on the rim image's own object, so switching that object on or off
    // does the same for the whole card.
    auto* slot = back->gameObject()->AddComponent<StandardShopSlot>();
    engine::Transform* t = back->transform();
    // Child positions count from the card's centre, so the top edge is at 320 and the title, 48
    // below it, at 272.
    const float top = kCard.y * 0.5f;
    // The face is 12 smaller than the card both ways, 448 by 628, which leaves a rim of 6 visible
    // on each side.
    P::Picture("Face", t, {0.0f, 0.0f}, {kCard.x - 12.0f, kCard.y - 12.0f}, Type::UI_ELEMENTS, "",
               kCardColor);

    slot->_titleText = RefOf(
        P::Label("Title", t, {0.0f, top - 48.0f}, {kCard.x - 30.0f, 64.0f}, 32, P::TEXT_COLOR));
    slot->_titleText->SetBold(true);

    engine::Image* frame = P::Picture("PictureFrame", t, {0.0f, 112.0f}, {200.0f, 200.0f},
                                      Type::UI_ELEMENTS, "", {0.99f, 0.95f, 0.86f, 1.0f});
    slot->_resourceImage =
        RefOf(P::Picture("Picture", frame->transform(), {0.0f, 0.0f}, {170.0f, 170.0f},
                         Type::RESOURCE, tools ? "icon_hammer" : "icon_main_currency"));
    slot->_resourceImage->preserveAspect = true;
    // The sprite loaded here is recorded apart from the image, so it stays known even if the image
    // is given another one.
    slot->layoutPicture = slot->_resourceImage->sprite();

    engine::RectTransform* reward = P::Rect("RewardContainer", t, {0.0f, -22.0f}, {400.0f, 70.0f});
    slot->_rewardContainer = engine::Ref<engine::GameObject>(reward->gameObject());
    slot->_rewardImage = RefOf(P::Picture("RewardIcon", reward, {-70.0f, 0.0f}, {64.0f, 64.0f},
                                          Type::RESOURCE, "icon_main_currency"));
    slot->layoutRewardIcon = slot->_rewardImage->sprite();
    slot->_rewardValueText =
        RefOf(P::Label("RewardValue", reward, {60.0f, 0.0f}, {200.0f, 64.0f}, 42, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    slot->_rewardValueText->SetBold(true);

    // This label takes the same spot as the reward container and would overlap it, so it starts
    // hidden.
    engine::Text* permanent = P::Label("PernamentEnergyPanel", t, {0.0f, -22.0f}, {400.0f, 64.0f},
                                       32, P::TEXT_COLOR, "shop_permanent_energy");
    slot->_pernamentEnergyPanel = engine::Ref<engine::GameObject>(permanent->gameObject());
    permanent->gameObject()->SetActive(false);

    // The discount badge sits on the picture's corner; the time left below the reward.
    engine::RectTransform* promo = P::Rect("PromotionOverlay", t, {0.0f, 0.0f}, kCard);
    // The badge, the time text and the bar all hang under this one object, so a single switch
    // shows or hides them together.
    slot->_promotionOverlay = engine::Ref<engine::GameObject>(promo->gameObject());
    engine::Image* badge = P::Picture("DiscountBadge", promo, {140.0f, 192.0f}, {150.0f, 66.0f},
                                      Type::UI_ELEMENTS, "button_red", kRed, true);
    slot->_discountValueText = RefOf(
        P::Label("Discount", badge->transform(), {0.0f, 0.0f}, {140.0f, 60.0f}, 38, P::WHITE));
    slot->_discountValueText->SetBold(true);
    slot->_discountTimeText =
        RefOf(P::Label("Time", promo, {0.0f, -74.0f}, {400.0f, 46.0f}, 30, P::TEXT_COLOR));
    P::Picture("TimeBarBack", promo, {0.0f, -108.0f}, {340.0f, 24.0f}, Type::UI_ELEMENTS,
               "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    engine::Image* fill =
        P::Picture("TimeBar", promo, {0.0f, -108.0f}, {340.0f, 24.0f}, Type::UI_ELEMENTS,
                   "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    // A filled image shows progress by how much of it is drawn, so its rectangle keeps the full
    // 340 width and stays aligned with the backing of the same size created just before it.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    slot->_discountProgressBarImage = RefOf(fill);
    promo->gameObject()->SetActive(false);

    // The flag spans x from -215 to -35 and the discount badge from 65 to 215 at the same height,
    // so both can be visible at once.
    engine::Image* flag = P::Picture("BestOfferFlag", t, {-125.0f, 192.0f}, {180.0f, 46.0f},
                                     Type::UI_ELEMENTS, "button_red", kRed, true);
    P::Label("Label", flag->transform(), {0.0f, 0.0f}, {170.0f, 42.0f}, 26, P::WHITE, "best_offer")
        ->SetBold(true);
    slot->_bestOfferFlag = engine::Ref<engine::GameObject>(flag->gameObject());
    flag->gameObject()->SetActive(false);

    engine::RectTransform* old = P::Rect("OldPriceContainer", t, {0.0f, -150.0f}, {300.0f, 46.0f});
    slot->_oldPriceText =
        RefOf(P::Label("OldPrice", old, {0.0f, 0.0f}, {300.0f, 46.0f}, 32, kGrey));
    // Created after the price label, so the line is drawn across the text.
    P::Picture("Strike", old, {0.0f, 0.0f}, {140.0f, 5.0f}, Type::UI_ELEMENTS, "",
               {0.8f, 0.2f, 0.15f, 1.0f});
    slot->_oldPriceContainer = engine::Ref<engine::GameObject>(old->gameObject());
    old->gameObject()->SetActive(false);

    StandardShopSlot::BuildPriceButtons(
        slot, t, {{0.0f, -238.0f}, {340.0f, 108.0f}, 100.0f, 42, 66.0f, 50.0f});
    // The listener below holds a Ref and tests it, so a press after the slot is gone does nothing.
    engine::Ref<StandardShopSlot> self(slot);

    // The x position is -230 + 48 = -182, so the button spans -213 to -151: inside the card's left
    // edge and clear of the picture frame, which begins at -100.
    engine::Image* infoFace =
        P::Picture("InfoButton", t, {-kCard.x * 0.5f + 48.0f, 100.0f}, {62.0f, 62.0f},
                   Type::UI_ELEMENTS, "button_blue", {0.29f, 0.54f, 0.82f, 1.0f}, true);
    // The image has to receive pointer hits for the button on it to be pressed.
    infoFace->raycastTarget = true;
    auto* info = infoFace->gameObject()->AddComponent<engine::Button>();
    P::Label("Label", infoFace->transform(), {0.0f, 0.0f}, {62.0f, 62.0f}, 40, P::WHITE)
        ->SetText("i");
    info->SetListener([self] {
        if (self) {
            self->OpenInfoPopup();
        }
    });
    // Each card is handed over inactive, since a row holds two of them in the same place and only
    // one should show.
    back->gameObject()->SetActive(false);
    return slot;
}

// Builds one row with a standard card and a tools card on top of each other. The other sub-slot
// references stay empty, as LayoutSlots asks only for rows of the SHOP type. The row itself stays
// inactive until it has been given an item.
MultiShopSlot* BuildSlot(engine::RectTransform* fan, int index) {
    engine::RectTransform* row =
        engine::RectTransform::Create("PromotionSlot_" + std::to_string(index), fan);
    // The row has the card's size, so the layout group spaces the rows as if they were the cards.
    row->SetSizeDelta(kCard);
    auto* slot = row->gameObject()->AddComponent<MultiShopSlot>();
    slot->_standardShopSlot = RefOf(BuildCard(row, false));
    slot->_toolShopSlot = RefOf(BuildCard(row, true));
    row->gameObject()->SetActive(false);
    return slot;
}

// The three lists run parallel to the slots: LayoutSlots reads entry i of each for slot i, so each
// list should hold as many entries as the count.
SetingsSlot Preset(int32_t count, std::vector<float> angles, std::vector<Vec2> pivots,
                   std::vector<Vec3> scales, float spacing) {
    SetingsSlot s;
    s.coutSlot = count;
    s.angle = std::move(angles);
    s.pivotOffset = std::move(pivots);
    s.scales = std::move(scales);
    s.specing = spacing;
    return s;
}

}  // namespace

// Builds the whole hierarchy and fills the window's public references, which the layout and the
// popup methods later rely on.
engine::GameObject* PromotionWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    auto [parts, window] = ShopWindowFrame::Frame<PromotionWindow>(
        parent, "PromotionWindow", "promotion_title", kPanel, -50.0f);
    engine::RectTransform* panel = parts.panel;

    // The fan measures 1640 by 680. Unscaled, three cards need 3 * 460 + 2 * 16 = 1412 and two
    // need 2 * 460 + 90 = 1010, so both rows fit its width.
    engine::RectTransform* fan =
        P::Rect("HorizontalLayout", panel, {0.0f, kFanY}, {kPanel.x - 120.0f, kCard.y + 40.0f});
    auto* layout = fan->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    window->horizontalLayoutGrupy = RefOf(layout);
    // The order of creation is the order of the cards in the fan, and it has to match the order in
    // _slots.
    for (int i = 0; i < MAX_SLOTS; ++i) {
        window->_slots.push_back(RefOf(BuildSlot(fan, i)));
    }

    // The side cards lean out from the middle one and sit a little lower.
    const Vec3 one{1.0f, 1.0f, 1.0f};
    // A side card comes out at about 423 by 589 instead of 460 by 640.
    const Vec3 side{0.92f, 0.92f, 1.0f};
    // The outer angles are equal and opposite, which keeps the fan symmetric. A pivot of 0.56 lies
    // 0.06 * 640 = 38.4 above a card's centre, and the card turns and scales around that point.
    // The single card grows to 483 by 672, still within the fan's height of 680.
    window->setingSlots = {
        Preset(1, {0.0f}, {{0.5f, 0.5f}}, {{1.05f, 1.05f, 1.0f}}, 0.0f),
        Preset(2, {4.0f, -4.0f}, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {one, one}, 90.0f),
        Preset(3, {7.0f, 0.0f, -7.0f}, {{0.5f, 0.56f}, {0.5f, 0.5f}, {0.5f, 0.56f}},
               {side, one, side}, 16.0f),
    };

    // The popups are created after the fan so that they are drawn over the cards.
    window->_shopInfoPopup =
        RefOf(ShopWindowFrame::InfoPopup(panel, 0.0f, WindowLook::PANEL_COLOR, "promotion_info"));
    window->_claimBookPopup = RefOf(ShopWindowFrame::ClaimBookPopup(
        parts.root->transform(), -30.0f, ClaimRewardVideoBookPopup::SPECIAL_BOOK));
    return parts.root;
}

}  // namespace game
