// The safe window's template: the panel with its title, the description, the
// resource rows inside a frame that is grey until the safe is full, and the
// price on the locked button or on the buy button.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/safe/SafeSlot.h"
#include "game/safe/SafeWindow.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1300.0f, 800.0f};
// The frame's width and the slots' positions follow from this count; a safe with more resources
// shows only the first four and logs a warning.
constexpr int kSlots = 4;
constexpr Vec2 kSlot{240.0f, 270.0f};
// Shared with SafeWindow::SetSafeResources, which moves the rows at run time, so both layouts use
// the same step.
constexpr float kSlotGap = SafeWindow::SLOT_GAP;
constexpr Vec2 kButton{440.0f, 120.0f};
// Measured from the panel's centre, the frame spans -175 to 155, the description above it starts
// at 165, and the buttons span -335 to -215. Raising the slot height or this offset soon makes the
// frame meet the description.
constexpr float kRowY = -10.0f;
constexpr float kButtonY = -275.0f;

SafeSlot* Slot(engine::Transform* row, int index) {
    // Centres the full row: with a step of 270 the four slots sit at -405, -135, 135 and 405.
    // SetSafeResources recomputes x for the safe it shows.
    const float x = (static_cast<float>(index) - (kSlots - 1) / 2.0f) * (kSlot.x + kSlotGap);
    engine::Image* back = P::Picture("SafeSlot" + std::to_string(index), row, {x, 0.0f}, kSlot,
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    auto* slot = back->gameObject()->AddComponent<SafeSlot>();
    // Inset by 12 on each side, so the slot's border stays visible around the fill.
    engine::Image* fill =
        P::Picture("Frame", back->transform(), {0.0f, 0.0f}, {kSlot.x - 24.0f, kSlot.y - 24.0f},
                   Type::UI_ELEMENTS, "", {0.96f, 0.78f, 0.28f, 0.55f});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Vertical);
    // Starts empty; SafeSlot::Show sets the share from stock and cap.
    fill->SetFillAmount(0.0f);
    engine::Image* icon = P::Picture("ResourceImage", back->transform(), {0.0f, 32.0f},
                                     {140.0f, 140.0f}, Type::RESOURCE, "");
    icon->preserveAspect = true;
    engine::Text* amount = P::Label("ResourceText", back->transform(), {0.0f, -88.0f},
                                    {kSlot.x - 16.0f, 60.0f}, 40, P::TEXT_COLOR);
    amount->SetBold(true);
    slot->resourceText = engine::Ref<engine::Text>(amount);
    slot->resourceImage = engine::Ref<engine::Image>(icon);
    slot->frameImage = engine::Ref<engine::Image>(fill);
    // Off until SetSafeResources needs this row.
    back->gameObject()->SetActive(false);
    return slot;
}

}  // namespace

// Builds the whole window switched off and returns its root; SafeWindow::Show later activates the
// root and then the panel.
engine::GameObject* SafeWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts look =
        WindowLook::Frame(parent, "SafeWindow", "safe_window_title", false, kPanel);
    auto* window = look.root->AddComponent<SafeWindow>();
    engine::RectTransform* panel = look.panel;
    // Makes the panel itself catch taps, so they do not fall through to what lies behind. The
    // image is used unchecked, so WindowLook::Frame must have put one on the panel.
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    window->subCanvasPanel = engine::Ref<engine::GameObject>(panel->gameObject());

    // Two lines fit between the title and the frame.
    engine::Text* description = P::Label("Description", panel, {0.0f, 215.0f},
                                         {kPanel.x - 160.0f, 100.0f}, 34, P::TEXT_COLOR);
    window->descriptionText = engine::Ref<engine::Text>(description);

    // Four slots with a gap between them and at both ends: 4 * 240 + 5 * 30 = 1110 wide, and 270 +
    // 60 = 330 high.
    const Vec2 frameSize{kSlots * kSlot.x + (kSlots + 1) * kSlotGap, kSlot.y + 2 * kSlotGap};
    engine::Image* grey = P::Picture("GreyFrame", panel, {0.0f, kRowY}, frameSize,
                                     Type::UI_ELEMENTS, "slot", {0.62f, 0.62f, 0.62f, 1.0f}, true);
    grey->SetColor({0.62f, 0.62f, 0.62f, 1.0f});
    engine::Image* gold = P::Picture("Frame", panel, {0.0f, kRowY}, frameSize, Type::UI_ELEMENTS,
                                     "slot", {0.95f, 0.72f, 0.22f, 1.0f}, true);
    gold->SetColor({0.95f, 0.72f, 0.22f, 1.0f});
    // Both frames lie at the same place and use the same sprite, so only the tint tells them
    // apart. The starting state is the not-full one, matching the buttons below.
    gold->gameObject()->SetActive(false);
    window->greyFrameImage = engine::Ref<engine::GameObject>(grey->gameObject());
    window->frameImage = engine::Ref<engine::GameObject>(gold->gameObject());

    // The row is a sibling of the two frames, not a child, so switching frames does not hide the
    // slots.
    engine::RectTransform* row = P::Rect("ResourceSlots", panel, {0.0f, kRowY}, frameSize);
    for (int i = 0; i < kSlots; ++i) {
        window->resourceSlots.emplace_back(Slot(row, i));
    }

    // A plain picture without a button component: it shows the price and takes the tap, but
    // nothing is bought.
    engine::Image* locked =
        P::Picture("LockedButton", panel, {0.0f, kButtonY}, kButton, Type::UI_ELEMENTS,
                   "button_blue", {0.55f, 0.55f, 0.55f, 1.0f}, true);
    locked->SetGrayscale(1.0f);
    locked->raycastTarget = true;
    engine::Text* lockedPrice = P::Label("Label", locked->transform(), {0.0f, 0.0f},
                                         {kButton.x - 30.0f, kButton.y}, 50, P::WHITE);
    lockedPrice->SetBold(true);
    window->lockedButton = engine::Ref<engine::GameObject>(locked->gameObject());
    window->lockedButtonText = engine::Ref<engine::Text>(lockedPrice);

    engine::Button* buy =
        P::CaptionButton("BuyButton", panel, {0.0f, kButtonY}, kButton, "button_green", nullptr);
    // Relies on CaptionButton creating a child named "Label" with a text on it; neither lookup is
    // checked.
    engine::Text* price =
        buy->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    price->SetFontSize(50);
    // The listener holds a reference that it resolves at each tap, not a raw pointer, so a tap
    // after the window is gone does nothing.
    engine::Ref<SafeWindow> self(window);
    buy->SetListener([self] {
        if (SafeWindow* w = self.Get()) {
            w->Buy();
        }
    });
    buy->gameObject()->SetActive(false);
    window->unlockedButton = engine::Ref<engine::GameObject>(buy->gameObject());
    window->unlockedButtonText = engine::Ref<engine::Text>(price);

    // The panel is switched off separately from the root, so that activating the root in Show does
    // not yet reveal it.
    panel->gameObject()->SetActive(false);
    look.root->SetActive(false);
    return look.root;
}

}  // namespace game
