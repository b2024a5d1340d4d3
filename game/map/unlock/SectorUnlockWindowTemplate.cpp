// The unlock window's template: the sector's name on a ribbon, its rows of
// requirements, the info line and the three unlock buttons.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loot/AddResourceBookButton.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/map/unlock/UnlockResourceSlot.h"
#include "game/tutorial/steps/TutorialStep11Controller.h"
#include "game/tutorial/steps/TutorialStep18Controller.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// The panel is 1180 by 780, so its half height is 390. The heights below are worked out from that
// number, and the description, buttons and book button move with it if the panel is resized.
constexpr Vec2 kPanel{1180.0f, 780.0f};
constexpr Vec2 kSlot{920.0f, 104.0f};
constexpr Vec2 kButton{440.0f, 112.0f};

// Lets the compiler deduce the widget type, so the assignments below need not spell it out.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// One requirement row: icon, name, count and the bar of the player's progress.
engine::GameObject* BuildSlot(engine::Transform* parent) {
    engine::Image* back = P::Picture("UnlockResourceSlot", parent, {0.0f, 0.0f}, kSlot,
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // The component goes on before the row's children are built, because each child is stored in
    // one of its fields as soon as it exists.
    auto* slot = back->gameObject()->AddComponent<UnlockResourceSlot>();
    engine::Transform* t = back->transform();
    P::Picture("IconBack", t, {-396.0f, 0.0f}, {92.0f, 92.0f}, Type::UI_ELEMENTS, "basic_item_slot",
               {0.8f, 0.72f, 0.58f, 1.0f}, true);
    // The picture only reserves the place here; UnlockResourceSlot::Create gives it the sprite of
    // the row's resource.
    slot->iconImage =
        RefOf(P::Picture("Icon", t, {-396.0f, 0.0f}, {76.0f, 76.0f}, Type::RESOURCE, ""));
    slot->nameText = RefOf(P::Label("Name", t, {-90.0f, 22.0f}, {520.0f, 44.0f}, 34, P::TEXT_COLOR,
                                    nullptr, engine::TextAnchor::MiddleLeft));
    slot->nameText->SetBold(true);
    slot->countText = RefOf(P::Label("Count", t, {312.0f, 22.0f}, {240.0f, 44.0f}, 34,
                                     P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleRight));
    slot->countText->SetBold(true);
    // The backing has the same centre and size as the bar below, so the unfilled part of the bar
    // shows the backing at the same edges.
    P::Picture("ProgressBack", t, {66.0f, -22.0f}, {700.0f, 30.0f}, Type::UI_ELEMENTS,
               "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    engine::Image* fill =
        P::Picture("Progress", t, {66.0f, -22.0f}, {700.0f, 30.0f}, Type::OTHER,
                   UnlockResourceSlot::ProgressSlotImageName, {0.93f, 0.6f, 0.2f, 1.0f});
    // The bar must stretch to the full 700 by 30 whatever the proportions of its sprite, since
    // UpdateSlot swaps between two pictures.
    fill->preserveAspect = false;
    // UpdateSlot shows progress through the fill amount, which needs the Filled type. A fill of
    // 0.25 shows 175 of the 700 units of width.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    slot->progressImage = RefOf(fill);
    return back->gameObject();
}

}  // namespace

// Builds the whole window under the parent, stores each widget in the component's fields, wires
// the buttons and returns the root object.
engine::GameObject* SectorUnlockWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "SectorUnlockWindow", {}, true, kPanel);
    auto* window = parts.root->AddComponent<SectorUnlockWindow>();
    engine::RectTransform* panel = parts.panel;
    // The whole panel sits 44 lower, and anything placed from the root instead of the panel has to
    // add this shift itself.
    panel->SetAnchoredPosition({0.0f, -44.0f});
    const float top = kPanel.y * 0.5f;

    // The name on a ribbon sized to it, inside the title bar.
    engine::Transform* bar = parts.title->transform()->parent();
    // The bar has to be looked up before the title moves onto the ribbon below, because after that
    // the title's parent is the ribbon and no longer the bar.
    window->titleBackground = engine::Ref<engine::GameObject>(bar->gameObject());
    engine::Image* ribbon =
        P::Picture("NameFrame", bar, {0.0f, 0.0f}, {420.0f, 84.0f}, Type::UI_ELEMENTS,
                   "special_item_slot", {0.85f, 0.62f, 0.25f, 1.0f}, true);
    window->secondFrameImageRectTransform = RefOf(ribbon->rectTransform());
    parts.title->transform()->SetParent(ribbon->transform(), false);
    window->sectorNameText = RefOf(parts.title);
    parts.title->SetColor(P::TEXT_COLOR);

    window->descriptionText =
        RefOf(P::Label("Description", panel, {0.0f, top - 172.0f}, {kPanel.x - 160.0f, 56.0f}, 34,
                       P::TEXT_COLOR, "unlock_sector_description"));
    // The area is as wide as a row and 250 high, which leaves room for two rows of 104 each, 208
    // together.
    window->resourcesContent = RefOf(P::Rect("Resources", panel, {0.0f, 28.0f}, {kSlot.x, 250.0f}));
    // The field holds the function that builds a row, not a finished object, so each call makes a
    // new row under the parent it is given.
    window->unlockResourceSlotTemplate = &BuildSlot;
    window->sectorReadyInfoText =
        RefOf(P::Label("SectorReadyInfo", panel, {0.0f, -178.0f}, {kPanel.x - 160.0f, 50.0f}, 32));

    // This comes to -390 + 110 = -280. All three buttons share the spot and the size, so they
    // cover each other whenever more than one is active.
    const Vec2 at{0.0f, -top + 110.0f};
    window->unlockButton =
        RefOf(P::CaptionButton("UnlockButton", panel, at, kButton, "button_green", "unlock"));
    // PriceButton returns the button and hands its price label back through the last argument; the
    // window keeps both, to change the number later.
    engine::Text* premiumPrice = nullptr;
    window->unlockButtonWithSpecialCurreny = RefOf(P::PriceButton(
        "UnlockPremiumButton", panel, at, kButton, "button_green", "unlock", &premiumPrice));
    window->unlockPremiumValueText = RefOf(premiumPrice);
    engine::Text* inactivePrice = nullptr;
    engine::Button* inactive = P::PriceButton("InactiveUnlockButton", panel, at, kButton,
                                              "button_green", "unlock", &inactivePrice);
    // Drawn grey: the stars are not there yet.
    if (auto* face = inactive->gameObject()->GetComponent<engine::Image>()) {
        // The grey is only a look: the button still gets a listener below, so a press on it is
        // answered by InactiveButton.
        face->SetGrayscale(1.0f);
        face->SetColor({0.8f, 0.8f, 0.8f, 1.0f});
    }
    window->inactiveUnlockButton = RefOf(inactive);
    window->inactiveUnlockPremiumValueText = RefOf(inactivePrice);

    window->addResourceBookButton =
        RefOf(AddResourceBookButton::Build(panel, {kPanel.x * 0.5f - 120.0f, -top + 120.0f}));

    // The listeners hold a Ref instead of the raw pointer and test it before the call, so a press
    // does nothing once the window is gone.
    engine::Ref<SectorUnlockWindow> self(window);
    window->unlockButton->SetListener([self] {
        if (self) {
            self->UnlockSector();
        }
    });
    window->unlockButtonWithSpecialCurreny->SetListener([self] {
        if (self) {
            self->UnlockSectorWithSpecialCurrency();
        }
    });
    inactive->SetListener([self] {
        if (self) {
            self->InactiveButton();
        }
    });
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });

    // Steps 11 and 18 stand over the unlock button (the panel sits 44 lower).
    const engine::Vec2 unlockAt{at.x, at.y + panel->anchoredPosition().y};
    // The steps hang from the root, not from the panel, so the button's place needs the panel's
    // shift added: -280 - 44 = -324. Moving the buttons or the panel moves these targets too.
    window->step11 =
        RefOf(TutorialStep11Controller::BuildTemplate(parts.root->transform(), unlockAt));
    window->step18 =
        RefOf(TutorialStep18Controller::BuildTemplate(parts.root->transform(), unlockAt));
    return parts.root;
}

}  // namespace game
