// The building window's template: the sector's name over a strip that runs
// from the building as it stands, through the level's steps, to the next
// level's building; under it the button of the cycle's state.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/building/BuildingUpgradeItem.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/map/prestige/EndLevelImage.h"
#include "game/map/prestige/StartLevelImage.h"
#include "game/tutorial/TutorialUtils.h"
#include "game/tutorial/steps/TutorialStep14Controller.h"
#include "game/ui/WindowLook.h"
#include "game/ui/components/ScrollRectEnsureVisible.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1560.0f, 840.0f};
constexpr Vec2 kStrip{1440.0f, 400.0f};
// The name label's width and the mark's corner offset in BuildItem are derived from this size. The
// hammer, the texts and the prestige icon sit at fixed offsets, so a new size means moving those
// by hand.
constexpr Vec2 kItem{300.0f, 260.0f};
constexpr Vec2 kButton{460.0f, 120.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Reads through the pointer without a null check, so the component must already exist when this is
// called.
engine::Ref<engine::GameObject> ObjectOf(const engine::Component* c) {
    return engine::Ref<engine::GameObject>(c->gameObject());
}

// Adapts the picture's builder, which returns a component, to the window's Template signature,
// which wants the object that owns it.
engine::GameObject* BuildStart(engine::Transform* parent) {
    return StartLevelImage::Build(parent)->gameObject();
}

engine::GameObject* BuildEnd(engine::Transform* parent) {
    return EndLevelImage::Build(parent)->gameObject();
}

}  // namespace

// Builds one step's card and stores in its BuildingUpgradeItem the two texts and the mark. The
// hammer and the prestige icon are plain children that the item keeps no reference to.
// BuildTemplate hands this function to the window as a factory, so each call makes a new card
// under the given parent.
engine::GameObject* BuildingUpgradeWindow::BuildItem(engine::Transform* parent) {
    engine::Image* card = P::Picture("BuildingUpgradeItem", parent, {0.0f, 0.0f}, kItem,
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    auto* item = card->gameObject()->AddComponent<BuildingUpgradeItem>();
    engine::Transform* t = card->transform();
    P::Picture("Hammer", t, {0.0f, 62.0f}, {86.0f, 86.0f}, Type::UI_ELEMENTS, "icon_hammer");
    engine::Text* name = P::Label("Name", t, {0.0f, -20.0f}, {kItem.x - 30.0f, 80.0f}, 28);
    name->SetBold(true);
    item->nameText = RefOf(name);
    P::Picture("PrestigeIcon", t, {-40.0f, -92.0f}, {46.0f, 46.0f}, Type::RESOURCE,
               "icon_prestige");
    item->prestigeValueText =
        RefOf(P::Label("Prestige", t, {30.0f, -92.0f}, {110.0f, 46.0f}, 32, P::TEXT_COLOR, nullptr,
                       engine::TextAnchor::MiddleLeft));
    item->prestigeValueText->SetBold(true);
    // The offsets put the mark flush into the top right corner: 300 * 0.5 - 36 gives x 114 and 260
    // * 0.5 - 36 gives y 94, and half of the 72 unit mark fills the remaining 36.
    engine::Image* mark =
        P::Picture("DoneMark", t, {kItem.x * 0.5f - 36.0f, kItem.y * 0.5f - 36.0f}, {72.0f, 72.0f},
                   Type::UI_ELEMENTS, "icon_check", {0.36f, 0.69f, 0.25f, 1.0f});
    // Hidden by alpha while the object stays active, so showing the mark means raising its alpha,
    // not activating it.
    mark->SetAlpha(0.0f);
    item->stateOffImage = RefOf(mark);
    return card->gameObject();
}

// Builds the object tree and wires it into the window's public fields, then returns the root. The
// window component sits on the root, the body hangs under the panel, and the tutorial step is a
// child of the root beside the panel.
engine::GameObject* BuildingUpgradeWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "BuildingUpgradeWindow", {}, false, kPanel);
    auto* window = parts.root->AddComponent<BuildingUpgradeWindow>();
    engine::RectTransform* panel = parts.panel;
    // Must come before the tutorial step is built, because that step is placed in the root's space
    // and adds this offset to the buttons' height: -310 + -44 gives -354.
    panel->SetAnchoredPosition({0.0f, -44.0f});
    window->titleText = RefOf(parts.title);
    window->buildingUpgradeItemTemplate = &BuildingUpgradeWindow::BuildItem;
    window->startLevelImageTemplate = &BuildStart;
    window->endLevelImageTemplate = &BuildEnd;

    // Has the panel's size and centre, so positions inside it read as panel positions. The strip
    // and the buttons are its children, which lets the window switch the body through this one
    // object while the title stays outside it.
    engine::RectTransform* content = P::Rect("BuildingUpgradeContent", panel, {0.0f, 0.0f}, kPanel);
    window->buildingUpgradeContentPanel = engine::Ref<engine::GameObject>(content->gameObject());

    // The strip: a horizontal scroll over the level's pictures and rows.
    engine::Image* view = P::Picture("Scroll", content, {0.0f, 50.0f}, kStrip, Type::UI_ELEMENTS,
                                     "slot", {0.93f, 0.87f, 0.74f, 1.0f}, true);
    view->raycastTarget = true;
    view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = true;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::RectTransform* strip = engine::RectTransform::Create("Content", view->rectTransform());
    // Anchored to the view's left edge over its full height, with the pivot on the left: a wider
    // strip grows only to the right, and its start stays in place. The size delta is therefore a
    // real width in x and a difference from the view's height in y, where 0 means equal.
    strip->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    strip->SetPivot({0.0f, 0.5f});
    strip->SetSizeDelta({kStrip.x, 0.0f});
    strip->SetAnchoredPosition({0.0f, 0.0f});
    scroll->content = RefOf(strip);
    window->contentTransform = RefOf(strip);
    window->ensureVisible = RefOf(view->gameObject()->AddComponent<ScrollRectEnsureVisible>());

    // The renovate, watch and time objects share this height and x 0, so they lie on top of each
    // other. None is switched off here; which one is seen depends on the window's ChangeState. The
    // value is -840 * 0.5 + 110 = -310.
    const float buttonsY = -kPanel.y * 0.5f + 110.0f;
    engine::Button* renovate = P::CaptionButton("RenovateButton", content, {0.0f, buttonsY},
                                                kButton, "button_green", "renovate");
    window->renovateButton = ObjectOf(renovate);
    // The tutorial's renovation step may begin once the button shows.
    renovate->gameObject()->AddComponent<TutorialUtils>();

    engine::Image* watch =
        P::Picture("WatchAdButton", content, {0.0f, buttonsY}, kButton, Type::UI_ELEMENTS,
                   "button_blue", {0.29f, 0.54f, 0.82f, 1.0f}, true);
    watch->raycastTarget = true;
    engine::Button* watchButton = watch->gameObject()->AddComponent<engine::Button>();
    P::Picture("VideoIcon", watch->transform(), {-kButton.x * 0.5f + 60.0f, 0.0f}, {76.0f, 76.0f},
               Type::RESOURCE, "video_ad");
    // Shifted right to clear the icon: with a 460 wide button the icon spans -208 to -132, and the
    // label, 330 wide around 40, spans -125 to 205.
    engine::Text* watchTitle = P::Label("Label", watch->transform(), {40.0f, 0.0f},
                                        {kButton.x - 130.0f, kButton.y}, 40, P::WHITE);
    watchTitle->SetBold(true);
    window->watchAdTitleText = RefOf(watchTitle);
    window->watchAdButton = ObjectOf(watchButton);

    // The wait: a plate, not a button; its label counts down.
    engine::Image* time =
        P::Picture("TimeButton", content, {0.0f, buttonsY}, kButton, Type::UI_ELEMENTS,
                   "button_blue", {0.55f, 0.55f, 0.6f, 1.0f}, true);
    time->SetGrayscale(1.0f);
    P::Picture("Clock", time->transform(), {-kButton.x * 0.5f + 60.0f, 0.0f}, {70.0f, 70.0f},
               Type::UI_ELEMENTS, "icon_clock");
    engine::Text* timeLabel = P::Label("Time", time->transform(), {40.0f, 0.0f},
                                       {kButton.x - 130.0f, kButton.y}, 44, P::WHITE);
    timeLabel->SetBold(true);
    window->timeButtonText = RefOf(timeLabel);
    // Taken from the image itself, as this plate gets no Button component and no listener.
    window->timeButton = ObjectOf(time);

    engine::Text* premiumTitle = nullptr;
    engine::Button* premium =
        P::PriceButton("RenovateForPremiumButton", content, {380.0f, buttonsY}, kButton,
                       "button_blue", "renovate", &premiumTitle);
    window->renovateForPremiumButton = ObjectOf(premium);
    // The title pointer is filled by PriceButton through its last argument, so it can be wrapped
    // only after that call.
    window->renovateForPremiumTitleText = RefOf(premiumTitle);
    premium->gameObject()->SetActive(false);

    engine::RectTransform* debug =
        P::Rect("DebugPanel", content, {600.0f, buttonsY}, {200.0f, 100.0f});
    window->debugPanel = engine::Ref<engine::GameObject>(debug->gameObject());
    debug->gameObject()->SetActive(false);

    // The listeners capture this reference by value and test it on each press, so a press does
    // nothing once the reference is empty. A raw window pointer would offer no such test.
    engine::Ref<BuildingUpgradeWindow> self(window);
    renovate->SetListener([self] {
        if (self) {
            self->Renovate();
        }
    });
    watchButton->SetListener([self] {
        if (self) {
            self->WatchRewardVideo();
        }
    });
    // The top bar's close button closes the window; the frame has none of its own.

    window->step14 = RefOf(TutorialStep14Controller::BuildTemplate(
        parts.root->transform(), {0.0f, buttonsY + panel->anchoredPosition().y}));
    return parts.root;
}

}  // namespace game
