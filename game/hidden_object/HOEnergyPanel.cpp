/*
 * Shows the player's energy and opens the energy window on a tap. Two paths feed the widgets:
 * UpdateView redraws the whole panel from the player's resources and the current limit, at start
 * and when energy, the limit or an unlimited status changes, while OnTimeTick writes just the two
 * countdown texts. Both write the value text, which holds the amount in normal play and a
 * countdown during timed unlimited energy. BuildTemplate creates the widgets and hands them to a
 * new panel.
 */
#include "game/hidden_object/HOEnergyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/WindowLook.h"

#include <fmt/format.h>
#include <algorithm>

namespace game {

namespace {

engine::SpritePtr UiSprite(const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

// The configured refill time of the current map, or 0 when the content or the map's feature is
// absent, which the panel then shows as 00:00.
int32_t RefillTime() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? feature->gameParameters.energyRefillTime : 0;
}

}  // namespace

// Minutes are not carried into hours: 125 gives 02:05 and 3600 gives 60:00. Negative times are
// raised to 0 first, since the division and remainder would otherwise give negative parts.
std::string HOEnergyPanel::FormatTimeText(int32_t time) {
    time = std::max(time, 0);
    return fmt::format("{:02}:{:02}", time / 60, time % 60);
}

// Each manager is looked up on its own; an absent one is logged and its events are skipped, while
// the others are still connected. No values are read here: the text gets a plain 0 until Start
// calls UpdateView.
void HOEnergyPanel::Awake() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ =
            events->OnResourceChanged.Subscribe([this](Config::Resources r, const std::string& s,
                                                       bool a) { OnResourceChanged(r, s, a); });
        pernamentEnergy_ = events->OnPernamentEnergyBuyed.Subscribe([this] { UpdateView(); });
        events->Add(EventManager::MAX_ENERGY_LIMIT_CHANGED, this, &HOEnergyPanel::UpdateView);
        // The named event has no subscription object to release it, so this flag tells OnDestroy
        // that there is a handler to remove.
        namedSubscribed_ = true;
    } else {
        GameManager::LogEmptySlot("EventManager", "OnResourceChanged");
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timeTick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        infinityEnergy_ = energy->OnInfinityEnergyStatusChanged.Subscribe([this] { UpdateView(); });
    } else {
        GameManager::LogEmptySlot("EnergyManager", "OnInfinityEnergyStatusChanged");
    }
    if (engine::Text* text = energyValueText.Get()) {
        text->SetText("0");
    }
}

void HOEnergyPanel::Start() {
    UpdateView();
}

// The subscribed callbacks capture this, so they are dropped before the panel goes away. The event
// manager is looked up again because it may already be gone by then.
void HOEnergyPanel::OnDestroy() {
    resourceChanged_.Reset();
    timeTick_.Reset();
    pernamentEnergy_.Reset();
    infinityEnergy_.Reset();
    if (namedSubscribed_) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Remove(EventManager::MAX_ENERGY_LIMIT_CHANGED, this,
                           &HOEnergyPanel::UpdateView);
        }
    }
}

void HOEnergyPanel::UpdateView() {
    const bool permanent = EnergyPanel::IsPernamentEnergy();
    // Permanent and timed unlimited energy look the same except for the value text, which is
    // emptied for the permanent kind because no countdown will fill it.
    const bool unlimited = permanent || EnergyPanel::IsInfinityEnergy();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const int32_t energy = player != nullptr ? player->GetResource(Config::Resources::ENERGY) : 0;
    const int32_t limit = EnergyPanel::MaxEnergy();
    engine::Text* value = energyValueText.Get();
    engine::Image* bar = energyProgressBar.Get();
    if (unlimited) {
        // Timed infinite energy leaves the number to its countdown.
        if (value != nullptr) {
            if (permanent) {
                value->SetText("");
            }
            // The smaller size applies to the countdown text, which is longer than a plain amount.
            value->SetFontSize(UNLIMITED_FONT_SIZE);
        }
        if (bar != nullptr) {
            bar->SetColor(EnergyPanel::SPECIAL_BAR_COLOR);
            bar->SetFillAmount(1.0f);
        }
    } else {
        if (value != nullptr) {
            value->SetText(fmt::format("{}", energy));
            value->SetFontSize(FONT_SIZE);
        }
        if (bar != nullptr) {
            // Takes back the special colour that an unlimited period may have left on the bar.
            bar->SetColor(engine::Color::White());
            // A map without a maximum shows a full bar rather than dividing by zero.
            bar->SetFillAmount(limit > 0 ? std::min(static_cast<float>(energy) /
                                                        static_cast<float>(limit),
                                                    1.0f)
                                         : 1.0f);
        }
    }
    if (engine::Text* time = timeValueText.Get()) {
        // Writes the full refill time as a starting value; the next EnergyRefill tick replaces it
        // with its own seconds.
        time->SetText(FormatTimeText(RefillTime()));
    }
    if (engine::GameObject* refill = replenishPanel.Get()) {
        // The refill countdown is of use just below the limit: it shows at 3 of 5, and is hidden
        // at 5 of 5, above the limit, or while energy is unlimited.
        refill->SetActive(energy < limit && !unlimited);
    }
    if (engine::Button* button = addButton.Get()) {
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
            // When the sprite is not found, the button keeps the picture it has.
            if (engine::SpritePtr s = UiSprite(unlimited ? "top_panel_infinity" : "top_panel_plus")) {
                image->SetSprite(std::move(s));
            }
        }
        // With unlimited energy there is nothing to buy, so the button serves as a mere infinity
        // sign.
        button->SetInteractable(!unlimited);
    }
}

void HOEnergyPanel::ShowEnergyWindow() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_click");
    }
    // The click sound has already played by now, so a tap is heard even while DisableBackButton
    // holds the window shut.
    if (GameManager::DisableBackButton) {
        return;
    }
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowEnergyWindow();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowEnergyWindow");
    }
}

// Ticks of all timers arrive here, and the id picks the text. Refill seconds go to the small
// countdown below the bar; infinity seconds take the place of the amount. Other ids are ignored.
void HOEnergyPanel::OnTimeTick(const std::string& id, int32_t seconds) {
    if (id == EnergyManager::EnergyRefill) {
        if (engine::Text* time = timeValueText.Get()) {
            time->SetText(FormatTimeText(seconds));
        }
    } else if (id == EnergyManager::InfinityEnergyId) {
        if (engine::Text* value = energyValueText.Get()) {
            value->SetText(Helper::FormatTime(seconds));
        }
    }
}

void HOEnergyPanel::OnResourceChanged(Config::Resources resources, const std::string&, bool) {
    if (resources == Config::Resources::ENERGY) {
        UpdateView();
    }
}

// Builds the tree from back to front: bar background, track, fill and value, then the icon, the
// add button and the refill box. The panel component comes last, when the widgets it refers to
// exist.
HOEnergyPanel* HOEnergyPanel::BuildTemplate(engine::Transform* parent, engine::Image** icon) {
    engine::RectTransform* root = engine::RectTransform::Create("HOEnergyPanel", parent);
    root->SetSizeDelta({330.0f, 96.0f});
    engine::Image* back = WindowLook::Box(root, "Background", {20.0f, 0.0f}, {290.0f, 64.0f},
                                          {0.23f, 0.17f, 0.13f, 0.92f});
    if (engine::SpritePtr s = UiSprite("top_bar")) {
        back->SetSprite(std::move(s));
        back->SetType(engine::Image::Type::Sliced);
        // The dark colour passed to Box is the look without a sprite. Once a sprite is set, the
        // tint must be white or it would darken the picture; the track below does the same.
        back->SetColor(engine::Color::White());
    }
    back->raycastTarget = false;
    engine::Image* track = WindowLook::Box(back->transform(), "Track", {5.0f, 0.0f},
                                           {200.0f, 36.0f}, {0.23f, 0.23f, 0.28f, 1.0f});
    if (engine::SpritePtr s = UiSprite("progress_bar")) {
        track->SetSprite(std::move(s));
        track->SetType(engine::Image::Type::Sliced);
        track->SetColor(engine::Color::White());
    }
    track->raycastTarget = false;
    engine::Image* bar = WindowLook::Box(track->transform(), "EnergyProgressBar", {0.0f, 0.0f},
                                         {200.0f, 36.0f}, engine::Color::White());
    bar->SetSprite(UiSprite("progress_fill"));
    // UpdateView shows the energy through SetFillAmount, which has an effect only on an image of
    // the Filled type.
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->raycastTarget = false;
    engine::Text* value =
        WindowLook::Label(back->transform(), "EnergyValueText", {5.0f, 2.0f}, {200.0f, 60.0f}, FONT_SIZE);
    value->SetColor(engine::Color::White());
    value->SetBold(true);

    engine::RectTransform* iconRt = engine::RectTransform::Create("EnergyIcon", root);
    iconRt->SetSizeDelta({86.0f, 86.0f});
    iconRt->SetAnchoredPosition({-130.0f, 0.0f});
    auto* iconImage = iconRt->gameObject()->AddComponent<engine::Image>();
    iconImage->SetSprite(UiSprite("icon_bolt"));
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;
    // The icon is handed out through an optional pointer; callers that don't need it pass null.
    if (icon != nullptr) {
        *icon = iconImage;
    }

    engine::RectTransform* addRt = engine::RectTransform::Create("EnergyAddButton", root);
    addRt->SetSizeDelta({60.0f, 60.0f});
    addRt->SetAnchoredPosition({140.0f, 0.0f});
    auto* addImage = addRt->gameObject()->AddComponent<engine::Image>();
    addImage->SetSprite(UiSprite("top_panel_plus"));
    auto* add = addRt->gameObject()->AddComponent<engine::Button>();

    engine::Image* refill = WindowLook::Box(root, "ReplenishPanel", {30.0f, -58.0f},
                                            {170.0f, 40.0f}, {0.23f, 0.17f, 0.13f, 0.85f});
    refill->raycastTarget = false;
    engine::Text* time =
        WindowLook::Label(refill->transform(), "TimeValueText", {0.0f, 0.0f}, {160.0f, 38.0f}, 30);
    time->SetColor(engine::Color::White());

    auto* panel = root->gameObject()->AddComponent<HOEnergyPanel>();
    panel->energyValueText = engine::Ref<engine::Text>(value);
    panel->energyProgressBar = engine::Ref<engine::Image>(bar);
    panel->replenishPanel = engine::Ref<engine::GameObject>(refill->gameObject());
    panel->timeValueText = engine::Ref<engine::Text>(time);
    panel->addButton = engine::Ref<engine::Button>(add);
    // The listener belongs to the button, so it holds a Ref instead of a bare pointer, and a click
    // does nothing once the panel is gone.
    engine::Ref<HOEnergyPanel> self(panel);
    add->SetListener([self] {
        if (HOEnergyPanel* p = self.Get()) {
            p->ShowEnergyWindow();
        }
    });
    return panel;
}

}  // namespace game
