/*
 * Builds the object trees of the sector tooltips in code. SetTemplates hands the builder functions
 * to a TooltipController, which passes a parent transform and gets back the root object of a new
 * tooltip. A builder starts from MakeBubble, adds its tooltip component to the root, fills the
 * bubble through Picture, Label and Group, and stores references to the parts the component has to
 * change later. Nothing here picks which look is active or gives a tooltip its sector; that is
 * left to the components, so the references must be in place before their Create runs.
 */
#include "game/map/tooltips/TooltipTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/map/tooltips/SpecialObjectTooltip.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/tooltips/UnavailableSectorTooltip.h"
#include "game/map/tooltips/UnlockTooltip.h"
#include "game/map/tooltips/UpgradeReadyTooltip.h"
#include "game/map/tooltips/UpgradeTooltip.h"
#include "game/map/tooltips/VideoTooltip.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using Type = ResourceLoader::LoaderType;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.33f, 0.2f, 0.11f, 1.0f};
// A round bubble with its pointer below, and the wide one of a countdown.
constexpr Vec2 kRound{150.0f, 170.0f};
constexpr Vec2 kWide{310.0f, 160.0f};
// Children stand from the bubble's centre; its face's centre sits this much
// higher, above the pointer.
constexpr float kFaceY = 12.0f;

// Null when there is no asset manager; Picture and MakeBubble both test the result and fall back
// to a plain colour, so a tooltip can still be built without its art.
engine::SpritePtr Sprite(Type type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, name) : nullptr;
}

// Anchors and pivot stay as Create leaves them, and the offsets used below count on those being
// centred.
engine::RectTransform* Rt(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// The fallback colour is used just when the sprite is missing. With a sprite the tint is white, so
// the art keeps its own colours.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                       Type type, const std::string& sprite, Color fallback = kWhite) {
    engine::RectTransform* rt = Rt(name, parent, pos, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // Kept out of raycasts so that the bubble's face stays the one tap target.
    image->raycastTarget = false;
    image->preserveAspect = true;
    if (engine::SpritePtr s = Sprite(type, sprite)) {
        image->SetSprite(std::move(s));
        image->SetColor(kWhite);
    } else {
        image->SetColor(fallback);
    }
    return image;
}

// Without a lockitId the label starts with no text set, for the tooltip component to fill in, as
// with times and prices.
engine::Text* Label(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                    int fontSize, Color color = kInk, const char* lockitId = nullptr) {
    engine::RectTransform* rt = Rt(name, parent, pos, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetBold(true);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    if (lockitId != nullptr) {
        auto* lockit = rt->gameObject()->AddComponent<LockitBehaviour>();
        lockit->lockitId = lockitId;
        // The id is assigned after the component is added, so the text has to be looked up again
        // here.
        lockit->Refresh();
    }
    return text;
}

// A zero-size node at the parent's centre. Children keep the same offsets as if they stood on the
// bubble itself, and a whole look can be switched through this one object.
engine::GameObject* Group(const std::string& name, engine::Transform* parent) {
    return Rt(name, parent, {0.0f, 0.0f}, {0.0f, 0.0f})->gameObject();
}

// The root: a world-space canvas whose bubble is the button.
struct Bubble {
    engine::RectTransform* root = nullptr;
    engine::Image* face = nullptr;
    // Stays null when the bubble is made with tappable false.
    engine::Button* button = nullptr;
};

// Puts canvas, face image and button on the root object itself, so the tap area is the whole face.
// The caller adds its own tooltip component to the same object.
Bubble MakeBubble(const char* name, engine::Transform* parent, Vec2 size, const char* sprite,
                  bool tappable = true) {
    Bubble b;
    b.root = engine::RectTransform::Create(name, parent);
    auto* canvas = b.root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->SetSortingOrder(TooltipController::TooltipSortingOrder);
    // A new canvas covers the screen; in the world it takes the bubble's size,
    // the pointer's tip on the anchor.
    b.root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot at the bottom middle the bubble grows upward from its position. A round
    // bubble of height 170 has its centre 85 above the tip, so a child at kFaceY stands 97 above
    // it.
    b.root->SetPivot({0.5f, 0.0f});
    b.root->SetSizeDelta(size);
    b.root->SetAnchoredPosition({0.0f, 0.0f});
    b.face = b.root->gameObject()->AddComponent<engine::Image>();
    if (engine::SpritePtr s = Sprite(Type::UI_ELEMENTS, sprite)) {
        b.face->SetSprite(std::move(s));
    } else {
        b.face->SetColor({1.0f, 0.96f, 0.85f, 1.0f});
    }
    b.face->raycastTarget = tappable;
    if (tappable) {
        b.button = b.root->gameObject()->AddComponent<engine::Button>();
    }
    return b;
}

// Deduces T from the pointer, so the wiring lines need not spell out the type.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

}  // namespace

// The locked and the ready look are both built in the same spot. UnlockTooltip::Create turns one
// on and the other off by its complete flag.
engine::GameObject* TooltipTemplates::Unlock(engine::Transform* parent) {
    Bubble b = MakeBubble("UnlockTooltip", parent, kRound, "tooltip_round");
    auto* tooltip = b.root->gameObject()->AddComponent<UnlockTooltip>();
    tooltip->myButton = RefOf(b.button);
    tooltip->myRectTransform = RefOf(b.root);
    const float y = kFaceY;
    engine::GameObject* notReady = Group("NotReady", b.root);
    Picture("Lock", notReady->transform(), {0.0f, y}, {96.0f, 96.0f}, Type::UI_ELEMENTS,
            "icon_lock");
    engine::GameObject* ready = Group("Ready", b.root);
    // The 132-unit box reaches 18 units past the 96-unit icon on each side, so the green shows
    // around it.
    Picture("Glow", ready->transform(), {0.0f, y}, {132.0f, 132.0f}, Type::UI_ELEMENTS,
            "tooltip_round_green");
    Picture("Unlock", ready->transform(), {0.0f, y}, {96.0f, 96.0f}, Type::UI_ELEMENTS,
            "icon_unlock");
    tooltip->unlockNotReadyContainer = engine::Ref<engine::GameObject>(notReady);
    tooltip->unlockReadyContainer = engine::Ref<engine::GameObject>(ready);
    return b.root->gameObject();
}

engine::GameObject* TooltipTemplates::UpgradeReady(engine::Transform* parent) {
    Bubble b = MakeBubble("UpgradeReadyTooltip", parent, kRound, "tooltip_round_green");
    auto* tooltip = b.root->gameObject()->AddComponent<UpgradeReadyTooltip>();
    tooltip->myButton = RefOf(b.button);
    tooltip->myRectTransform = RefOf(b.root);
    const float y = kFaceY;
    // Hammer and arrow overlap on purpose: the hammer's box spans x from -54 to 38, the arrow's
    // from 7 to 61 and 26 units higher, which puts the arrow at the upper right.
    Picture("Hammer", b.root, {-8.0f, y}, {92.0f, 92.0f}, Type::UI_ELEMENTS, "icon_hammer");
    Picture("Arrow", b.root, {34.0f, y + 26.0f}, {54.0f, 54.0f}, Type::UI_ELEMENTS,
            "icon_arrow_up");
    return b.root->gameObject();
}

// Builds the running and finished looks for sector and port together. Clock, green face, bar
// background and full bar hang on the root and are shared; the rest sits in Sector and Port
// groups, each with an InProgress and a Finished child. The component holds a reference to each
// switchable part.
engine::GameObject* TooltipTemplates::Upgrade(engine::Transform* parent) {
    Bubble b = MakeBubble("UpgradeTooltip", parent, kWide, "tooltip_wide");
    auto* tooltip = b.root->gameObject()->AddComponent<UpgradeTooltip>();
    tooltip->myButton = RefOf(b.button);
    tooltip->myRectTransform = RefOf(b.root);
    const float y = kFaceY;
    engine::Transform* root = b.root;

    // The running look's clock and bar, the finished look's green face and crown.
    tooltip->upgradeInProgressImage = engine::Ref<engine::GameObject>(
        Picture("Clock", root, {-106.0f, y}, {78.0f, 78.0f}, Type::UI_ELEMENTS, "icon_clock")
            ->gameObject());
    // The green face is 296 by 128 units and centred at y 12, so it leaves 7 units at each side, 4
    // at the top and 28 at the bottom, where the pointer is.
    tooltip->upgradeFinishedImage = engine::Ref<engine::GameObject>(
        Picture("Finished", root, {0.0f, y}, {kWide.x - 14.0f, kWide.y - 32.0f}, Type::UI_ELEMENTS,
                "tooltip_wide_face_green")
            ->gameObject());
    engine::Image* bar = Picture("ProgressBg", root, {36.0f, y - 18.0f}, {184.0f, 28.0f},
                                 Type::UI_ELEMENTS, "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f});
    // The bar has to stretch to its long, flat box; slicing keeps the sprite's ends from being
    // distorted by that.
    bar->preserveAspect = false;
    bar->SetType(engine::Image::Type::Sliced);
    tooltip->progressBgObject = engine::Ref<engine::GameObject>(bar->gameObject());
    // Sliced and not Filled, because this bar stands for a finished upgrade and has no amount to
    // show.
    engine::GameObject* fullBar =
        Picture("ProgressFull", root, {30.0f, y - 34.0f}, {170.0f, 18.0f}, Type::UI_ELEMENTS,
                "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f})
            ->gameObject();
    fullBar->GetComponent<engine::Image>()->preserveAspect = false;
    fullBar->GetComponent<engine::Image>()->SetType(engine::Image::Type::Sliced);
    tooltip->upgradeFinishedProgressObject = engine::Ref<engine::GameObject>(fullBar);

    // The sector look: time over the bar, the price of now beside a gem.
    engine::GameObject* sector = Group("Sector", root);
    tooltip->upgradeSectorObject = engine::Ref<engine::GameObject>(sector);
    engine::GameObject* sectorRunning = Group("InProgress", sector->transform());
    tooltip->upgradeSectorInProgressObject = engine::Ref<engine::GameObject>(sectorRunning);
    tooltip->timeText =
        RefOf(Label("Time", sectorRunning->transform(), {-6.0f, y + 28.0f}, {130.0f, 42.0f}, 26));
    // A long time runs past its 130-unit box instead of breaking onto a second line over the bar.
    tooltip->timeText->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    // Shares the background's centre and is 6 units smaller each way, which leaves a 3-unit rim
    // around it.
    engine::Image* fill =
        Picture("Fill", sectorRunning->transform(), {36.0f, y - 18.0f}, {178.0f, 22.0f},
                Type::UI_ELEMENTS, "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    fill->preserveAspect = false;
    // A horizontal fill shows a share of the width given by the fill amount: at 0.5, 89 of the 178
    // units.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    tooltip->progressFillImage = RefOf(fill);
    // The upper row reads time, gem, price: the time box ends at x 59, the gem covers 70 to 106
    // and the price is centred at 124.
    Picture("Gem", sectorRunning->transform(), {88.0f, y + 28.0f}, {36.0f, 36.0f}, Type::RESOURCE,
            "icon_special_currency");
    tooltip->upgradeCostText =
        RefOf(Label("Cost", sectorRunning->transform(), {124.0f, y + 28.0f}, {40.0f, 42.0f}, 30));
    engine::GameObject* sectorDone = Group("Finished", sector->transform());
    tooltip->upgradeSectorFinishedObject = engine::Ref<engine::GameObject>(sectorDone);
    Picture("Crown", sectorDone->transform(), {-100.0f, y + 4.0f}, {84.0f, 84.0f}, Type::RESOURCE,
            "icon_prestige");
    // White to stand out on the green face. Translations differ in length, so the word may
    // overflow its box.
    Label("Collect", sectorDone->transform(), {30.0f, y + 12.0f}, {190.0f, 56.0f}, 40, kWhite,
          "collect")
        ->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);

    // The port look: a wait with its time and bar only.
    engine::GameObject* port = Group("Port", root);
    tooltip->upgradePortObject = engine::Ref<engine::GameObject>(port);
    engine::GameObject* portRunning = Group("InProgress", port->transform());
    tooltip->upgradePortInProgressObject = engine::Ref<engine::GameObject>(portRunning);
    // With no price beside it, the time gets a wider box and a larger font than in the sector
    // look.
    tooltip->timePortText =
        RefOf(Label("Time", portRunning->transform(), {34.0f, y + 28.0f}, {190.0f, 44.0f}, 32));
    tooltip->timePortText->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    // Same place and size as the sector's fill, so the one shared background frames either of
    // them.
    engine::Image* portFill =
        Picture("Fill", portRunning->transform(), {36.0f, y - 18.0f}, {178.0f, 22.0f},
                Type::UI_ELEMENTS, "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    portFill->preserveAspect = false;
    portFill->SetType(engine::Image::Type::Filled);
    portFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    tooltip->progressFillPortImage = RefOf(portFill);
    engine::GameObject* portDone = Group("Finished", port->transform());
    tooltip->upgradePortFinishedObject = engine::Ref<engine::GameObject>(portDone);
    Picture("Check", portDone->transform(), {0.0f, y + 4.0f}, {90.0f, 90.0f}, Type::UI_ELEMENTS,
            "icon_check");
    return b.root->gameObject();
}

engine::GameObject* TooltipTemplates::Video(engine::Transform* parent) {
    Bubble b = MakeBubble("VideoTooltip", parent, kRound, "tooltip_round");
    auto* tooltip = b.root->gameObject()->AddComponent<VideoTooltip>();
    tooltip->myButton = RefOf(b.button);
    tooltip->myRectTransform = RefOf(b.root);
    Picture("Video", b.root, {0.0f, kFaceY}, {96.0f, 96.0f}, Type::RESOURCE, "video_ad");
    return b.root->gameObject();
}

// Makes three icon slots; the component gets them in specialObjectsImages, ordered from left to
// right.
engine::GameObject* TooltipTemplates::SpecialObjects(engine::Transform* parent) {
    Bubble b = MakeBubble("SpecialObjectTooltip", parent, kWide, "tooltip_wide");
    auto* tooltip = b.root->gameObject()->AddComponent<SpecialObjectTooltip>();
    tooltip->myButton = RefOf(b.button);
    tooltip->myRectTransform = RefOf(b.root);
    for (int i = 0; i < 3; ++i) {
        // Slots 0, 1 and 2 land at x -96, 0 and 96; at 86 units wide they stand 10 apart.
        engine::Image* icon = Picture("SpecialObject" + std::to_string(i), b.root,
                                      {-96.0f + 96.0f * static_cast<float>(i), kFaceY},
                                      {86.0f, 86.0f}, Type::SPECIAL_OBJECTS, "");
        icon->SetColor(kWhite);
        tooltip->specialObjectsImages.emplace_back(icon);
    }
    return b.root->gameObject();
}

// MakeBubble gives no button here, so there is none to wire to the component.
engine::GameObject* TooltipTemplates::UnavailableSector(engine::Transform* parent) {
    constexpr Vec2 size{420.0f, 150.0f};
    // A bubble to read, not to tap.
    Bubble b = MakeBubble("UnavailableSectorTooltip", parent, size, "tooltip_wide", false);
    auto* tooltip = b.root->gameObject()->AddComponent<UnavailableSectorTooltip>();
    tooltip->myRectTransform = RefOf(b.root);
    // The text box is 370 by 104 units, 25 in from each side, and wraps because the message may
    // need several lines.
    engine::Text* text = Label("Text", b.root, {0.0f, kFaceY}, {size.x - 50.0f, size.y - 46.0f}, 30,
                               kInk, "no_sector_graphics");
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    return b.root->gameObject();
}

// Must run before the controller wakes. The builders are static functions without state, so each
// call makes a separate tooltip. The flying-object templates are not touched here.
void TooltipTemplates::SetTemplates(TooltipController& controller) {
    controller.upgradeTooltipTemplate = &Upgrade;
    controller.specialObjectsTooltipTemplate = &SpecialObjects;
    controller.unlockTooltipTemplate = &Unlock;
    controller.upgradeReadyTooltipTemplate = &UpgradeReady;
    controller.videoTooltipTemplate = &Video;
    controller.unavailableSectorTooltipTemplate = &UnavailableSector;
}

}  // namespace game
