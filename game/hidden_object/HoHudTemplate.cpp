/*
 * Builds the object trees of the hidden-object HUD and the lock-out screen in code. The Build
 * methods follow one pattern: create an anchored rectangle, add images and labels through the
 * small helpers, attach the component, fill its references and return what the caller needs. Art
 * comes from the asset manager, with flat colours where a sprite is missing. Much of it starts
 * inactive or fully transparent and waits to be shown. Object names matter in the reel, whose
 * animation clips find their targets by path.
 */
#include "game/hidden_object/HoHudTemplate.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOMistakeScreen.h"
#include "game/hidden_object/HoFindDifferencesSlot.h"
#include "game/hidden_object/HoImageSlot.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoObjectCounter.h"
#include "game/hidden_object/HoPanel.h"
#include "game/hidden_object/HoSpecialItemSlot.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/HoWordSlot.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/hint/HintHudTemplate.h"

#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;

constexpr Color kInk{0.25f, 0.16f, 0.10f, 1.0f};
constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};

engine::SpritePtr UiSprite(const char* name) {
    // With no asset manager in its slot the sprite is null, and Box and the panel and pause button
    // backgrounds then use their flat colour.
    AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size) {
    // Anchors and pivot keep the defaults of Create; parts tied to a screen edge are created
    // directly in the Build methods, which set their own anchors.
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// A box of UI art stretched by its borders; the plain colour where the art is missing.
Image* Box(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
           const char* sprite, Color fallback) {
    RectTransform* rt = Rect(name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    if (engine::SpritePtr s = UiSprite(sprite)) {
        image->SetSprite(std::move(s));
        image->SetType(Image::Type::Sliced);
    } else {
        image->SetColor(fallback);
    }
    // Decoration must not catch touches meant for what lies beneath. A caller that makes a button
    // out of a box turns this back on.
    image->raycastTarget = false;
    return image;
}

Text* Label(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
            int fontSize, Color color) {
    RectTransform* rt = Rect(name, parent, position, size);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetBold(true);
    text->alignment = engine::TextAnchor::MiddleCenter;
    // A text wider than its box runs past the edges on one line. The lock-out message switches to
    // wrapping instead.
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    text->raycastTarget = false;
    return text;
}

engine::CanvasGroup* Group(RectTransform* rt) {
    auto* g = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    // The group lets a component fade the whole subtree with one alpha, while touches on it still
    // reach what lies below.
    g->blocksRaycasts = false;
    return g;
}

HoWordSlot* WordSlot(int i, engine::Transform* parent, float x) {
    RectTransform* rt = Rect("WordSlot" + std::to_string(i), parent, {x, 0.0f}, {520.0f, 112.0f});
    engine::CanvasGroup* group = Group(rt);
    Box("Background", rt, {0.0f, 0.0f}, {520.0f, 112.0f}, "slot", {0.85f, 0.78f, 0.62f, 1.0f});
    Text* label = Label("Label", rt, {0.0f, 0.0f}, {500.0f, 100.0f}, 46, kInk);
    auto* slot = rt->gameObject()->AddComponent<HoWordSlot>();
    slot->slotText = engine::Ref<Text>(label);
    slot->canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    // Hidden after the references are filled; the slot appears once something activates it.
    rt->gameObject()->SetActive(false);
    return slot;
}

HoImageSlot* ImageSlot(int i, engine::Transform* parent, float x) {
    RectTransform* rt = Rect("ImageSlot" + std::to_string(i), parent, {x, 0.0f}, {150.0f, 150.0f});
    engine::CanvasGroup* group = Group(rt);
    Box("Background", rt, {0.0f, 0.0f}, {150.0f, 150.0f}, "slot", {0.85f, 0.78f, 0.62f, 1.0f});
    RectTransform* pictureRt = Rect("Picture", rt, {0.0f, 0.0f}, {115.0f, 115.0f});
    auto* picture = pictureRt->gameObject()->AddComponent<Image>();
    // Item pictures differ in shape, so they are fitted into the square without stretching.
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // Blinds: slats across the picture, which shows through the gaps.
    RectTransform* blinds = Rect("BlindsMask", rt, {0.0f, 0.0f}, {132.0f, 132.0f});
    for (int s = 0; s < 5; ++s) {
        // The slats sit at -52, -26, 0, 26 and 52. At 15 high and 26 apart they leave gaps of 11,
        // and the outer edges at 59.5 stay inside the 132 square.
        Image* slat = Box("Slat" + std::to_string(s), blinds, {0.0f, -52.0f + 26.0f * s},
                          {132.0f, 15.0f}, "", {0.45f, 0.33f, 0.22f, 0.95f});
        // Box applies its fallback colour just when no sprite was found, so the colour is set
        // again to hold in both cases.
        slat->SetColor({0.45f, 0.33f, 0.22f, 0.95f});
    }
    // The blinds start open; the slot component holds this object and can switch it on separately
    // from the picture.
    blinds->gameObject()->SetActive(false);
    auto* slot = rt->gameObject()->AddComponent<HoImageSlot>();
    slot->slotImage = engine::Ref<Image>(picture);
    slot->blindsMask = engine::Ref<engine::GameObject>(blinds->gameObject());
    slot->canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    rt->gameObject()->SetActive(false);
    return slot;
}

// A looping clip that scrolls the reel's pictures down through its window.
std::shared_ptr<engine::AnimationClip> SpinClip(int pictures, float spacing, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>("spin");
    // The length of the whole strip: 3 pictures 120 apart give 360, so the strip runs from -180 to
    // 180.
    const float span = spacing * static_cast<float>(pictures);
    for (int k = 0; k < pictures; ++k) {
        // Gives -120, 0 and 120 for three pictures, the same places BuildReel puts them.
        const float start = spacing * static_cast<float>(k - 1);
        const float low = -span * 0.5f;
        // Where this picture wraps from the bottom back to the top.
        const float wrap = (start - low) / span * seconds;
        engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, start, wrap, low);
        // A key 0.1 ms later at the top makes the return a jump instead of a glide back up. At 180
        // or -180 a picture 100 high lies outside the window, which ends at 65, so the jump is not
        // seen.
        curve.AddKey({wrap + 0.0001f, low + span});
        // Ends where the picture began, so the loop has no seam: the first one falls from 180 to
        // -120 in the remaining 0.75 s, again 400 units a second.
        curve.AddKey({seconds, start});
        // Set after the last key is added, so that the speed stays even and the curve does not
        // overshoot around the jump.
        curve.SetLinearTangents();
        // The path is relative to the object holding the animator, so it must match the names
        // Window and Picture0 to Picture2 given in BuildReel.
        clip->AddCurve("Window/Picture" + std::to_string(k), "anchoredPosition.y", curve);
    }
    clip->SetLength(seconds);
    clip->SetLoop(true);
    return clip;
}

std::shared_ptr<engine::AnimationClip> RestClip(int pictures, float spacing) {
    auto clip = std::make_shared<engine::AnimationClip>("rest");
    for (int k = 0; k < pictures; ++k) {
        // Holds the pictures where the spin clip starts, so passing from rest to spin shows no
        // jump.
        const float y = spacing * static_cast<float>(k - 1);
        clip->AddCurve("Window/Picture" + std::to_string(k), "anchoredPosition.y",
                       engine::AnimationCurve::Constant(0.0f, 0.1f, y));
    }
    // Short and not looped, so it comes to an end and the animator can move on to the spin.
    clip->SetLength(0.1f);
    return clip;
}

std::shared_ptr<engine::AnimationClip> BonusUpClip() {
    auto clip = std::make_shared<engine::AnimationClip>("bonusUp");
    // The value swells from 1 to 1.35 in 0.15 s and settles back to 1 by 0.45 s. One curve drives
    // both axes, which keeps the digits in proportion.
    engine::AnimationCurve pop = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.15f, 1.35f);
    pop.AddKey({0.45f, 1.0f});
    pop.SetLinearTangents();
    clip->AddCurve("RewardValue", "localScale.x", pop);
    clip->AddCurve("RewardValue", "localScale.y", pop);
    clip->SetLength(0.45f);
    return clip;
}

}  // namespace

HoPanel* HoHudTemplate::BuildPanel(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("HoPanel", hud);
    // Anchored along the whole bottom edge: with a width delta of 0 the panel is as wide as the
    // HUD, and the bottom pivot makes its height grow upwards.
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetSizeDelta({0.0f, PANEL_HEIGHT});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    auto* background = rt->gameObject()->AddComponent<Image>();
    if (engine::SpritePtr s = UiSprite("ho_panel")) {
        background->SetSprite(std::move(s));
        background->SetType(Image::Type::Sliced);
    } else {
        background->SetColor({0.36f, 0.24f, 0.15f, 0.95f});
    }
    // A centred container of fixed width, so the slots keep their spacing however wide the screen
    // is. The kinds of slot overlap in it, which works because they all start inactive.
    RectTransform* slots = Rect("Slots", rt, {0.0f, 0.0f}, {1800.0f, PANEL_HEIGHT});
    auto* panel = rt->gameObject()->AddComponent<HoPanel>();
    // Slots 520 wide with centres 570 apart leave gaps of 50; the outer edges at 830 stay within
    // the container's 900.
    const float wordX[3] = {-570.0f, 0.0f, 570.0f};
    for (int i = 0; i < 3; ++i) {
        panel->wordSlots.emplace_back(WordSlot(i, slots, wordX[i]));
    }
    for (int i = 0; i < 5; ++i) {
        // Centres run from -520 to 520 in steps of 260, leaving 110 between slots 150 wide.
        panel->imageSlots.emplace_back(ImageSlot(i, slots, -520.0f + 260.0f * i));
    }
    {
        RectTransform* d = Rect("FindDifferencesSlot", slots, {0.0f, 0.0f}, {640.0f, 112.0f});
        Box("Background", d, {0.0f, 0.0f}, {640.0f, 112.0f}, "slot", {0.85f, 0.78f, 0.62f, 1.0f});
        Text* label = Label("Label", d, {0.0f, 0.0f}, {620.0f, 100.0f}, 46, kInk);
        auto* slot = d->gameObject()->AddComponent<HoFindDifferencesSlot>();
        slot->slotText = engine::Ref<Text>(label);
        // HoFindDifferencesSlot::Create activates it again when a count begins.
        d->gameObject()->SetActive(false);
        panel->findDifferencesSlot = engine::Ref<HoFindDifferencesSlot>(slot);
    }
    {
        RectTransform* s = Rect("SpecialItemSlot", slots, {0.0f, 0.0f}, {900.0f, 150.0f});
        engine::CanvasGroup* group = Group(s);
        // One slot serves both ways of showing the special item: a wide background for a word and
        // a square one for a picture. The component gets both and can choose between them.
        Image* words = Box("WordBackground", s, {0.0f, 0.0f}, {900.0f, 112.0f}, "slot",
                           {0.85f, 0.78f, 0.62f, 1.0f});
        Image* picture = Box("PictureBackground", s, {0.0f, 0.0f}, {150.0f, 150.0f}, "slot",
                             {0.85f, 0.78f, 0.62f, 1.0f});
        Text* label = Label("Label", s, {0.0f, 0.0f}, {880.0f, 100.0f}, 46, kInk);
        // A child of the square background, so it is shown and hidden together with it, while the
        // label is a sibling of both backgrounds.
        RectTransform* imageRt = Rect("Picture", picture->transform(), {0.0f, 0.0f}, {128, 128});
        auto* image = imageRt->gameObject()->AddComponent<Image>();
        image->raycastTarget = false;
        image->preserveAspect = true;
        auto* slot = s->gameObject()->AddComponent<HoSpecialItemSlot>();
        slot->worldSlotImage = engine::Ref<Image>(words);
        slot->graphicSlotImage = engine::Ref<Image>(picture);
        slot->slotText = engine::Ref<Text>(label);
        slot->slotImage = engine::Ref<Image>(image);
        slot->canvasGroup = engine::Ref<engine::CanvasGroup>(group);
        s->gameObject()->SetActive(false);
        panel->specialItemSlot = engine::Ref<HoSpecialItemSlot>(slot);
    }
    return panel;
}

ReelCombo* HoHudTemplate::BuildReel(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("ReelCombo", hud);
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({320.0f, 260.0f});
    // Measured from the top left corner to the reel's centre: at 320 by 260 its left and top edges
    // both lie 40 inside the screen.
    rt->SetAnchoredPosition({200.0f, -170.0f});
    auto* reel = rt->gameObject()->AddComponent<ReelCombo>();
    reel->_rectTransform = engine::Ref<RectTransform>(rt);

    // The visuals hang under an inner object so that they can be hidden while the outer one, which
    // carries ReelCombo, stays active.
    RectTransform* root = Rect("Reel", rt, {0.0f, 0.0f}, {320.0f, 260.0f});
    reel->_reelRoot = engine::Ref<engine::GameObject>(root->gameObject());
    Box("Frame", root, {0.0f, 30.0f}, {300.0f, 190.0f}, "window_frame", kCream);

    // The reel window with the reward pictures, spun by the animator.
    constexpr float kSpacing = 120.0f;
    RectTransform* windowRt = Rect("Window", root, {-50.0f, 40.0f}, {130.0f, 130.0f});
    auto* windowImage = windowRt->gameObject()->AddComponent<Image>();
    windowImage->SetColor({0.96f, 0.92f, 0.82f, 1.0f});
    windowImage->raycastTarget = false;
    // Clips the pictures to the 130 square. At rest the neighbours begin 70 from the centre, past
    // the window's edge at 65, so just the middle picture shows.
    windowRt->gameObject()->AddComponent<engine::Mask>();
    for (int k = 0; k < 3; ++k) {
        RectTransform* p = Rect("Picture" + std::to_string(k), windowRt,
                                {0.0f, kSpacing * static_cast<float>(k - 1)}, {100.0f, 100.0f});
        auto* image = p->gameObject()->AddComponent<Image>();
        image->preserveAspect = true;
        image->raycastTarget = false;
        reel->_resourceImages.emplace_back(image);
    }
    // Sits on the inner root because the clip paths Window/... and RewardValue start from there;
    // moving it or renaming those children would leave the curves without targets.
    auto* animator = root->gameObject()->AddComponent<engine::Animator>();
    animator->AddState(std::string(ReelCombo::SPINNER_INTRO_ANIMATION), RestClip(3, kSpacing));
    animator->AddState(std::string(ReelCombo::SPINNER_ANIMATION), SpinClip(3, kSpacing, 0.9f));
    animator->AddState(std::string(ReelCombo::SPINNER_BONUS_UP_ANIMATION), BonusUpClip());
    animator->SetDefaultState(std::string(ReelCombo::SPINNER_INTRO_ANIMATION));
    // The rest and bonus clips both hand over to the spin when they end. The spin loops, so it
    // goes on until another state is played.
    animator->AddEndTransition(std::string(ReelCombo::SPINNER_INTRO_ANIMATION),
                               std::string(ReelCombo::SPINNER_ANIMATION));
    animator->AddEndTransition(std::string(ReelCombo::SPINNER_BONUS_UP_ANIMATION),
                               std::string(ReelCombo::SPINNER_ANIMATION));
    reel->_reelAnimator = engine::Ref<engine::Animator>(animator);

    // The spinner button starts the reel.
    Image* spin = Box("SpinnerButton", root, {75.0f, 40.0f}, {110.0f, 110.0f}, "button_green",
                      {0.3f, 0.62f, 0.25f, 1.0f});
    // Box switched touches off, and the button needs them.
    spin->raycastTarget = true;
    auto* button = spin->gameObject()->AddComponent<engine::Button>();
    // The handler holds a Ref instead of a raw pointer and checks it at each click, so a click
    // after the reel is gone does nothing.
    engine::Ref<ReelCombo> reelRef(reel);
    button->onClick.Add([reelRef] {
        if (ReelCombo* r = reelRef.Get()) {
            r->StartSpinner();
        }
    });
    Text* combo = Label("ComboValue", spin->transform(), {0.0f, 0.0f}, {110.0f, 110.0f}, 44,
                        engine::Color::White());
    combo->SetText("x1");
    reel->_comboValueText = engine::Ref<Text>(combo);
    Text* value = Label("RewardValue", root, {-50.0f, -65.0f}, {200.0f, 50.0f}, 36, kCream);
    reel->_reelRewardValueText = engine::Ref<Text>(value);

    // The bar of the combo window with its spark; the spark runs from the
    // start (right, full) to the end (left, empty).
    Box("Bar", root, {0.0f, -100.0f}, {280.0f, 30.0f}, "progress_bar", {0.2f, 0.2f, 0.25f, 1.0f});
    Image* fill = Box("Fill", root, {0.0f, -100.0f}, {272.0f, 22.0f}, "", engine::Color::White());
    fill->SetColor(engine::Color::White());
    // Replaces the sliced type Box may have set, so that the bar can be cut to a fraction of its
    // width.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    reel->_progressBarImage = engine::Ref<Image>(fill);
    // The bar is 272 wide and centred, so its ends are at 136 and -136. The two markers sit there,
    // which lets the spark follow the end of the fill; changing the width means moving them too.
    RectTransform* start = Rect("SparkStart", root, {136.0f, -100.0f}, {4.0f, 4.0f});
    RectTransform* end = Rect("SparkEnd", root, {-136.0f, -100.0f}, {4.0f, 4.0f});
    reel->_particleStartTransform = engine::Ref<RectTransform>(start);
    reel->_particleEndTransform = engine::Ref<RectTransform>(end);
    RectTransform* spark = Rect("Spark", root, {136.0f, -100.0f}, {26.0f, 26.0f});
    auto* sparkImage = spark->gameObject()->AddComponent<Image>();
    sparkImage->SetSprite(UiSprite("ho_particle"));
    sparkImage->SetColor({1.0f, 0.95f, 0.6f, 1.0f});
    sparkImage->raycastTarget = false;
    reel->_particleTransform = engine::Ref<RectTransform>(spark);

    Text* pop = Label("AnimatedComboText", root, {0.0f, 0.0f}, {300.0f, 60.0f}, 40,
                      {1.0f, 0.85f, 0.3f, 1.0f});
    // Transparent until the combo text is animated, so the object itself can stay active.
    pop->SetAlpha(0.0f);
    reel->_animatedComboText = engine::Ref<Text>(pop);
    reel->_animatedComboTextRectTransform = engine::Ref<RectTransform>(pop->rectTransform());

    reel->_comboColors = {{1.00f, 1.00f, 1.00f, 1.0f}, {0.55f, 0.85f, 0.40f, 1.0f},
                          {0.45f, 0.80f, 0.55f, 1.0f}, {0.40f, 0.75f, 0.80f, 1.0f},
                          {0.40f, 0.60f, 0.90f, 1.0f}, {0.55f, 0.45f, 0.90f, 1.0f},
                          {0.75f, 0.40f, 0.85f, 1.0f}, {0.90f, 0.40f, 0.65f, 1.0f},
                          {0.95f, 0.50f, 0.35f, 1.0f}, {1.00f, 0.75f, 0.20f, 1.0f}};
    // The whole reel starts hidden, with the references above already filled in.
    root->gameObject()->SetActive(false);
    return reel;
}

HoTimer* HoHudTemplate::BuildTimer(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("HoTimer", hud);
    // Anchored to the middle of the top edge, so the timer stays centred on screens of different
    // widths.
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetSizeDelta({300.0f, 90.0f});
    rt->SetAnchoredPosition({0.0f, -70.0f});
    engine::CanvasGroup* group = Group(rt);
    Image* background =
        Box("Background", rt, {0.0f, 0.0f}, {300.0f, 90.0f}, "top_bar", {0.3f, 0.2f, 0.15f, 1.0f});
    Image* colour = Box("Colour", rt, {0.0f, -30.0f}, {260.0f, 14.0f}, "", engine::Color::White());
    // A thin strip near the lower edge of the background, made fillable sideways so that the timer
    // can shorten it.
    colour->SetType(Image::Type::Filled);
    colour->SetFillMethod(Image::FillMethod::Horizontal);
    Text* label = Label("TimeLeft", rt, {0.0f, 8.0f}, {280.0f, 60.0f}, 44, kCream);
    auto* timer = rt->gameObject()->AddComponent<HoTimer>();
    timer->_timeLeftValueText = engine::Ref<Text>(label);
    timer->_backgroundImage = engine::Ref<Image>(background);
    timer->_colorImage = engine::Ref<Image>(colour);
    timer->_canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    // Hidden by alpha instead of being deactivated, so the timer's object stays active while it
    // cannot be seen.
    group->alpha = 0.0f;
    return timer;
}

HoObjectCounter* HoHudTemplate::BuildCounter(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("HoObjectCounter", hud);
    rt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({180.0f, 90.0f});
    // Left of the pause button.
    rt->SetAnchoredPosition({-270.0f, -70.0f});
    engine::CanvasGroup* group = Group(rt);
    Box("Background", rt, {0.0f, 0.0f}, {180.0f, 90.0f}, "top_bar", {0.3f, 0.2f, 0.15f, 1.0f});
    Text* label = Label("Counter", rt, {0.0f, 0.0f}, {160.0f, 70.0f}, 48, kCream);
    auto* counter = rt->gameObject()->AddComponent<HoObjectCounter>();
    counter->counterText = engine::Ref<Text>(label);
    counter->canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    // As with the timer, the counter is invisible but active until its group is faded in.
    group->alpha = 0.0f;
    return counter;
}

engine::GameObject* HoHudTemplate::BuildMultiplierBadge(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("ComboMultiplier", hud);
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetSizeDelta({120.0f, 120.0f});
    // Below the energy counter, clear of its icon.
    rt->SetAnchoredPosition({420.0f, -185.0f});
    Box("Badge", rt, {0.0f, 0.0f}, {120.0f, 120.0f}, "button_blue", {0.3f, 0.5f, 0.85f, 1.0f});
    // The label is left without text and the badge has no component of its own, so whoever shows
    // it must also write the multiplier.
    Label("Label", rt, {0.0f, 0.0f}, {110.0f, 100.0f}, 48, engine::Color::White());
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

engine::Button* HoHudTemplate::BuildPauseButton(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("PauseButton", hud);
    rt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({110.0f, 110.0f});
    rt->SetAnchoredPosition({-90.0f, -75.0f});
    // Built by hand instead of with Box because this image has to catch the touches for the
    // button.
    auto* image = rt->gameObject()->AddComponent<Image>();
    if (engine::SpritePtr s = UiSprite("button_blue")) {
        image->SetSprite(std::move(s));
        image->SetType(Image::Type::Sliced);
    } else {
        image->SetColor({0.3f, 0.5f, 0.85f, 1.0f});
    }
    // The two bars of the pause sign.
    for (float x : {-16.0f, 16.0f}) {
        // Bars 18 wide centred at -16 and 16 leave a gap of 14 between them. Box keeps them from
        // catching touches, so a press on a bar goes to the button's own image.
        Image* bar = Box(x < 0 ? "BarLeft" : "BarRight", rt, {x, 0.0f}, {18.0f, 54.0f}, "",
                         engine::Color::White());
        bar->SetColor(engine::Color::White());
    }
    // No click handler is added here; the caller gets the button and attaches its own.
    return rt->gameObject()->AddComponent<engine::Button>();
}

RectTransform* HoHudTemplate::BuildHintPanel(engine::Transform* hud) {
    RectTransform* rt = RectTransform::Create("HintPanel", hud);
    rt->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetSizeDelta({120.0f, PANEL_HEIGHT});
    // Offset by half its size, 60 and half the panel height, which sets it flush in the bottom
    // right corner at the same height as the item panel.
    rt->SetAnchoredPosition({-60.0f, PANEL_HEIGHT * 0.5f});
    Group(rt);
    HintHudTemplate::Build(rt);
    return rt;
}

HOMistakeScreen* HoHudTemplate::BuildMistakeScreen(engine::Transform* windows) {
    RectTransform* rt = RectTransform::Create("HOMistakeScreen", windows);
    rt->StretchToParent();
    // A transparent image over the whole parent that still catches touches, so while the screen is
    // active the player cannot reach the picture beneath.
    auto* blocker = rt->gameObject()->AddComponent<Image>();
    blocker->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    Box("Panel", rt, {0.0f, 0.0f}, {900.0f, 260.0f}, "window_frame", kCream);
    Text* message = Label("Message", rt, {0.0f, 0.0f}, {840.0f, 220.0f}, 48, kInk);
    // Labels overflow by default; wrapping keeps a long message within its 840 width, inside the
    // 900 wide panel.
    message->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
    auto* screen = rt->gameObject()->AddComponent<HOMistakeScreen>();
    screen->timeMessageText = engine::Ref<Text>(message);
    // Starts inactive, otherwise its blocker would take the touches from the beginning.
    rt->gameObject()->SetActive(false);
    return screen;
}

}  // namespace game
