/*
 * Runs a connect window that carries its own currency bar, so that claimed rewards have counters
 * to fly to. BuildTemplate creates the bar inactive and keeps references to its panels and texts.
 * ShowFace then shows it to a logged-in player and keeps the numbers current through a
 * resource-change subscription, which HideBackdrop drops. FlyReward asks TargetOf for the landing
 * point and hands the animation to the scene's drop controller.
 */
#include "game/social/FacebookConnectHOWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/AdditionalFeature.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/HOUIController.h"
#include "game/save/PlayerManager.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

#include <string>

namespace game {
namespace {

// The index ties things together: entry i is shown by counterTexts_[i], and BuildTemplate uses the
// same i for the panel name and the transform field. A change of order has to be made in all of
// these places.
constexpr std::array<Config::Resources, 3> kCounters = {Config::Resources::MAIN_CURRENCY,
                                                        Config::Resources::SPECIAL_CURRENCY,
                                                        Config::Resources::ENERGY};

// Falls back to a default vector when the panel is gone; TargetOf tests the reference first and so
// picks its own fallback instead.
engine::Vec3 Plus(const engine::Ref<engine::Transform>& panel, float dx, float dy) {
    if (const engine::Transform* t = panel.Get()) {
        return t->position() + engine::Vec3{dx, dy, 0.0f};
    }
    return {};
}

}  // namespace

void FacebookConnectHOWindow::ShowBackdrop() {
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowBlend();
    }
}

void FacebookConnectHOWindow::HideBackdrop() {
    // The listener calls back into this window through a bare pointer, so it is dropped as soon as
    // the window hides and the counters no longer matter.
    resourceListener_.Reset();
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->HideBlend();
    }
}

void FacebookConnectHOWindow::ShowFace(bool isLogged) {
    if (engine::GameObject* bar = topPanelObject.Get()) {
        bar->SetActive(isLogged);
    }
    // Dropped before the branch: repeated calls leave at most one subscription, and the logged-out
    // face has none.
    resourceListener_.Reset();
    if (!isLogged) {
        return;
    }
    // The signal reports changes only, so the present amounts are written once before listening
    // starts.
    RefreshCounters();
    if (EventManager* events = GameManager::EventManager.Get()) {
        // The arguments are ignored: whichever resource changed, all the counters are read again
        // from the player.
        resourceListener_ = events->OnResourceChanged.Subscribe(
            [this](Config::Resources, const std::string&, bool) { RefreshCounters(); });
    }
}

void FacebookConnectHOWindow::RefreshCounters() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    for (size_t i = 0; i < kCounters.size(); ++i) {
        if (engine::Text* text = counterTexts_[i].Get()) {
            // Without a player manager a counter reads 0, so the template's text is replaced
            // either way.
            text->SetText(
                std::to_string(player != nullptr ? player->GetResource(kCounters[i]) : 0));
        }
    }
}

// Each offset shifts the landing point from the panel's own position. A main currency panel at
// (100, 500) gives (150, 520). A resource without a counter here, or one whose panel is gone, gets
// the off-screen point.
engine::Vec3 FacebookConnectHOWindow::TargetOf(Config::Resources resource) const {
    switch (resource) {
        case Config::Resources::ENERGY:
            if (energyPanelTransform) {
                return Plus(energyPanelTransform, 25.0f, 20.0f);
            }
            break;
        case Config::Resources::SPECIAL_CURRENCY:
            if (specialCurrencyPanelTransform) {
                return Plus(specialCurrencyPanelTransform, 40.0f, 20.0f);
            }
            break;
        case Config::Resources::MAIN_CURRENCY:
            if (mainCurrencyPanelTransform) {
                return Plus(mainCurrencyPanelTransform, 50.0f, 20.0f);
            }
            break;
        default:
            break;
    }
    return OffScreen();
}

bool FacebookConnectHOWindow::FlyReward(const FacebookReward& reward, engine::Vec3 from,
                                        bool notify) {
    auto* drops = engine::GameObject::FindObjectOfType<SimpleDropController>();
    if (drops == nullptr) {
        // False tells the caller that no animation was started.
        return false;
    }
    drops->MakeBoughtResourceAnimation(from, TargetOf(reward.type), reward.type, AnimatedRewards,
                                       notify);
    return true;
}

void FacebookConnectHOWindow::RemoveFromStack() {
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
        return;
    }
    if (windows->IsLastWindow(this)) {
        windows->RemoveWindow();
    } else {
        // RemoveWindow takes no argument to say which window is meant, so when another window is
        // last this one is removed by its type.
        windows->RemoveWindowType<FacebookConnectHOWindow>();
    }
}

engine::GameObject* FacebookConnectHOWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "FacebookConnectHOWindow",
                                                "facebook_connect_title", true, PANEL_SIZE);
    auto* window = parts.root->AddComponent<FacebookConnectHOWindow>();
    window->closeButton = engine::Ref<engine::Button>(parts.close);
    window->BuildCommon(parts.panel, AdditionalFeature::MaxFacebookRewards, PANEL_SIZE);

    // The window's own currency bar along the top of the screen.
    engine::RectTransform* bar = engine::RectTransform::Create("TopPanel", parts.root->transform());
    bar->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Anchor and pivot both sit at the top centre, so the offset of -16 below leaves a gap of 16
    // units between the screen's edge and the bar.
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({1020.0f, 110.0f});
    bar->SetAnchoredPosition({0.0f, -16.0f});
    const AssetManager* assets = GameManager::AssetManager.Get();
    const ContentManager* content = GameManager::ContentManager.Get();
    const std::array<const char*, 3> names = {"MainCurrencyPanel", "SpecialCurrencyPanel",
                                              "EnergyPanel"};
    for (size_t i = 0; i < kCounters.size(); ++i) {
        // Centres fall at -340, 0 and 340. With boxes 300 wide that leaves gaps of 40 and a total
        // width of 980, inside the bar's 1020.
        const float x = -340.0f + static_cast<float>(i) * 340.0f;
        engine::Image* box = WindowLook::Box(bar, names[i], {x, 0.0f}, {300.0f, 96.0f},
                                             {0.30f, 0.20f, 0.12f, 0.85f});
        engine::Image* icon = WindowLook::Box(box->transform(), "Icon", {-100.0f, 0.0f},
                                              {84.0f, 84.0f}, engine::Color::White());
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        const Resource* resource =
            content != nullptr ? content->GetResource(kCounters[i]) : nullptr;
        // A missing manager or resource record only costs the icon its sprite; the panel and its
        // counter are still built, so rewards keep their target.
        if (assets != nullptr && resource != nullptr) {
            icon->SetSprite(
                assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, resource->image));
        }
        engine::Text* amount =
            WindowLook::Label(box->transform(), "Amount", {40.0f, 0.0f}, {190.0f, 90.0f}, 44);
        amount->SetColor(engine::Color::White());
        amount->SetBold(true);
        window->counterTexts_[i] = engine::Ref<engine::Text>(amount);
        engine::Ref<engine::Transform> at(box->transform());
        // Follows the order of kCounters; TargetOf later looks the panels up by resource, not by
        // index.
        if (i == 0) {
            window->mainCurrencyPanelTransform = at;
        } else if (i == 1) {
            window->specialCurrencyPanelTransform = at;
        } else {
            window->energyPanelTransform = at;
        }
    }
    // Stays inactive until ShowFace is called for a logged-in player.
    bar->gameObject()->SetActive(false);
    window->topPanelObject = engine::Ref<engine::GameObject>(bar->gameObject());
    return parts.root;
}

}  // namespace game
