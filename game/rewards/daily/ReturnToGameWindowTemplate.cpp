// The return gift's window template: a welcome line, the gift's picture with
// its sparkles, the amount (or the infinite energy's time) and one button.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/rewards/daily/ReturnToGameWindow.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Also the size of the SubCanvas group, and the base of the description's width: 1000 - 140 = 860.
constexpr Vec2 kPanel{1000.0f, 760.0f};
// One offset for the sparkles, the halo and the picture, so that a change here moves the three
// together.
constexpr Vec2 kGift{0.0f, -5.0f};
// The number and the duration share this place; Create shows one and hides the other.
constexpr float kValueY = -165.0f;
// The claim and play buttons overlap here for the same reason: one of them is visible at a time.
constexpr float kButtonY = -310.0f;

// The look of one resource's sparkles. The resource text becomes the child's name and must equal
// what Config::ResourceName gives, because the window finds the child to light by comparing the
// two.
struct Sparkle {
    const char* resource;
    Color start;
    Color end;
};

// Sparkles around the gift, one child per resource the gifts pay.
void AddSparkles(engine::Transform* parent, const Sparkle& s) {
    engine::RectTransform* rt = P::Rect(s.resource, parent, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* spark = rt->gameObject()->AddComponent<engine::ParticleSystem>();
    // Without the asset manager the particle system is still built, just with no sprite assigned,
    // and the child keeps its name for the lookup.
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        spark->sprite = assets->GetSprite(Type::UI_ELEMENTS, "return_gift_sparkle");
    }
    spark->rate = 14.0f;
    spark->lifetime = 1.1f;
    spark->speed = 130.0f;
    // A sparkle shrinks from 34 to 8 over its life while its colour runs from start to end; both
    // end colours used below have alpha 0, so it fades out instead of vanishing at once.
    spark->startSize = 34.0f;
    spark->endSize = 8.0f;
    spark->startColor = s.start;
    spark->endColor = s.end;
    spark->blend = engine::BlendMode::Additive;
    // Starts dark; ShowGiftAtEndOfFrame lights the child that matches the gift.
    rt->gameObject()->SetActive(false);
}

// Builds one of the two gift buttons, hidden until Create picks it. The action is a pointer to a
// member function of the window, called without arguments.
template <typename Fn>
engine::Button* GiftButton(ReturnToGameWindow* window, engine::Transform* panel, const char* name,
                           const char* lockitId, Fn action) {
    engine::Button* button = WindowLook::PrimaryButton(panel, name, lockitId, {0.0f, kButtonY});
    // The listener holds a reference that is tested on each tap, not the bare pointer, so a tap
    // that finds the window gone does nothing.
    engine::Ref<ReturnToGameWindow> self(window);
    button->SetListener([self, action] {
        if (ReturnToGameWindow* w = self.Get()) {
            (w->*action)();
        }
    });
    button->gameObject()->SetActive(false);
    return button;
}

}  // namespace

engine::GameObject* ReturnToGameWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    // No close button: the gift is claimed to leave.
    WindowLook::Parts look =
        WindowLook::Frame(parent, "ReturnToGameWindow", "return_gift_title", false, kPanel);
    auto* window = look.root->AddComponent<ReturnToGameWindow>();
    engine::RectTransform* panel = look.panel;
    // The panel takes pointer hits itself, while the halo and the picture below let them pass.
    // Frame must have given the panel an Image, as the result is used untested.
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;

    WindowLook::Label(panel, "Description", {0.0f, 185.0f}, {kPanel.x - 140.0f, 100.0f}, 38,
                      "return_gift_desc");

    // A child of the panel and not of SubCanvas, so the window can switch the sparkles apart from
    // the picture and the texts.
    engine::RectTransform* sparkles = P::Rect("Particles", panel, kGift, {10.0f, 10.0f});
    // A gift of a resource without a line here shows no sparkles; a new kind of gift needs its own
    // child.
    AddSparkles(sparkles, {"ENERGY", {0.75f, 1.0f, 0.45f, 1.0f}, {0.3f, 0.9f, 1.0f, 0.0f}});
    AddSparkles(sparkles, {"MAIN_CURRENCY", {1.0f, 0.88f, 0.35f, 1.0f}, {1.0f, 0.6f, 0.2f, 0.0f}});
    window->particles = engine::Ref<engine::GameObject>(sparkles->gameObject());

    // What the gift is: filled in at the end of the frame the window shows.
    engine::RectTransform* gift = P::Rect("SubCanvas", panel, {0.0f, 0.0f}, kPanel);
    engine::Image* halo = P::Picture("Halo", gift, kGift, {240.0f, 240.0f}, Type::UI_ELEMENTS,
                                     "return_gift_halo", {1.0f, 0.95f, 0.7f, 0.6f});
    halo->raycastTarget = false;
    // The icon itself is set by Create. Keeping the aspect stops an icon that is not square from
    // being stretched to 210 by 210.
    engine::Image* image =
        P::Picture("ResourceImage", gift, kGift, {210.0f, 210.0f}, Type::RESOURCE, "");
    image->preserveAspect = true;
    image->raycastTarget = false;
    window->resourceImage = engine::Ref<engine::Image>(image);

    engine::Text* number =
        P::Label("GiftNumber", gift, {0.0f, kValueY}, {500.0f, 80.0f}, 64, P::TEXT_COLOR);
    number->SetBold(true);
    window->giftNumberText = engine::Ref<engine::Text>(number);
    engine::Text* duration =
        P::Label("GiftDuration", gift, {0.0f, kValueY}, {500.0f, 80.0f}, 64, P::TEXT_COLOR);
    duration->SetBold(true);
    // Hangs under the duration text, 62 units lower, so hiding the duration for a gift that is not
    // energy hides this caption as well.
    P::Label("Caption", duration->transform(), {0.0f, -62.0f}, {700.0f, 46.0f}, 34, P::TEXT_COLOR,
             "return_gift_infinite_energy");
    window->giftDurationText = engine::Ref<engine::Text>(duration);
    // Hidden until the end of the frame in which the window shows, when the texts and the icon are
    // already filled in.
    gift->gameObject()->SetActive(false);
    window->subCanvasPanel = engine::Ref<engine::GameObject>(gift->gameObject());

    window->claimButton = engine::Ref<engine::GameObject>(GiftButton(window, panel, "ClaimButton",
                                                                     "return_gift_claim",
                                                                     &ReturnToGameWindow::ClaimGift)
                                                              ->gameObject());
    window->playButton = engine::Ref<engine::GameObject>(
        GiftButton(window, panel, "PlayButton", "return_gift_play", &ReturnToGameWindow::ClaimGift)
            ->gameObject());

    // The finished template stays inactive; Show activates the object.
    look.root->SetActive(false);
    return look.root;
}

}  // namespace game
