/*
 * Offers extra energy for a watched video or for crystals, as the map's settings decide. Show
 * calls Fill, which reads the settings, writes the texts and hides both panels, and then starts
 * ShowPanel to reveal the panel that _adMode picks one frame later. The video path ends in
 * OnRewardGranted and the crystal path in SpendCurrency; both use GrantExtraEnergy and then close
 * the window. BuildTemplate creates the two panels and stores the references the other methods
 * write to.
 */
#include "game/shop/ui/AdEnergyForAdWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/localization/LanguageManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/save/PlayerManager.h"
#include "game/services/MonetizationSettings.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/tools/DebugController.h"
#include "game/ui/WindowLook.h"

#include <fmt/format.h>

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;
using R = Config::Resources;

void PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Gives 0 when the content manager or the map's feature is absent. Fill and GrantExtraEnergy both
// read it here, so the "+" label and the amount granted come from the same setting.
int32_t ExtraEnergyValue() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? feature->gameParameters.extraEnergyValue : 0;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
    }
}

}  // namespace

void AdEnergyForAdWindow::Show() {
    BaseWindow::Show();
    AdWindowHelpers::ShowBlend();
    Fill();
    gameObject()->SetActive(true);
    // A reveal left over from an earlier Show is stopped first, so only one ShowPanel runs for the
    // window.
    StopRoutine(panel_);
    panel_ = StartRoutine(ShowPanel());
}

void AdEnergyForAdWindow::Fill() {
    const std::optional<MonetizationParams> params =
        MonetizationSettings::Find(GameManager::MapId, MonetizationParams::Type::EXTRA_ENERGY);
    _adMode = params.has_value() && params->UseAds;
    _premiumCost = params ? params->SpecialCurrencyCost : 0;
    const std::string cost = fmt::format("{0}", _premiumCost);
    const std::string value = fmt::format("+{0}", ExtraEnergyValue());
    SetText(_premiumPriceText, cost);
    SetText(_energyForAdValueText, value);
    SetText(_energyForPremiumValueText, value);
    // The bare price stands in as the description when there is no language manager; otherwise it
    // is passed to the localised text as its argument.
    std::string desc = cost;
    if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
        desc = language->GetLockit("energy_30_more_content", {cost});
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    }
    SetText(_adDescText, desc);
    SetText(_premiumDescText, desc);
    if (engine::GameObject* debug = debugAdPanel.Get()) {
        debug->SetActive(DebugController::IsEnabled());
    }
    // Both are hidden on each fill, so a window reopened in the other mode does not keep its
    // earlier panel beside the new one.
    for (const auto* panel : {&adSubCanvasPanel, &premiumSubCanvasPanel}) {
        if (engine::GameObject* go = panel->Get()) {
            go->SetActive(false);
        }
    }
}

// The mode is read after the one-frame wait, so the panel follows the value the latest Fill left
// in _adMode.
engine::Routine AdEnergyForAdWindow::ShowPanel() {
    co_await engine::NextFrame();
    if (engine::GameObject* panel = (_adMode ? adSubCanvasPanel : premiumSubCanvasPanel).Get()) {
        panel->SetActive(true);
    }
}

void AdEnergyForAdWindow::Hide() {
    BaseWindow::Hide();
    AdWindowHelpers::HideBlend();
    gameObject()->SetActive(false);
}

void AdEnergyForAdWindow::OnRewardGranted() {
    AdWindowHelpers::ReportWatchAd("extra_energy", "extra_energy");
    GrantExtraEnergy();
    Close();
}

// The window stays open, so the player can try again or close it; outside the hidden-object scene
// no message appears.
void AdEnergyForAdWindow::OnRewardUnavailable() {
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowNoAdWindow();
    }
}

void AdEnergyForAdWindow::SpendCurrency() {
    PlaySound("button_click");
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return;
    }
    // A setting without a price (-1 marks a video-only feature) sells nothing.
    if (_premiumCost < 0) {
        // Without this stop a cost of -1 would pass the balance test below even with 0 crystals,
        // and AddResource with -(-1) would add a crystal on top of the energy.
        engine::Log::Error("extra energy: no crystal price in the map's settings");
        return;
    }
    // An exact balance is enough: with a cost of 50, a player holding 50 pays and ends at 0, while
    // one holding 49 pays nothing and is sent to the shop. The window closes only after a payment.
    if (player->GetResource(R::SPECIAL_CURRENCY) >= _premiumCost) {
        player->AddResource(R::SPECIAL_CURRENCY, -_premiumCost, {}, true, false, false);
        GrantExtraEnergy();
        AdWindowHelpers::ReportSpendSpecialCurrency("extra_energy");
        Close();
        return;
    }
    // Short of crystals: only the hidden-object scene takes the player to them.
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::SPECIAL_CURRENCY), -1);
    }
}

// Shared by both ways to pay. The two steps are independent: UseExtraEnergy tells the energy
// manager, and AddResource gives the energy itself, so a missing manager skips only its own step.
void AdEnergyForAdWindow::GrantExtraEnergy() {
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        energy->UseExtraEnergy();
    } else {
        GameManager::LogEmptySlot("EnergyManager", "UseExtraEnergy");
    }
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(R::ENERGY, ExtraEnergyValue(), {}, true, true, true);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
}

engine::GameObject* AdEnergyForAdWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts;
    auto* window =
        Frame<AdEnergyForAdWindow>(parent, "AdEnergyForAdWindow", "extra_energy_title", parts);

    // Both panels: the energy won, its description and the one way to pay.
    for (bool ad : {true, false}) {
        // Two passes build the same layout, first for the video and then for crystals; the branch
        // below adds the button and stores each label under its own field, because Fill writes to
        // both panels whichever is shown.
        engine::RectTransform* inner = P::Rect(ad ? "AdSubCanvasPanel" : "PremiumSubCanvasPanel",
                                               parts.panel, {0.0f, 0.0f}, PANEL_SIZE);
        P::Picture("Energy", inner, {-300.0f, 70.0f}, {200.0f, 200.0f}, Type::RESOURCE,
                   "icon_energy");
        engine::Text* value =
            P::Label("Value", inner, {-300.0f, -70.0f}, {300.0f, 80.0f}, 56, P::TEXT_COLOR);
        value->SetBold(true);
        engine::Text* desc =
            P::Label("Description", inner, {150.0f, 40.0f}, {600.0f, 280.0f}, 40, P::TEXT_COLOR);
        if (ad) {
            window->BuildWatchButton(inner);
            window->adSubCanvasPanel = engine::Ref<engine::GameObject>(inner->gameObject());
            window->_energyForAdValueText = engine::Ref<engine::Text>(value);
            window->_adDescText = engine::Ref<engine::Text>(desc);
            window->debugAdPanel = engine::Ref<engine::GameObject>(window->BuildDebugPanel(inner));
        } else {
            // BuildPremiumButton hands back the price label through this pointer, so that Fill can
            // write the cost into it later.
            engine::Text* price = nullptr;
            engine::Button* pay = BuildPremiumButton(inner, &price);
            // The listener holds a Ref and looks the window up at each click, so a click after the
            // window is gone does nothing.
            engine::Ref<AdEnergyForAdWindow> self(window);
            pay->SetListener([self] {
                if (AdEnergyForAdWindow* w = self.Get()) {
                    w->SpendCurrency();
                }
            });
            window->premiumSubCanvasPanel = engine::Ref<engine::GameObject>(inner->gameObject());
            window->_energyForPremiumValueText = engine::Ref<engine::Text>(value);
            window->_premiumDescText = engine::Ref<engine::Text>(desc);
            window->_premiumPriceText = engine::Ref<engine::Text>(price);
        }
        // Both panels start hidden; ShowPanel is what turns one on.
        inner->gameObject()->SetActive(false);
    }
    return parts.root;
}

}  // namespace game
