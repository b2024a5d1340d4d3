/*
 * Assembles the widgets of the location list in code and stores references to the parts in the
 * public fields of ChangingSlot and ChangingWindow. BuildWindow hands BuildRow to the list view as
 * its row factory, so window and rows are built separately. The small helpers at the top create
 * one object each with shared defaults; the Build functions below them combine these into the
 * areas of a row. Alternative looks of a row are built on top of one another, mostly left active,
 * and reached through the stored references. Both public functions hold an AwakeBatch while they
 * add components and fill the fields.
 */
#include "game/map/changing/ChangingWindowTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/changing/ChangingWindowScrollView.h"
#include "game/tutorial/steps/TutorialStep16Controller.h"
#include "game/tutorial/steps/TutorialStep23Controller.h"
#include "game/tutorial/steps/TutorialStep25Controller.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kText = WindowLook::TEXT_COLOR;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{0.93f, 0.74f, 0.25f, 1.0f};

// Gives null when there is no asset manager, so a tree can still be built without art. Callers
// test the result and otherwise keep their plain colour.
engine::SpritePtr Sprite(ResourceLoader::LoaderType type, const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, name) : nullptr;
}

// `pos` is relative to the parent. Anchors and pivot stay as Create leaves them, and the layout
// numbers below count on a centred pivot: a 700 wide rect at x = -20 runs from -370 to 330.
engine::RectTransform* Rt(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A picture or a panel; the UI art is 9-sliced, the icons keep their shape.
engine::Image* Img(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                   Color color, ResourceLoader::LoaderType type = ResourceLoader::LoaderType::NONE,
                   const char* sprite = nullptr, bool sliced = false) {
    engine::RectTransform* rt = Rt(name, parent, pos, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    // Pictures let taps through by default, so decoration lying over a button or a row does not
    // swallow its input. MakeButton and the scroll view switch this back on.
    image->raycastTarget = false;
    if (sprite != nullptr) {
        // The colour set above stays when the sprite is found and then acts as its tint. Callers
        // that pass a fallback colour therefore reset it once a sprite is present.
        if (engine::SpritePtr s = Sprite(type, sprite)) {
            image->SetSprite(std::move(s));
            if (sliced) {
                image->SetType(engine::Image::Type::Sliced);
            } else {
                image->preserveAspect = true;
            }
        }
    }
    return image;
}

// With a `lockitId` the label takes its text from the localization component. The labels made
// without one are stored in a field of the slot or the window, so that their text can be set
// later.
engine::Text* Label(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                    int fontSize, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    const char* lockitId = nullptr, Color color = kText) {
    engine::RectTransform* rt = Rt(name, parent, pos, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->alignment = align;
    text->raycastTarget = false;
    if (lockitId != nullptr) {
        auto* lockit = rt->gameObject()->AddComponent<LockitBehaviour>();
        lockit->lockitId = lockitId;
        // The component was added before it had an id, so the refresh has to come after the
        // assignment.
        lockit->Refresh();
    }
    return text;
}

// `fallback` is the button's colour only while its art is missing. With the sprite in place the
// tint goes to white, so the art shows its own colours. No listener is attached here.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                           const char* sprite, Color fallback) {
    engine::Image* image = Img(name, parent, pos, size, fallback,
                               ResourceLoader::LoaderType::UI_ELEMENTS, sprite, true);
    if (image->sprite()) {
        image->SetColor(kWhite);
    }
    // Img has just turned this off; without it the button would get no taps.
    image->raycastTarget = true;
    return image->gameObject()->AddComponent<engine::Button>();
}

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// For fields that hold the whole object, to switch it on or off, rather than the component on it.
template <typename T>
engine::Ref<engine::GameObject> ObjectOf(T* c) {
    return engine::Ref<engine::GameObject>(c->gameObject());
}

// Five star bars: a grey star with a golden one filling it from the left.
void BuildStars(ChangingSlot* slot, engine::Transform* row) {
    // Star i stands at x = -340 + 74 * i, so star 2 is at -192. Stars are 66 wide, which leaves 8
    // between neighbours.
    for (int i = 0; i < ChangingSlot::MaxRewards; ++i) {
        engine::Image* holder =
            Img("StarHolder" + std::to_string(i), row,
                {-340.0f + 74.0f * static_cast<float>(i), 22.0f}, {66.0f, 66.0f},
                {0.55f, 0.5f, 0.45f, 1.0f}, ResourceLoader::LoaderType::UI_ELEMENTS, "icon_star");
        // Holder and fill use the same icon at the same size, so the golden part covers the grey
        // one exactly as it grows.
        holder->SetGrayscale(1.0f);
        engine::Image* fill = Img("StarFill", holder->transform(), {0.0f, 0.0f}, {66.0f, 66.0f},
                                  kWhite, ResourceLoader::LoaderType::UI_ELEMENTS, "icon_star");
        // Img leaves an icon as a simple picture, so the fill mode is set afterwards. An amount of
        // 0 shows no gold until progress is written.
        fill->SetType(engine::Image::Type::Filled);
        fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill->SetFillAmount(0.0f);
        // Only the fill is stored. Its index follows the position from left to right, so the order
        // of this loop matters to code that reads the vector.
        slot->starsProgressImages.emplace_back(fill);
    }
}

// Builds two looks in one 340 x 232 box, the framed picture and the film frame, with the effects
// and the badge after them. Nothing is hidden here; the stored references are what a row's look is
// switched by.
void BuildPicture(ChangingSlot* slot, engine::Transform* row) {
    engine::RectTransform* picture = Rt("Picture", row, {-560.0f, 0.0f}, {340.0f, 232.0f});
    // Three rectangles around one centre make the border: 340 x 232 gold, 322 x 214 dark, 314 x
    // 206 picture. That shows 9 units of gold and 4 of dark on each side; change the sizes
    // together.
    slot->frameImage = ObjectOf(Img("Frame", picture, {0.0f, 0.0f}, {340.0f, 232.0f}, kGold));
    slot->maskImage =
        ObjectOf(Img("Mask", picture, {0.0f, 0.0f}, {322.0f, 214.0f}, {0.22f, 0.15f, 0.1f, 1.0f}));
    slot->mainImage = RefOf(Img("MainImage", picture, {0.0f, 0.0f}, {314.0f, 206.0f}, kWhite));
    slot->secondMainImage =
        RefOf(Img("SecondMainImage", picture, {0.0f, 0.0f}, {314.0f, 206.0f}, kWhite));

    // Stories sit in a film frame of their own.
    slot->cutSceneFrame = ObjectOf(
        Img("CutsceneFrame", picture, {0.0f, 0.0f}, {340.0f, 232.0f}, {0.12f, 0.12f, 0.14f, 1.0f}));
    // The dark film backing above is a sibling of this panel, not its parent. Hiding the panel
    // takes the pictures and the holes away but leaves the backing, so both references are needed.
    engine::RectTransform* cutscene = Rt("CutscenePanel", picture, {0.0f, 0.0f}, {340.0f, 232.0f});
    slot->cutSceneImagePanel = engine::Ref<engine::GameObject>(cutscene->gameObject());
    slot->cutsceneMainImage =
        RefOf(Img("CutsceneImage", cutscene, {0.0f, 0.0f}, {304.0f, 196.0f}, kWhite));
    slot->secondCutsceneMainImage =
        RefOf(Img("SecondCutsceneImage", cutscene, {0.0f, 0.0f}, {304.0f, 196.0f}, kWhite));
    for (int i = 0; i < 6; ++i) {
        // The film's perforations along the top and bottom edge.
        const float x = -135.0f + 54.0f * static_cast<float>(i);
        // The picture ends at y = 98 and the frame at 116. A hole 10 high at 108 covers 103 to 113
        // and stays inside that strip. The six x positions run evenly from -135 to 135.
        Img("Hole", cutscene, {x, 108.0f}, {22.0f, 10.0f}, {0.85f, 0.85f, 0.8f, 1.0f});
        Img("Hole", cutscene, {x, -108.0f}, {22.0f, 10.0f}, {0.85f, 0.85f, 0.8f, 1.0f});
    }

    slot->glimmerImage =
        RefOf(Img("Glimmer", picture, {0.0f, 0.0f}, {314.0f, 206.0f}, {1.0f, 0.97f, 0.85f, 0.18f}));

    // The sparkles share one parent, so a single reference shows or hides all four.
    engine::RectTransform* particle = Rt("UnlockParticle", picture, {0.0f, 0.0f}, {340.0f, 232.0f});
    for (Vec2 p :
         {Vec2{-140.0f, 90.0f}, Vec2{150.0f, 70.0f}, Vec2{-100.0f, -95.0f}, Vec2{130.0f, -90.0f}}) {
        Img("Sparkle", particle, p, {54.0f, 54.0f}, kWhite, ResourceLoader::LoaderType::UI_ELEMENTS,
            "icon_star");
    }
    slot->unlockParticle = engine::Ref<engine::GameObject>(particle->gameObject());

    // Uses button art but gets no Button component, and its raycasts stay off, so a tap on the
    // badge is not caught by it.
    engine::Image* badge =
        Img("NewMode", picture, {-72.0f, 92.0f}, {230.0f, 52.0f}, {0.85f, 0.22f, 0.2f, 1.0f},
            ResourceLoader::LoaderType::UI_ELEMENTS, "button_red", true);
    if (badge->sprite()) {
        badge->SetColor(kWhite);
    }
    Label("Label", badge->transform(), {0.0f, 0.0f}, {214.0f, 52.0f}, 28,
          engine::TextAnchor::MiddleCenter, "new_mode", kWhite)
        ->SetBold(true);
    slot->newModeObject = ObjectOf(badge);
}

// The energy price on the play button: its second image is the energy icon
// the spent energy flies to.
engine::Button* BuildPlayButton(ChangingSlot* slot, engine::Transform* row) {
    engine::Button* play = MakeButton("StartButton", row, {575.0f, -10.0f}, {300.0f, 120.0f},
                                      ChangingSlot::GreenButton, WindowLook::PRIMARY_COLOR);
    // The background on the button's own object counts as the first image. Adding another picture
    // before this one would make that the second image instead.
    Img("EnergyIcon", play->transform(), {80.0f, 0.0f}, {58.0f, 58.0f}, kWhite,
        ResourceLoader::LoaderType::RESOURCE, "icon_energy");
    // The caption covers x from -140 to 50 and the icon starts at 51, so a wider caption would run
    // into the icon.
    slot->startGamePlayText =
        RefOf(Label("Caption", play->transform(), {-45.0f, 0.0f}, {190.0f, 100.0f}, 38,
                    engine::TextAnchor::MiddleCenter, nullptr, kWhite));
    slot->startGamePlayText->SetBold(true);
    slot->energyCostText = RefOf(Label("Cost", play->transform(), {122.0f, 0.0f}, {60.0f, 60.0f},
                                       34, engine::TextAnchor::MiddleLeft, nullptr, kWhite));
    slot->energyCostText->SetBold(true);
    return play;
}

// These three buttons have the same place and size as the play button. They are all created
// active, so a row must show just one of the four at a time.
void BuildReplayButtons(ChangingSlot* slot, engine::Transform* row) {
    engine::Button* watched =
        MakeButton("ReplayStoryButton", row, {575.0f, -10.0f}, {300.0f, 120.0f},
                   ChangingSlot::BlueButton, {0.29f, 0.54f, 0.82f, 1.0f});
    slot->startGamePlayCutsceneText =
        RefOf(Label("Caption", watched->transform(), {0.0f, 0.0f}, {280.0f, 100.0f}, 38,
                    engine::TextAnchor::MiddleCenter, nullptr, kWhite));
    slot->startGamePlayCutsceneText->SetBold(true);
    slot->playWatchedCutSceneButton = RefOf(watched);

    engine::Button* again =
        MakeButton("ReplayPuzzleButton", row, {575.0f, -10.0f}, {300.0f, 120.0f},
                   ChangingSlot::GreenButton, WindowLook::PRIMARY_COLOR);
    // The replay button has two faces of its full size, one with the ad icon and one with a price.
    // Each has its own parent, so switching between them takes one object each and leaves the
    // button alone.
    engine::RectTransform* mobile =
        Rt("AdsContent", again->transform(), {0.0f, 0.0f}, {300.0f, 120.0f});
    Img("AdIcon", mobile, {-105.0f, 0.0f}, {64.0f, 64.0f}, kWhite,
        ResourceLoader::LoaderType::RESOURCE, "video_ad");
    slot->watchAdText = RefOf(Label("WatchAd", mobile, {30.0f, 0.0f}, {210.0f, 100.0f}, 32,
                                    engine::TextAnchor::MiddleCenter, nullptr, kWhite));
    slot->watchAdText->SetBold(true);
    slot->mobileContent = engine::Ref<engine::GameObject>(mobile->gameObject());
    engine::RectTransform* desktop =
        Rt("CurrencyContent", again->transform(), {0.0f, 0.0f}, {300.0f, 120.0f});
    slot->playAgainText = RefOf(Label("Caption", desktop, {-45.0f, 0.0f}, {190.0f, 100.0f}, 34,
                                      engine::TextAnchor::MiddleCenter, nullptr, kWhite));
    slot->playAgainText->SetBold(true);
    Img("GemIcon", desktop, {80.0f, 0.0f}, {54.0f, 54.0f}, kWhite,
        ResourceLoader::LoaderType::RESOURCE, "icon_special_currency");
    slot->currencyCostText = RefOf(Label("Price", desktop, {122.0f, 0.0f}, {60.0f, 60.0f}, 34,
                                         engine::TextAnchor::MiddleLeft, nullptr, kWhite));
    slot->desktopContent = engine::Ref<engine::GameObject>(desktop->gameObject());
    slot->playMinigameAgainButton = RefOf(again);

    engine::Button* locked = MakeButton("LockedButton", row, {575.0f, -10.0f}, {300.0f, 120.0f},
                                        "slot", {0.6f, 0.56f, 0.5f, 1.0f});
    // Affects the button's own background only; the lock is a separate image and keeps its
    // colours.
    locked->gameObject()->GetComponent<engine::Image>()->SetGrayscale(1.0f);
    Img("Lock", locked->transform(), {0.0f, 0.0f}, {76.0f, 76.0f}, kWhite,
        ResourceLoader::LoaderType::UI_ELEMENTS, "icon_lock");
    slot->lockedButton = RefOf(locked);
}

// What a locked row is missing: a resource (with the prestige line as rich
// text), or a story to watch first.
void BuildRequirementLines(ChangingSlot* slot, engine::Transform* row) {
    // The panel holds two layouts in the same space. One is a line of three parts: text up to x =
    // -140, the icon from -132 to -68, the name and amount from -60. The other is a single text
    // across the full width, added last.
    engine::RectTransform* panel = Rt("ResourcePanel", row, {-40.0f, -62.0f}, {700.0f, 80.0f});
    slot->collectText = RefOf(Label("Collect", panel, {-240.0f, 0.0f}, {200.0f, 70.0f}, 36,
                                    engine::TextAnchor::MiddleRight));
    slot->resourceIconImage =
        RefOf(Img("ResourceIcon", panel, {-100.0f, 0.0f}, {64.0f, 64.0f}, kWhite));
    // Img sets this only when it was given a sprite and found it. This icon starts empty, so it is
    // set by hand to keep later sprites in shape.
    slot->resourceIconImage->preserveAspect = true;
    slot->resourceNameAndValueText =
        RefOf(Label("NameAndValue", panel, {130.0f, 0.0f}, {380.0f, 70.0f}, 36,
                    engine::TextAnchor::MiddleLeft));
    slot->resourceText = RefOf(Label("Requirement", panel, {0.0f, 0.0f}, {700.0f, 70.0f}, 36,
                                     engine::TextAnchor::MiddleCenter));
    slot->resourcePanel = engine::Ref<engine::GameObject>(panel->gameObject());

    // Same rectangle as the resource panel, so the two requirements are alternatives and should
    // not be visible together.
    engine::RectTransform* cutscene =
        Rt("CutsceneRequirement", row, {-40.0f, -62.0f}, {700.0f, 80.0f});
    slot->cutsceneText = RefOf(Label("Text", cutscene, {0.0f, 0.0f}, {700.0f, 70.0f}, 36,
                                     engine::TextAnchor::MiddleCenter));
    slot->cutscenePanel = engine::Ref<engine::GameObject>(cutscene->gameObject());
}

// The rewards lie in the same band as the requirement lines, y = -72 against -62, so a row has
// room for one or the other.
void BuildRewards(ChangingSlot* slot, engine::Transform* row) {
    slot->resourceTitleText = RefOf(Label("RewardsTitle", row, {-300.0f, -72.0f}, {220.0f, 60.0f},
                                          32, engine::TextAnchor::MiddleRight, "rewards_title"));
    for (int k = 0; k < ChangingSlot::MaxRewards; ++k) {
        // The viewer builds its own object and takes no position, so it is placed afterwards:
        // viewer k at x = -140 + 94 * k, which puts the third at 48.
        ResourceAmountViewer* viewer = ResourceAmountViewer::Create(row, 84.0f);
        viewer->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {-140.0f + 94.0f * static_cast<float>(k), -72.0f});
        slot->resourceAmountViewers.emplace_back(viewer);
    }
}

}  // namespace

// Called for the list view with its content as the parent. The row runs from x = -750 to 750:
// picture from -730 to -390, texts in the middle, buttons from 425 to 725. The picture is 232 high
// in a row of 280, which leaves 24 above and below.
engine::RectTransform* ChangingWindowTemplate::BuildRow(engine::RectTransform* content) {
    engine::AwakeBatch batch;
    engine::RectTransform* row = engine::RectTransform::Create("ChangingSlot", content);
    row->SetSizeDelta({RowWidth, ChangingWindowScrollView::RowHeight});
    // Made without Img, which would turn raycasts off; this image carries the row's own button.
    auto* background = row->gameObject()->AddComponent<engine::Image>();
    background->SetColor({0.94f, 0.88f, 0.76f, 1.0f});
    if (engine::SpritePtr s = Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, "slot")) {
        background->SetSprite(std::move(s));
        background->SetType(engine::Image::Type::Sliced);
    }
    auto* rowButton = row->gameObject()->AddComponent<engine::Button>();
    // Has to sit on the row's root, since LocationViewsHolder::CollectViews looks for it there,
    // and has to exist before the helpers below, which write into its fields.
    auto* slot = row->gameObject()->AddComponent<ChangingSlot>();
    slot->rowButton = RefOf(rowButton);

    BuildPicture(slot, row);
    slot->titleText = RefOf(
        Label("Title", row, {-20.0f, 92.0f}, {700.0f, 64.0f}, 46, engine::TextAnchor::MiddleLeft));
    slot->titleText->SetBold(true);
    BuildStars(slot, row);

    // This panel, the completed line and the stars all lie at y = 22 over the same stretch of the
    // row, so they stand in for each other rather than appear together.
    engine::RectTransform* finished = Rt("Finished", row, {-190.0f, 22.0f}, {420.0f, 66.0f});
    Img("Star", finished, {-170.0f, 0.0f}, {60.0f, 60.0f}, kWhite,
        ResourceLoader::LoaderType::UI_ELEMENTS, "icon_star");
    Label("Text", finished, {30.0f, 0.0f}, {340.0f, 60.0f}, 34, engine::TextAnchor::MiddleLeft,
          "location_finished");
    slot->finishedPanel = engine::Ref<engine::GameObject>(finished->gameObject());
    // Starts where the title starts, clear of the picture.
    engine::RectTransform* played = Rt("Completed", row, {-160.0f, 22.0f}, {420.0f, 66.0f});
    Label("Text", played, {0.0f, 0.0f}, {420.0f, 60.0f}, 36, engine::TextAnchor::MiddleLeft,
          "location_completed");
    slot->finishedCutScenePanel = engine::Ref<engine::GameObject>(played->gameObject());

    engine::RectTransform* data = Rt("SpecialObjects", row, {20.0f, 22.0f}, {400.0f, 84.0f});
    // With the pivot on the left edge, x = 20 is where the panel begins and extra width goes to
    // the right, away from the stars.
    data->SetPivot({0.0f, 0.5f});
    slot->dataPanelTransform = RefOf(data);

    BuildRewards(slot, row);
    BuildRequirementLines(slot, row);
    slot->playButton = RefOf(BuildPlayButton(slot, row));
    BuildReplayButtons(slot, row);

    // Switched off at once, but still stored, so the slot's field refers to a real object.
    engine::RectTransform* debug = Rt("DebugAdPanel", row, {0.0f, 0.0f}, {10.0f, 10.0f});
    debug->gameObject()->SetActive(false);
    slot->debugAdPanel = engine::Ref<engine::GameObject>(debug->gameObject());
    return row;
}

// The window component is added to the root before the children, because each part is stored in
// its fields as soon as it is made. The caller gets the root object, still active.
engine::GameObject* ChangingWindowTemplate::BuildWindow(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("ChangingWindow", parent);
    root->StretchToParent();
    // Taps outside the list land on the window, not on the map below.
    auto* blocker = root->gameObject()->AddComponent<engine::Image>();
    // Fully transparent: this image is there to be hit, not seen.
    blocker->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* window = root->gameObject()->AddComponent<ChangingWindow>();

    engine::Image* bg = Img("Background", root, {0.0f, 0.0f},
                            {ChangingWindow::BgSpriteWidth, ChangingWindow::BgSpriteHeight},
                            {0.36f, 0.25f, 0.17f, 1.0f});
    window->bgImageRectTransform = RefOf(bg->rectTransform());

    engine::Image* slate =
        Img("Slate", root, {0.0f, -90.0f}, {1620.0f, 840.0f}, {0.25f, 0.17f, 0.11f, 1.0f},
            ResourceLoader::LoaderType::UI_ELEMENTS, "window_frame", true);
    // Unlike the title plate, the slate gets a brown tint instead of white, which darkens its art.
    if (slate->sprite()) {
        slate->SetColor({0.62f, 0.5f, 0.4f, 1.0f});
    }
    window->slate = ObjectOf(slate);

    engine::Image* plate =
        Img("Plate", root, {-200.0f, 370.0f}, {760.0f, 96.0f}, WindowLook::TITLE_BAR_COLOR,
            ResourceLoader::LoaderType::UI_ELEMENTS, "top_bar", true);
    if (plate->sprite()) {
        plate->SetColor(kWhite);
    }
    window->titleText = RefOf(Label("Title", plate->transform(), {0.0f, 0.0f}, {720.0f, 90.0f}, 50,
                                    engine::TextAnchor::MiddleCenter, nullptr, kWhite));
    window->titleText->SetBold(true);
    window->plate = ObjectOf(plate);

    engine::Image* premium = Img("Premium", root, {0.0f, 0.0f}, {10.0f, 10.0f}, kGold);
    window->premium = ObjectOf(premium);

    // Leaves 60 of the slate free on each side and 25 above and below. With rows of 280 and gaps
    // of 18, a height of 790 shows two full rows and part of a third.
    engine::Image* view =
        Img("ScrollView", root, {0.0f, -90.0f}, {RowWidth, 790.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    // Invisible, but it has to catch input, so that a drag starting between two rows still reaches
    // the list.
    view->raycastTarget = true;
    // The list gets the function, not finished rows, and makes its row views through it.
    window->changingWindowScrollView = RefOf(AddListView<ChangingWindowScrollView>(
        view->rectTransform(), &ChangingWindowTemplate::BuildRow));

    engine::Button* video = MakeButton("RewardVideoButton", root, {560.0f, 370.0f}, {420.0f, 96.0f},
                                       ChangingSlot::BlueButton, {0.29f, 0.54f, 0.82f, 1.0f});
    Img("VideoIcon", video->transform(), {-160.0f, 0.0f}, {70.0f, 70.0f}, kWhite,
        ResourceLoader::LoaderType::RESOURCE, "video_ad");
    Label("Label", video->transform(), {40.0f, 0.0f}, {320.0f, 90.0f}, 32,
          engine::TextAnchor::MiddleCenter, "reduce_energy_cost", kWhite)
        ->SetBold(true);
    // The listener holds a Ref instead of the raw pointer and checks it on each tap, so a tap that
    // comes when the window is gone does nothing.
    engine::Ref<ChangingWindow> self(window);
    video->SetListener([self] {
        if (ChangingWindow* w = self.Get()) {
            w->WatchRewardVideo();
        }
    });
    window->rewardVideoButton = ObjectOf(video);

    // The tutorial's steps of this window wait here, inactive, for their turn.
    auto step = [root](const char* name) {
        engine::RectTransform* rt = engine::RectTransform::Create(name, root);
        rt->StretchToParent();
        return rt->gameObject();
    };
    // Steps 16 and 23 bring trees of their own. Step 25 is put together here as a bare object of
    // the window's size, and is switched off only after its component is added.
    window->step16 = RefOf(TutorialStep16Controller::BuildTemplate(root));
    window->step23 = RefOf(TutorialStep23Controller::BuildTemplate(root));
    engine::GameObject* s25 = step("TutorialStep25");
    window->step25 = RefOf(s25->AddComponent<TutorialStep25Controller>());
    s25->SetActive(false);
    return root->gameObject();
}

}  // namespace game
