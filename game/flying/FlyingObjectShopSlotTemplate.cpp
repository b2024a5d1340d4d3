// The hangar row's template: five looks over one row, each with the object's
// picture, name and rewards, and what that look offers on the right.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flying/FlyingObjectShopSlot.h"
#include "game/map/SectorWindowParts.h"
#include "game/shop/ui/InternalShopScrollView.h"

#include <functional>

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Deduces the widget type from the pointer, so the long assignments below need not name it.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// These colours are handed over next to a sprite name, as the fallback for that picture.
constexpr engine::Color kSlot{0.85f, 0.78f, 0.66f, 1.0f};
constexpr engine::Color kGreen{0.36f, 0.69f, 0.25f, 1.0f};
constexpr engine::Color kBlue{0.29f, 0.54f, 0.82f, 1.0f};
constexpr engine::Color kRed{0.82f, 0.31f, 0.25f, 1.0f};

// Builds the part that the five looks have in common, writes its widgets into the caller's Header
// and returns the root, to which the caller adds its own widgets. With rects centred on their
// positions, the title spans x from -410 to 70, so a look's own widgets belong to the right of
// that.
engine::RectTransform* BuildLook(engine::Transform* parent, const char* name, Vec2 size,
                                 FlyingObjectShopSlot::Header& h) {
    engine::RectTransform* root = P::Rect(name, parent, {0.0f, 0.0f}, size);
    engine::Image* frame = P::Picture("PictureFrame", root, {-590.0f, 0.0f}, {330.0f, 250.0f},
                                      Type::UI_ELEMENTS, "basic_item_slot", {0.8f, 0.72f, 0.58f, 1.0f},
                                      true);
    // Parented to the frame rather than to the root, so the picture moves along with its frame.
    h.objectImage = RefOf(
        P::Picture("Object", frame->transform(), {0.0f, 0.0f}, {220.0f, 220.0f}, Type::SHOP, ""));
    h.title = RefOf(P::Label("Title", root, {-170.0f, 85.0f}, {480.0f, 60.0f}, 42, P::TEXT_COLOR,
                             nullptr, engine::TextAnchor::MiddleLeft));
    h.title->SetBold(true);
    h.rewardsTitle = RefOf(P::Label("RewardsTitle", root, {-170.0f, 25.0f}, {480.0f, 44.0f}, 30,
                                    P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft));
    // The sprites of both reward icons are starting values. Their references are kept in the
    // Header so that a row can swap them to match its object's rewards.
    h.currencyIcon = RefOf(P::Picture("CurrencyIcon", root, {-380.0f, -45.0f}, {60.0f, 60.0f},
                                      Type::RESOURCE, "icon_main_currency"));
    h.currencyValue = RefOf(P::Label("CurrencyValue", root, {-260.0f, -45.0f}, {160.0f, 56.0f},
                                     38, P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft));
    h.currencyValue->SetBold(true);
    h.resourcesIcon = RefOf(P::Picture("ResourcesIcon", root, {-140.0f, -45.0f}, {60.0f, 60.0f},
                                       Type::RESOURCE, "icon_special_currency"));
    h.resourcesValue = RefOf(P::Label("ResourcesValue", root, {-20.0f, -45.0f}, {160.0f, 56.0f},
                                      38, P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft));
    h.resourcesValue->SetBold(true);
    return root;
}

// Makes a tappable picture. A lockitId adds a centred label, while null leaves the face bare for
// callers that lay out their own content, as the price, finish and info buttons do.
engine::Button* ActionButton(engine::Transform* parent, const char* name, Vec2 at, Vec2 size,
                             const char* sprite, engine::Color fallback, const char* lockitId,
                             std::function<void()> onClick) {
    engine::Image* face =
        P::Picture(name, parent, at, size, Type::UI_ELEMENTS, sprite, fallback, true);
    // The Button is added to this same object, so the face itself has to receive the taps.
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    if (lockitId != nullptr) {
        // The label is kept 20 units narrower and 10 lower than the face: a 200 by 100 button gets
        // a 180 by 90 label.
        P::Label("Label", face->transform(), {0.0f, 0.0f}, {size.x - 20.0f, size.y - 10.0f}, 36,
                 P::WHITE, lockitId)
            ->SetBold(true);
    }
    // The handler was taken by value and is moved on here, so onClick must not be used after this
    // line.
    button->SetListener(std::move(onClick));
    return button;
}

// Lays a fill picture over a background of the same place and size. The fill alone is returned,
// because the background does not change once built.
engine::Image* Bar(engine::Transform* parent, Vec2 at, Vec2 size) {
    P::Picture("BarBack", parent, at, size, Type::UI_ELEMENTS, "progress_bar",
               {0.23f, 0.23f, 0.28f, 1.0f}, true);
    engine::Image* fill = P::Picture("BarFill", parent, at, size, Type::UI_ELEMENTS,
                                     "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    // The fill has to stretch to the full size of the bar; keeping the sprite's proportions would
    // leave it shorter or thinner than its background.
    fill->preserveAspect = false;
    // The Filled type with a horizontal method lets a fill amount reveal part of the picture: 0.25
    // on a bar 420 wide shows 105 units.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    return fill;
}

// A price button: its currency icon and the price beside it.
engine::Button* PriceButton(engine::Transform* parent, const char* name, Vec2 at,
                            const char* currencyIcon, engine::Text** price,
                            std::function<void()> onClick) {
    // No label id is passed, since a centred label would lie under the icon and the price.
    engine::Button* b = ActionButton(parent, name, at, {380.0f, 110.0f}, "button_green", kGreen,
                                     nullptr, std::move(onClick));
    P::Picture("Currency", b->transform(), {-60.0f, 0.0f}, {64.0f, 64.0f}, Type::RESOURCE,
               currencyIcon);
    *price = P::Label("Price", b->transform(), {50.0f, 0.0f}, {180.0f, 100.0f}, 40, P::WHITE,
                      nullptr, engine::TextAnchor::MiddleLeft);
    (*price)->SetBold(true);
    // The button is the return value and the price text leaves through the pointer argument,
    // because the slot needs a reference to both.
    return b;
}

}  // namespace

// Builds the whole row under the given rect: the background with the slot component, then the five
// looks, then the info button. Each look follows the same steps: BuildLook fills the Header, the
// root object is stored, and the look's own widgets are added and stored.
FlyingObjectShopSlot* FlyingObjectShopSlot::BuildTemplate(engine::RectTransform* row) {
    const Vec2 size{InternalShopScrollView::RowWidth, InternalShopScrollView::RowHeight};
    engine::Image* back = P::Picture("FlyingObjectShopSlot", row, {0.0f, 0.0f}, size,
                                     Type::UI_ELEMENTS, "slot", kSlot, true);
    // The slot lives on the background's object, so the looks built below are children of the
    // object that carries the component.
    auto* slot = back->gameObject()->AddComponent<FlyingObjectShopSlot>();
    engine::Transform* t = back->transform();
    // Click handlers hold this reference instead of a raw pointer and test it on each tap, so a
    // tap that comes after the slot is gone does nothing.
    engine::Ref<FlyingObjectShopSlot> self(slot);
    // Turns a member function into a click handler. The outer lambda runs now and picks the
    // function; the inner one is stored in the button and runs at the tap.
    auto call = [self](void (FlyingObjectShopSlot::*fn)()) {
        return [self, fn] {
            if (FlyingObjectShopSlot* s = self.Get()) {
                (s->*fn)();
            }
        };
    };
    // Scratch pointer that both PriceButton calls write to, so it has to be read after the first
    // call and before the second.
    engine::Text* price = nullptr;

    // Every look takes the full row size at the same origin, so the five lie on top of one another
    // and are meant to be shown one at a time.
    engine::RectTransform* locked = BuildLook(t, "Locked", size, slot->_locked);
    slot->_lockedState = engine::Ref<engine::GameObject>(locked->gameObject());
    slot->_lockedBuildTimerText = RefOf(P::Label("BuildTime", locked, {-170.0f, -105.0f},
                                                 {480.0f, 40.0f}, 28, P::TEXT_COLOR, nullptr,
                                                 engine::TextAnchor::MiddleLeft));
    P::Picture("StarIcon", locked, {330.0f, 40.0f}, {64.0f, 64.0f}, Type::RESOURCE, "icon_stars");
    // The bar sits below the star icon and counter: they are at height 40, the bar is at -30.
    slot->_starsFillImage = RefOf(Bar(locked, {520.0f, -30.0f}, {420.0f, 36.0f}));
    slot->_starsCounterText =
        RefOf(P::Label("StarsCounter", locked, {520.0f, 40.0f}, {260.0f, 56.0f}, 38));
    slot->_starsCounterText->SetBold(true);

    engine::RectTransform* buy = BuildLook(t, "ReadyToBuy", size, slot->_readyToBuy);
    slot->_readyToBuyState = engine::Ref<engine::GameObject>(buy->gameObject());
    slot->_readyToBuyBuildTimerText = RefOf(P::Label("BuildTime", buy, {-170.0f, -105.0f},
                                                     {480.0f, 40.0f}, 28, P::TEXT_COLOR, nullptr,
                                                     engine::TextAnchor::MiddleLeft));
    slot->_mainCurrencyButton = RefOf(PriceButton(buy, "MainCurrencyButton", {520.0f, -20.0f},
                                                  "icon_main_currency", &price,
                                                  call(&FlyingObjectShopSlot::Buy)));
    slot->_mainCurrencyCostValueText = RefOf(price);
    // Has the same position and the same handler as the main currency button. Buy takes no
    // argument, so it is not told which of the two was tapped.
    slot->_specialCurrencyButton = RefOf(PriceButton(buy, "SpecialCurrencyButton",
                                                     {520.0f, -20.0f}, "icon_special_currency",
                                                     &price, call(&FlyingObjectShopSlot::Buy)));
    slot->_specialCurrencyCostValueText = RefOf(price);

    engine::RectTransform* building = BuildLook(t, "Building", size, slot->_building);
    slot->_buildingState = engine::Ref<engine::GameObject>(building->gameObject());
    slot->_buildingBuildTimerText =
        RefOf(P::Label("TimeLeft", building, {520.0f, 95.0f}, {420.0f, 44.0f}, 30));
    slot->_buildingTimerFillImage = RefOf(Bar(building, {520.0f, 50.0f}, {420.0f, 32.0f}));
    // Built without a label id because its face carries three parts: a title, a gem and a cost.
    // Title and cost are separate texts, so the cost can change while the title stays.
    engine::Button* finish =
        ActionButton(building, "FinishButton", {520.0f, -55.0f}, {380.0f, 110.0f}, "button_blue",
                     kBlue, nullptr, call(&FlyingObjectShopSlot::FinishBuilding));
    slot->_finishButton = RefOf(finish);
    slot->_finishBuildingTitleText =
        RefOf(P::Label("Title", finish->transform(), {-60.0f, 0.0f}, {220.0f, 100.0f}, 36,
                       P::WHITE));
    slot->_finishBuildingTitleText->SetBold(true);
    P::Picture("Gem", finish->transform(), {75.0f, 0.0f}, {56.0f, 56.0f}, Type::RESOURCE,
               "icon_special_currency");
    slot->_finishBuildingCostValueText =
        RefOf(P::Label("Cost", finish->transform(), {140.0f, 0.0f}, {90.0f, 100.0f}, 38, P::WHITE,
                       nullptr, engine::TextAnchor::MiddleLeft));
    slot->_finishBuildingCostValueText->SetBold(true);

    engine::RectTransform* deploy = BuildLook(t, "ReadyToDeploy", size, slot->_readyToDeploy);
    slot->_readyToDeployState = engine::Ref<engine::GameObject>(deploy->gameObject());
    // The label id is fixed here, so this button's text needs no reference in the slot.
    slot->_readyToDeployButton =
        RefOf(ActionButton(deploy, "DeployButton", {520.0f, -20.0f}, {380.0f, 120.0f},
                           "button_green", kGreen, "deploy", call(&FlyingObjectShopSlot::Deploy)));

    engine::RectTransform* owned = BuildLook(t, "Owned", size, slot->_owned);
    slot->_ownedState = engine::Ref<engine::GameObject>(owned->gameObject());
    // Children of this rect are placed relative to it. The text at 22 and the bar at -22 therefore
    // end up at heights 97 and 53 in the look, as the rect itself sits at 75.
    engine::RectTransform* timer = P::Rect("TopTimer", owned, {520.0f, 75.0f}, {420.0f, 90.0f});
    slot->_topTimer = engine::Ref<engine::GameObject>(timer->gameObject());
    slot->_ownedRewardTimerText =
        RefOf(P::Label("RewardTime", timer, {0.0f, 22.0f}, {420.0f, 44.0f}, 30));
    slot->_ownedRewardFillImage = RefOf(Bar(timer, {0.0f, -22.0f}, {420.0f, 32.0f}));
    // Store and sell share the right side: 200 wide and centred at 420 and 630, they span 320 to
    // 520 and 530 to 730, which leaves a gap of 10.
    slot->_storeButton =
        RefOf(ActionButton(owned, "StoreButton", {420.0f, -60.0f}, {200.0f, 100.0f}, "button_blue",
                           kBlue, "store", call(&FlyingObjectShopSlot::Store)));
    slot->_sellButton =
        RefOf(ActionButton(owned, "SellButton", {630.0f, -60.0f}, {200.0f, 100.0f}, "button_red",
                           kRed, "sell", call(&FlyingObjectShopSlot::Sell)));

    // Parented to the background and not to a look, so it stays in place whichever look is active.
    engine::Button* info = ActionButton(t, "InfoButton", {720.0f, 100.0f}, {64.0f, 64.0f},
                                        "button_blue", kBlue, nullptr,
                                        call(&FlyingObjectShopSlot::OpenInfoPopup));
    // The text is set directly, without a label id, as it is a plain sign.
    P::Label("Label", info->transform(), {0.0f, 0.0f}, {64.0f, 64.0f}, 40, P::WHITE)->SetText("i");

    // Leaves the template with no look showing, so a row has to switch one on. This must come
    // after all five roots are stored, since each is used without a null test.
    for (const auto* state : {&slot->_lockedState, &slot->_readyToBuyState, &slot->_buildingState,
                              &slot->_readyToDeployState, &slot->_ownedState}) {
        (*state)->SetActive(false);
    }
    // The pointer is borrowed: the component belongs to its game object, and the caller must not
    // delete it.
    return slot;
}

}  // namespace game
