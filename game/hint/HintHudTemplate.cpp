/*
 * Builds the hint column of the HUD in code: for each kind in HintManager::Kinds, a place object
 * with three buttons on the same spot, one to use a hint and two to refill it. The helpers build
 * on one another: Rect makes the object, Picture and Label put an image or text on it, and
 * MakeButton makes a picture take taps. Within a kind, images and texts are made before the
 * HoAdHintSlot or HoAdPlayer fields that refer to them are filled. The three buttons leave here
 * inactive, and the HintSwapper on the place receives references to them.
 */
#include "game/hint/HintHudTemplate.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ResourceLoader.h"
#include "game/core/GameManager.h"
#include "game/hint/HintSwapper.h"
#include "game/hint/HoAdHintSlot.h"
#include "game/hint/HoAdPlayer.h"

#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using HT = HintManager::HintType;

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kShadow{0.15f, 0.09f, 0.05f, 0.8f};

// Gives null when no asset manager is registered; Picture then paints its fallback colour instead,
// so the layout can be built without the art.
engine::SpritePtr UiSprite(const char* name) {
    AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The fallback colour is used only when the sprite is missing; a found sprite keeps the image's
// own tint.
Image* Picture(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
               const char* sprite, Color fallback, bool sliced = false) {
    RectTransform* rt = Rect(name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    if (engine::SpritePtr s = UiSprite(sprite)) {
        image->SetSprite(std::move(s));
        image->SetType(sliced ? Image::Type::Sliced : Image::Type::Simple);
        // A sliced image is meant to stretch to its box, so keeping the sprite's proportions would
        // defeat it; a simple one keeps them and may not fill the whole size.
        image->preserveAspect = !sliced;
    } else {
        image->SetColor(fallback);
    }
    // Decoration must not catch taps meant for the button beneath it. MakeButton switches this
    // back on for the one picture that should.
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
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    // Same rule as in Picture: a label lying over a button lets the tap through.
    text->raycastTarget = false;
    return text;
}

// A label with its dark copy a little below it, for text over art.
std::pair<Text*, Text*> ShadowedLabel(const std::string& name, engine::Transform* parent,
                                      Vec2 position, Vec2 size, int fontSize) {
    // The shadow is created before the face so that, as the earlier sibling, it is drawn behind
    // it. The caller must set the same string on both texts, since nothing links them here.
    Text* shadow = Label(name + "Shadow", parent, {position.x + 2.0f, position.y - 3.0f}, size,
                         fontSize, kShadow);
    Text* face = Label(name, parent, position, size, fontSize, kCream);
    return {shadow, face};
}

// SINGLE has no case of its own and takes the default, which NONE would share.
const char* KindIcon(HT type) {
    switch (type) {
        case HT::TRIPLE:
            return "hint_triple";
        case HT::MAGNET:
            return "hint_magnet";
        default:
            return "hint_single";
    }
}

// A blink: the eye closes and opens again.
std::shared_ptr<engine::AnimationClip> BlinkClip() {
    auto clip = std::make_shared<engine::AnimationClip>(HoHintSlot::EYE_STATE);
    // The lid's height goes from 1 to 0.1 in 0.12 s and is back at 1 by 0.24 s. With the clip's
    // length of 0.6 s the eye then stays open for the remaining 0.36 s.
    engine::AnimationCurve lid = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.12f, 0.1f);
    lid.AddKey({0.24f, 1.0f});
    // Comes after AddKey so that the added third key gets straight tangents as well.
    lid.SetLinearTangents();
    // The path is the name of a child object, so it must match the "Eye" picture made in
    // BuildHintButton; renaming one alone would leave the curve without a target.
    clip->AddCurve("Eye", "localScale.y", lid);
    clip->SetLength(0.6f);
    return clip;
}

// The Button component goes on rt while the taps are caught by target, which may be rt's own image
// or a child such as "Background". Picture has switched raycasts off, so they are restored here.
engine::Button* MakeButton(RectTransform* rt, Image* target) {
    target->raycastTarget = true;
    return rt->gameObject()->AddComponent<engine::Button>();
}

// Builds the counted hint button and wires its HoAdHintSlot. Children are created back to front:
// background, ring, icon, eye, then the count on its plate.
engine::GameObject* BuildHintButton(HT type, RectTransform* place) {
    const std::string kind = HintHudTemplate::KindName(type);
    const float size = HintHudTemplate::BUTTON_SIZE;
    RectTransform* rt = Rect(kind + "HintButton", place, {0.0f, 0.0f}, {size, size});
    Image* back = Picture("Background", rt, {0.0f, 0.0f}, {size, size}, "hint_button",
                          {0.30f, 0.45f, 0.75f, 1.0f});
    // The ring fills with the refill animation and empties with the last hint.
    Image* ring = Picture("RefillRing", rt, {0.0f, 0.0f}, {size, size}, "hint_ring",
                          {1.0f, 0.85f, 0.35f, 1.0f});
    // Replaces the Simple type that Picture sets when the sprite is found; the fill settings below
    // apply to a Filled image.
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->fillOrigin = 2;
    Picture("Icon", rt, {0.0f, 4.0f}, {size * 0.62f, size * 0.62f}, KindIcon(type),
            {0.9f, 0.9f, 0.9f, 1.0f});
    // With a button size of 120 the eye is 40.8 wide and its centre lies 36 right of and above the
    // middle, so it sits over the upper right part of the icon.
    Picture("Eye", rt, {size * 0.30f, size * 0.30f}, {size * 0.34f, size * 0.34f}, "hint_eye",
            {1.0f, 1.0f, 1.0f, 1.0f});
    // The animator sits on the button, not on the eye, which is why the clip addresses its target
    // by child name.
    auto* eye = rt->gameObject()->AddComponent<engine::Animator>();
    eye->AddState(HoHintSlot::EYE_STATE, BlinkClip());
    eye->SetDefaultState(HoHintSlot::EYE_STATE);
    // The count, on a small plate under the button.
    Picture("CountPlate", rt, {0.0f, -size * 0.5f - 4.0f}, {84.0f, 40.0f}, "top_bar",
            {0.3f, 0.2f, 0.15f, 1.0f}, true);
    // Same position and size as the plate, and created after it so the number is drawn on top. The
    // centre is at -120 * 0.5 - 4 = -64, just under the button's lower edge at -60.
    Text* count = Label("Count", rt, {0.0f, -size * 0.5f - 4.0f}, {84.0f, 40.0f}, 30, kCream);

    engine::Button* button = MakeButton(rt, back);
    auto* slot = rt->gameObject()->AddComponent<HoAdHintSlot>();
    slot->hintType = type;
    slot->refillImage = engine::Ref<Image>(ring);
    slot->eyeAnimator = engine::Ref<engine::Animator>(eye);
    slot->myButton = engine::Ref<engine::Button>(button);
    slot->countLabel = engine::Ref<Text>(count);
    // The blink does not run from the start; the slot holds the animator's reference and can
    // enable it.
    eye->SetEnabled(false);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// The three small buttons of the debug tools beside the ad button.
engine::GameObject* BuildDebugAdPanel(RectTransform* adButton, HoAdPlayer* player) {
    // Its centre lies one button width, 120, to the left of the ad button's. Being a child of that
    // button, the panel is also hidden whenever the button is.
    RectTransform* rt = Rect("DebugAdPanel", adButton, {-HintHudTemplate::BUTTON_SIZE, 0.0f},
                             {90.0f, 120.0f});
    engine::Ref<HoAdPlayer> ref(player);
    // One row per debug button: object name, caption and the HoAdPlayer method it calls, so
    // another button is one more line in the table.
    struct Def {
        const char* name;
        const char* text;
        void (HoAdPlayer::*call)();
    };
    const Def defs[] = {{"DebugGrant", "ok", &HoAdPlayer::DebugGrant},
                        {"DebugDecline", "no", &HoAdPlayer::DebugDecline},
                        {"DebugUnavailable", "n/a", &HoAdPlayer::DebugUnavailable}};
    // Rows are centred at 40, 0 and -40. Each is 36 high, which leaves gaps of 4 and keeps the
    // three within the panel's height of 120.
    float y = 40.0f;
    for (const Def& d : defs) {
        Image* box = Picture(d.name, rt, {0.0f, y}, {88.0f, 36.0f}, "button_red",
                             {0.8f, 0.3f, 0.25f, 1.0f}, true);
        Label("Label", box->transform(), {0.0f, 0.0f}, {88.0f, 36.0f}, 22, kCream)
            ->SetText(d.text);
        // The method pointer is copied out because d refers into a local table that is gone by the
        // time the button is pressed.
        auto call = d.call;
        MakeButton(box->rectTransform(), box)->onClick.Add([ref, call] {
            // The player is looked up at the moment of the tap, so a tap after its destruction
            // does nothing.
            if (HoAdPlayer* p = ref.Get()) {
                (p->*call)();
            }
        });
        y -= 40.0f;
    }
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

// The result is also the prefix of the object names built here, such as "SingleHintButton", so
// changing a string renames those objects.
const char* HintHudTemplate::KindName(HintManager::HintType type) {
    switch (type) {
        case HT::SINGLE:
            return "Single";
        case HT::TRIPLE:
            return "Triple";
        case HT::MAGNET:
            return "Magnet";
        case HT::NONE:
            break;
    }
    return "None";
}

// The pointers returned are for use, not for deletion: each swapper is a component of its place
// object under the panel.
std::vector<HintSwapper*> HintHudTemplate::Build(RectTransform* panel) {
    // The panel fades as one, and its buttons take taps.
    if (auto* group = panel->gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->blocksRaycasts = true;
    }
    std::vector<HintSwapper*> out;
    // A column over the item panel's right end, clear of the screen's edge.
    float y = FIRST_ROW_Y;
    // y is raised after each place is made, so the rows go upwards: 185, 360, 535. A count plate
    // reaches 84 below its row's centre, so the plate of the row at 360 ends at 276, clear of the
    // button below, whose top is at 245.
    for (HT type : HintManager::Kinds) {
        const std::string kind = KindName(type);
        RectTransform* place =
            Rect(kind + "Hint", panel, {COLUMN_X, y}, {BUTTON_SIZE, BUTTON_SIZE});
        y += ROW_SPACING;
        engine::GameObject* hint = BuildHintButton(type, place);

        // Refill by a rewarded ad: the kind, the video mark and the refill amount.
        RectTransform* ad = Rect(kind + "AdButton", place, {0.0f, 0.0f}, {BUTTON_SIZE, BUTTON_SIZE});
        Image* adBack = Picture("Background", ad, {0.0f, 0.0f}, {BUTTON_SIZE, BUTTON_SIZE},
                                "button_green", {0.3f, 0.62f, 0.25f, 1.0f}, true);
        Picture("Icon", ad, {-18.0f, 14.0f}, {64.0f, 64.0f}, KindIcon(type),
                {0.9f, 0.9f, 0.9f, 1.0f});
        Picture("VideoMark", ad, {30.0f, 26.0f}, {46.0f, 46.0f}, "icon_play",
                {1.0f, 1.0f, 1.0f, 1.0f});
        auto [adRefillShadow, adRefill] = ShadowedLabel("RefillValue", ad, {0.0f, -34.0f},
                                                        {BUTTON_SIZE, 44.0f}, 34);
        // The ad button and the premium button use the same component; they differ in the fields
        // filled in. This one gets the refill texts and the debug panel, the other also the price,
        // the currency amount and its button.
        auto* adPlayer = ad->gameObject()->AddComponent<HoAdPlayer>();
        adPlayer->hintType = type;
        adPlayer->_hintRefillValueShadowText = engine::Ref<Text>(adRefillShadow);
        adPlayer->_hintRefillValueText = engine::Ref<Text>(adRefill);
        // The player must exist already, because the debug buttons keep a reference to it.
        adPlayer->debugAdPanel = engine::Ref<engine::GameObject>(BuildDebugAdPanel(ad, adPlayer));
        engine::Ref<HoAdPlayer> adRef(adPlayer);
        MakeButton(ad, adBack)->onClick.Add([adRef] {
            if (HoAdPlayer* p = adRef.Get()) {
                p->WatchAd();
            }
        });
        ad->gameObject()->SetActive(false);

        // Refill by premium currency: the kind and the refill amount, the price
        // on the button, the player's amount under it.
        RectTransform* premium =
            Rect(kind + "PremiumButton", place, {0.0f, 0.0f}, {BUTTON_SIZE, BUTTON_SIZE});
        Image* priceBack = Picture("Background", premium, {0.0f, 0.0f},
                                   {BUTTON_SIZE, BUTTON_SIZE}, "blue_button",
                                   {0.3f, 0.5f, 0.85f, 1.0f}, true);
        Picture("Icon", premium, {-14.0f, 18.0f}, {60.0f, 60.0f}, KindIcon(type),
                {0.9f, 0.9f, 0.9f, 1.0f});
        auto [refillShadow, refill] = ShadowedLabel("RefillValue", premium, {32.0f, 30.0f},
                                                    {56.0f, 40.0f}, 28);
        Picture("GemIcon", premium, {-24.0f, -32.0f}, {36.0f, 36.0f}, "icon_gem",
                {0.4f, 0.8f, 0.9f, 1.0f});
        Text* cost = Label("CostValue", premium, {16.0f, -32.0f}, {60.0f, 40.0f}, 32, kCream);
        Picture("HavePlate", premium, {0.0f, -BUTTON_SIZE * 0.5f - 6.0f}, {96.0f, 36.0f},
                "top_bar", {0.3f, 0.2f, 0.15f, 1.0f}, true);
        // Lies over "HavePlate" with the same centre, -120 * 0.5 - 6 = -66, and size, so it has to
        // be created after it.
        Text* have = Label("SpecialCurrencyValue", premium, {0.0f, -BUTTON_SIZE * 0.5f - 6.0f},
                           {96.0f, 36.0f}, 26, kCream);
        engine::Button* premiumButton = MakeButton(premium, priceBack);
        auto* premiumPlayer = premium->gameObject()->AddComponent<HoAdPlayer>();
        premiumPlayer->hintType = type;
        premiumPlayer->_specialCurrencyValueText = engine::Ref<Text>(have);
        premiumPlayer->_costValueText = engine::Ref<Text>(cost);
        premiumPlayer->_hintRefillValueShadowText = engine::Ref<Text>(refillShadow);
        premiumPlayer->_hintRefillValueText = engine::Ref<Text>(refill);
        premiumPlayer->_priceButtonImage = engine::Ref<Image>(priceBack);
        premiumPlayer->_premiumButton = engine::Ref<engine::Button>(premiumButton);
        engine::Ref<HoAdPlayer> premiumRef(premiumPlayer);
        // Calls the same WatchAd as the ad button does, but on the player wired for the premium
        // refill.
        premiumButton->onClick.Add([premiumRef] {
            if (HoAdPlayer* p = premiumRef.Get()) {
                p->WatchAd();
            }
        });
        premium->gameObject()->SetActive(false);

        // The swapper sits on the place, which stays active, and not on one of the three buttons,
        // which are switched off at this point.
        auto* swapper = place->gameObject()->AddComponent<HintSwapper>();
        swapper->hintType = type;
        swapper->hintSlot = engine::Ref<engine::GameObject>(hint);
        swapper->adSlot = engine::Ref<engine::GameObject>(ad->gameObject());
        swapper->premiumSlot = engine::Ref<engine::GameObject>(premium->gameObject());
        out.push_back(swapper);
    }
    return out;
}

}  // namespace game
