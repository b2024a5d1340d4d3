// A branded-goods row: a framed picture and the item's title in both states;
// unlocked, the whole row and its button open the product page; locked, the
// picture is greyed and a lock, the stars gathered and a bar stand at right.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/monetizr/MonetizrSlotSettings.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr engine::Color kRowColor{0.85f, 0.78f, 0.66f, 1.0f};
constexpr engine::Color kLockedRowColor{0.74f, 0.70f, 0.64f, 1.0f};
constexpr engine::Color kFrameColor{0.95f, 0.90f, 0.80f, 1.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// The pieces of one state that the caller still needs: the face to switch and tap, the picture and
// title to fill.
struct StateParts {
    engine::Image* face = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* title = nullptr;
};

// Lays out what both states share, so the picture and title stay put when a row unlocks. Positions
// count from the row's centre, whose left edge is at -700: the 200 wide frame at -570 spans -670
// to -470, and the 640 wide title at -110 spans -430 to 210. What lies right of 210 is left to the
// caller.
StateParts BuildState(engine::Transform* row, const char* name, engine::Color color) {
    const Vec2 size{MonetizrSlotSettings::RowWidth, MonetizrSlotSettings::RowHeight};
    StateParts parts;
    parts.face = P::Picture(name, row, {0.0f, 0.0f}, size, Type::UI_ELEMENTS, "slot", color, true);
    engine::Transform* t = parts.face->transform();
    engine::Image* frame = P::Picture("PictureFrame", t, {-570.0f, 0.0f}, {200.0f, 200.0f},
                                      Type::UI_ELEMENTS, "slot", kFrameColor, true);
    // The frame and the picture let touches through, so a tap on them lands on the face behind.
    frame->raycastTarget = false;
    parts.picture =
        P::Picture("Picture", frame->transform(), {0.0f, 0.0f}, {176.0f, 176.0f}, Type::OTHER, "");
    parts.picture->raycastTarget = false;
    parts.title = P::Label("Title", t, {-110.0f, 0.0f}, {640.0f, 150.0f}, 46, P::TEXT_COLOR,
                           nullptr, engine::TextAnchor::MiddleLeft);
    parts.title->SetBold(true);
    return parts;
}

}  // namespace

// Builds both states on top of each other and stores their parts in the row component, which later
// fills them and switches between them without building anything.
engine::RectTransform* MonetizrSlotSettings::BuildTemplate(engine::RectTransform* content) {
    engine::RectTransform* row =
        P::Rect("MonetizrShopSlot", content, {0.0f, 0.0f}, {RowWidth, RowHeight});
    auto* slot = row->gameObject()->AddComponent<MonetizrSlotSettings>();
    engine::Ref<MonetizrSlotSettings> self(slot);
    // The listener tests its reference first, so a tap does nothing once the row component is
    // gone.
    auto open = [self] {
        if (self) {
            self->GoToMonetizrShop();
        }
    };

    // The face takes touches itself and shares one listener with the green button, so a tap on
    // either opens the product.
    StateParts unlocked = BuildState(row, "UnlockedState", kRowColor);
    unlocked.face->raycastTarget = true;
    unlocked.face->gameObject()->AddComponent<engine::Button>()->SetListener(open);
    engine::Button* show =
        P::CaptionButton("ShowProductButton", unlocked.face->transform(), {500.0f, 0.0f},
                         {320.0f, 116.0f}, "button_green", "monetizr_show_product");
    show->SetListener(open);
    slot->unlockedState = engine::Ref<engine::GameObject>(unlocked.face->gameObject());
    slot->shopUnlockedSlotTitleTMP = RefOf(unlocked.title);
    slot->shopUnlockedSlotItemImage = RefOf(unlocked.picture);

    // This state gets no button, so a locked row offers no way to the product page.
    StateParts locked = BuildState(row, "LockedState", kLockedRowColor);
    // The grey is set once here; Create changes the sprite alone.
    locked.picture->SetGrayscale(1.0f);
    engine::Transform* lt = locked.face->transform();
    P::Picture("Lock", lt, {370.0f, 30.0f}, {84.0f, 84.0f}, Type::UI_ELEMENTS, "icon_lock")
        ->raycastTarget = false;
    P::Picture("StarIcon", lt, {470.0f, 30.0f}, {76.0f, 76.0f}, Type::UI_ELEMENTS, "icon_star")
        ->raycastTarget = false;
    engine::Text* stars = P::Label("Stars", lt, {590.0f, 30.0f}, {170.0f, 70.0f}, 44, P::TEXT_COLOR,
                                   nullptr, engine::TextAnchor::MiddleLeft);
    stars->SetBold(true);
    P::Picture("StarsBarBack", lt, {500.0f, -55.0f}, {340.0f, 34.0f}, Type::UI_ELEMENTS,
               "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true)
        ->raycastTarget = false;
    // Same place and size as the bar's back, 330 to 670 across, so the uncovered part of the back
    // shows the stars still missing.
    engine::Image* fill =
        P::Picture("StarsBar", lt, {500.0f, -55.0f}, {340.0f, 34.0f}, Type::UI_ELEMENTS,
                   "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    // The horizontal fill type is what lets the fraction set by Create cut the bar's length
    // instead of stretching it.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->raycastTarget = false;
    slot->lockedState = engine::Ref<engine::GameObject>(locked.face->gameObject());
    slot->shopLockedSlotTitleTMP = RefOf(locked.title);
    slot->shopLockedSlotItemImage = RefOf(locked.picture);
    slot->starsTMP = RefOf(stars);
    slot->starsFillImage = RefOf(fill);
    // A new row starts in the unlocked look with one state active; SetSlotStates decides again
    // when the row is filled.
    locked.face->gameObject()->SetActive(false);
    return row;
}

}  // namespace game
