// The statue row's template: four looks over one row, each with the statue's
// picture, name and rewards, and what that look offers on the right.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/shop/NewStatueShopSlot.h"
#include "game/shop/ui/InternalShopScrollView.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Deduces the component type from the pointer, so the wiring below need not spell it out for each
// field.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Carries the parts of one look from BuildLook to BuildTemplate, which stores them in the slot's
// fields. The frame, the icons and the energy limit label are left out because they get their
// content once, in BuildLook.
struct Look {
    // Parent of everything in the look, including what BuildTemplate adds afterwards, so one
    // switch on its object covers the whole look.
    engine::RectTransform* root = nullptr;
    engine::Text* title = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* prestige = nullptr;
    engine::Text* energy = nullptr;
};

// Builds the part that the four looks share. The offsets are the same for each, so the picture,
// name and rewards keep their places when the row changes its look. The right side stays free for
// the caller's bar, button or label.
Look BuildLook(engine::Transform* parent, const char* name, Vec2 size, bool greyed) {
    Look look;
    look.root = P::Rect(name, parent, {0.0f, 0.0f}, size);
    engine::Image* frame = P::Picture("PictureFrame", look.root, {-590.0f, 0.0f},
                                      {330.0f, 250.0f}, Type::UI_ELEMENTS, "basic_item_slot",
                                      {0.8f, 0.72f, 0.58f, 1.0f}, true);
    // A child of the frame, so it moves and hides with it. At 300 by 220 inside 330 by 250 it is
    // 30 smaller each way, which leaves the border visible.
    look.picture = P::Picture("Statue", frame->transform(), {0.0f, 0.0f}, {300.0f, 220.0f},
                              Type::STATUE, "");
    // The two locked looks pass true and show the statue without colour; the ready and owned looks
    // pass false.
    if (greyed) {
        look.picture->SetGrayscale(1.0f);
    }
    look.title = P::Label("Title", look.root, {-170.0f, 80.0f}, {480.0f, 60.0f}, 42,
                          P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    look.title->SetBold(true);
    P::Picture("PrestigeIcon", look.root, {-380.0f, -10.0f}, {60.0f, 60.0f}, Type::RESOURCE,
               "icon_prestige");
    look.prestige = P::Label("PrestigeValue", look.root, {-260.0f, -10.0f}, {160.0f, 56.0f}, 38,
                             P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    look.prestige->SetBold(true);
    P::Picture("EnergyIcon", look.root, {-140.0f, -10.0f}, {60.0f, 60.0f}, Type::RESOURCE,
               "icon_energy");
    look.energy = P::Label("EnergyValue", look.root, {-20.0f, -10.0f}, {160.0f, 56.0f}, 38,
                           P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    look.energy->SetBold(true);
    // This text comes from a fixed key and is the same for each statue, so no reference to it is
    // returned.
    P::Label("EnergyLimit", look.root, {-170.0f, -75.0f}, {480.0f, 44.0f}, 28, P::TEXT_COLOR,
             "statue_energy_limit", engine::TextAnchor::MiddleLeft);
    return look;
}

// Makes a picture that can be pressed. The listener is left to the caller, which fetches the
// Button from the returned image's object; the image itself serves as parent for the labels on it.
engine::Image* ButtonFace(engine::Transform* parent, const char* name, Vec2 at, Vec2 size,
                          const char* sprite, engine::Color fallback) {
    engine::Image* face =
        P::Picture(name, parent, at, size, Type::UI_ELEMENTS, sprite, fallback, true);
    // The face has to take part in raycasts, or presses would not reach the Button on the same
    // object.
    face->raycastTarget = true;
    face->gameObject()->AddComponent<engine::Button>();
    return face;
}

}  // namespace

// Builds the whole row under the given parent and returns the component with its references set.
// No statue is known yet: names, rewards, star count and price are left for later, while fixed
// texts, icons and listeners are set here.
NewStatueShopSlot* NewStatueShopSlot::BuildTemplate(engine::RectTransform* row) {
    // One size serves the row and its four looks, so they cover one another exactly and an offset
    // means the same place in each.
    const Vec2 size{InternalShopScrollView::RowWidth, InternalShopScrollView::RowHeight};
    engine::Image* back = P::Picture("NewStatueShopSlot", row, {0.0f, 0.0f}, size,
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // The component sits on the backing's object, so the row's picture and its logic live and are
    // switched together.
    auto* slot = back->gameObject()->AddComponent<NewStatueShopSlot>();
    engine::Transform* t = back->transform();
    // The listeners capture this reference instead of the raw pointer, and test it before each
    // call so that an empty one does nothing.
    engine::Ref<NewStatueShopSlot> self(slot);

    Look stars = BuildLook(t, "LockedStars", size, true);
    // From here on each look is wired the same way: the root's object as the state to switch, then
    // the title, picture and two reward values.
    slot->_lockedStarsState = engine::Ref<engine::GameObject>(stars.root->gameObject());
    slot->_lockedStarsTitleText = RefOf(stars.title);
    slot->_lockedStarsStatueImage = RefOf(stars.picture);
    slot->_lockedStarsPrestigeRewardValueText = RefOf(stars.prestige);
    slot->_lockedStarsEnergyRewardValueText = RefOf(stars.energy);
    P::Picture("StarIcon", stars.root, {330.0f, 40.0f}, {64.0f, 64.0f}, Type::RESOURCE,
               "icon_stars");
    P::Picture("StarsBack", stars.root, {520.0f, -30.0f}, {420.0f, 36.0f}, Type::UI_ELEMENTS,
               "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    // Same place and size as the bar's back and created after it, so the fill lies over the back.
    engine::Image* fill = P::Picture("StarsFill", stars.root, {520.0f, -30.0f}, {420.0f, 36.0f},
                                     Type::UI_ELEMENTS, "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    // The fill must stretch to the bar's full 420 by 36; keeping the sprite's own proportions
    // could leave it short of the back.
    fill->preserveAspect = false;
    // Filled mode shows only a share of the image: with a horizontal fill of 0.5, 210 of the 420
    // units are visible.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    slot->_starsFillImage = RefOf(fill);
    slot->_starsCounterText = RefOf(P::Label("StarsCounter", stars.root, {520.0f, 40.0f},
                                             {260.0f, 56.0f}, 38));
    slot->_starsCounterText->SetBold(true);

    // Drawn over the stars look: the stars are there, the sector is not yet.
    engine::Image* sectorLook = P::Picture("LockedSector", t, {0.0f, 0.0f}, size,
                                           Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f},
                                           true);
    // The look is nested in the backing picture instead of the row, so its parts are drawn over
    // the backing.
    Look sector = BuildLook(sectorLook->transform(), "Content", size, true);
    // The state is the backing's object and not the look's root. Switching only the root would
    // leave the backing in place, hiding the stars look.
    slot->_lockedSectorState = engine::Ref<engine::GameObject>(sectorLook->gameObject());
    slot->_lockedSectorTitleText = RefOf(sector.title);
    slot->_lockedSectorStatueImage = RefOf(sector.picture);
    slot->_lockedSectorPrestigeRewardValueText = RefOf(sector.prestige);
    slot->_lockedSectorEnergyRewardValueText = RefOf(sector.energy);
    P::Label("SectorLocked", sector.root, {520.0f, 60.0f}, {440.0f, 50.0f}, 30, P::TEXT_COLOR,
             "statue_sector_locked");
    engine::Image* go = ButtonFace(sector.root, "GoToSectorButton", {520.0f, -40.0f},
                                   {380.0f, 110.0f}, "button_blue", {0.29f, 0.54f, 0.82f, 1.0f});
    P::Label("Label", go->transform(), {0.0f, 0.0f}, {360.0f, 100.0f}, 34, P::WHITE,
             "go_to_sector")
        ->SetBold(true);
    // ButtonFace has already added the Button, so the lookup finds it on the same object.
    slot->_goToSectorButton = RefOf(go->gameObject()->GetComponent<engine::Button>());
    slot->_goToSectorButton->SetListener([self] {
        if (self) {
            self->GoToLockedSector();
        }
    });

    Look ready = BuildLook(t, "ReadyToBuy", size, false);
    slot->_readyToBuyState = engine::Ref<engine::GameObject>(ready.root->gameObject());
    slot->_readyToBuyTitleText = RefOf(ready.title);
    slot->_readyToBuyStatueImage = RefOf(ready.picture);
    slot->_readyToBuyPrestigeRewardValueText = RefOf(ready.prestige);
    slot->_readyToBuyEnergyRewardValueText = RefOf(ready.energy);
    // One face holds the word, the currency icon and the price side by side, so pressing any of
    // them counts as pressing the button.
    engine::Image* buy = ButtonFace(ready.root, "BuyButton", {520.0f, -20.0f}, {380.0f, 120.0f},
                                    "button_green", {0.36f, 0.69f, 0.25f, 1.0f});
    P::Label("Label", buy->transform(), {-70.0f, 0.0f}, {220.0f, 110.0f}, 36, P::WHITE, "buy")
        ->SetBold(true);
    // The icon and the price beside it are kept as references because both depend on the statue
    // being sold.
    slot->_costCurrencyImage = RefOf(P::Picture("Currency", buy->transform(), {70.0f, 0.0f},
                                                {60.0f, 60.0f}, Type::RESOURCE, ""));
    slot->_statueCostValueText = RefOf(P::Label("Price", buy->transform(), {140.0f, 0.0f},
                                                {100.0f, 110.0f}, 38, P::WHITE, nullptr,
                                                engine::TextAnchor::MiddleLeft));
    slot->_statueCostValueText->SetBold(true);
    slot->_buyButton = RefOf(buy->gameObject()->GetComponent<engine::Button>());
    slot->_buyButton->SetListener([self] {
        if (self) {
            self->Buy();
        }
    });

    // This look has a plain label where the others offer a button or a star bar, as nothing is
    // left to do for an owned statue.
    Look owned = BuildLook(t, "Owned", size, false);
    slot->_ownedState = engine::Ref<engine::GameObject>(owned.root->gameObject());
    slot->_ownedTitleText = RefOf(owned.title);
    slot->_ownedStatueImage = RefOf(owned.picture);
    slot->_ownedPrestigeRewardValueText = RefOf(owned.prestige);
    slot->_ownedEnergyRewardValueText = RefOf(owned.energy);
    P::Label("OwnedLabel", owned.root, {520.0f, 0.0f}, {380.0f, 80.0f}, 42,
             {0.25f, 0.55f, 0.2f, 1.0f}, "statue_owned")
        ->SetBold(true);

    // A child of the row itself and not of a look, so it stays available whichever look is active.
    // Being created last, it also lies above them.
    engine::Image* info = ButtonFace(t, "InfoButton", {720.0f, 100.0f}, {64.0f, 64.0f},
                                     "button_blue", {0.29f, 0.54f, 0.82f, 1.0f});
    P::Label("Label", info->transform(), {0.0f, 0.0f}, {64.0f, 64.0f}, 40, P::WHITE)->SetText("i");
    info->gameObject()->GetComponent<engine::Button>()->SetListener([self] {
        if (self) {
            self->OpenInfoPopup();
        }
    });

    // Each look starts hidden, so the template shows none until one is chosen. The references are
    // used without a check, so they must be assigned before this loop. It goes over pointers to
    // the fields to avoid copying the references.
    for (const auto* state : {&slot->_lockedStarsState, &slot->_lockedSectorState,
                              &slot->_readyToBuyState, &slot->_ownedState}) {
        (*state)->SetActive(false);
    }
    return slot;
}

}  // namespace game
