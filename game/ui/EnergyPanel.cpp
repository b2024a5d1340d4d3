/*
 * Draws the energy counter from the player's amount, the map's parameters and the two kinds of
 * unlimited energy. Draw sets the panel in one go and UpdateView feeds it the live amount, while a
 * timer tick writes a single text. The animated paths move the bar and the number with tweens
 * keyed to this panel, so one Kill stops both. CreateFakeView and FakeUpdateView show numbers
 * passed by the caller in place of the player's.
 */
#include "game/ui/EnergyPanel.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>
#include <algorithm>

namespace game {
namespace {

// Points into the current map's feature, or is null when the content manager or the feature is
// missing; the callers then use 0.
const GameParameters* MapParameters() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

int32_t Energy() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(Config::Resources::ENERGY) : 0;
}

float Fill(int32_t energy) {
    const int32_t max = EnergyPanel::MaxEnergy();
    // A map without a maximum shows a full bar rather than dividing by zero.
    if (max <= 0) {
        return 1.0f;
    }
    // Both sides become floats because 30 / 120 in integers would be 0, not 0.25. Energy above the
    // maximum, such as 150 of 120, is capped at a full bar.
    return std::min(static_cast<float>(energy) / static_cast<float>(max), 1.0f);
}

}  // namespace

int32_t EnergyPanel::MaxEnergy() {
    if (const EnergyManager* energy = GameManager::EnergyManager.Get()) {
        return energy->MaxEnergyLimit();
    }
    GameManager::LogEmptySlot("EnergyManager", "MaxEnergyLimit");
    const GameParameters* p = MapParameters();
    // With no map parameters either, the 0 makes Fill return a full bar and keeps the replenish
    // panel hidden for any amount from 0 up.
    return p != nullptr ? p->basicEnergyValue : 0;
}

int32_t EnergyPanel::RefillTime() {
    const GameParameters* p = MapParameters();
    return p != nullptr ? p->energyRefillTime : 0;
}

bool EnergyPanel::IsInfinityEnergy() {
    if (const EnergyManager* energy = GameManager::EnergyManager.Get()) {
        return energy->InfinityEnergy();
    }
    GameManager::LogEmptySlot("EnergyManager", "InfinityEnergy");
    return false;
}

bool EnergyPanel::IsPernamentEnergy() {
    return ShopManager::OwnsPernamentEnergy();
}

bool EnergyPanel::IsSpecial() {
    return IsInfinityEnergy() || IsPernamentEnergy();
}

// 125 gives "02:05". Minutes do not roll over into hours, so 3725 gives "62:05", and a negative
// time reads "00:00".
std::string EnergyPanel::FormatMinutesSeconds(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void EnergyPanel::Awake() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ =
            events->OnResourceChanged.Subscribe([this](Config::Resources r, const std::string& s,
                                                       bool a) { OnResourceChanged(r, s, a); });
        pernamentEnergy_ = events->OnPernamentEnergyBuyed.Subscribe([this] { UpdateView(); });
        // Unlike the subscriptions kept in members, this one has to be taken off by hand with the
        // same name, object and method; the flag tells OnDestroy that it was added.
        events->Add(MAX_ENERGY_LIMIT_CHANGED, this, &EnergyPanel::UpdateView);
        namedSubscribed_ = true;
    }
    // Looked up once: if the slot is empty now, this panel gets no redraw from later changes of
    // timed infinite energy.
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        infinityEnergy_ = energy->OnInfinityEnergyStatusChanged.Subscribe([this] { UpdateView(); });
    } else {
        GameManager::LogEmptySlot("EnergyManager", "OnInfinityEnergyStatusChanged");
    }
    if (TimeManager* time = GameManager::TimeManager.Get()) {
        timeTick_ = time->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
    }
    if (engine::Text* t = energyValueText.Get()) {
        t->SetText("0");
    }
}

// The handlers hold a bare pointer to this panel, so they have to be gone before it is.
void EnergyPanel::OnDestroy() {
    resourceChanged_.Reset();
    timeTick_.Reset();
    pernamentEnergy_.Reset();
    infinityEnergy_.Reset();
    if (namedSubscribed_) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Remove(MAX_ENERGY_LIMIT_CHANGED, this, &EnergyPanel::UpdateView);
        }
    }
}

// Sets the parts for one of two states, special or counted. A fake draw also switches off the
// countdown text and the add button, and a later normal draw does not switch them on again.
void EnergyPanel::Draw(int32_t energy, bool fake) {
    // Asked separately, not through IsSpecial, because only permanent energy blanks the value.
    const bool permanent = IsPernamentEnergy();
    const bool special = permanent || IsInfinityEnergy();
    engine::Text* value = energyValueText.Get();
    engine::Image* bar = energyProgressBar.Get();
    if (special) {
        // Timed infinite energy leaves the value to its countdown.
        if (permanent && value != nullptr) {
            value->SetText("");
        }
        if (bar != nullptr) {
            bar->SetColor(SPECIAL_BAR_COLOR);
            bar->SetFillAmount(1.0f);
        }
    } else {
        TopBarElements::SetFittedText(value, fmt::format("{}", energy), VALUE_FONT_SIZE);
        if (bar != nullptr) {
            // Undoes the tint left by an earlier special draw.
            bar->SetColor(engine::Color::White());
            bar->SetFillAmount(Fill(energy));
        }
    }
    if (engine::Text* t = timeValueText.Get()) {
        // Stands at the full refill period until the next refill tick writes its own time.
        t->SetText(FormatMinutesSeconds(RefillTime()));
        if (fake) {
            t->gameObject()->SetActive(false);
        }
    }
    if (engine::GameObject* panel = replenishPanel.Get()) {
        // Hidden at exactly the maximum, say 120 of 120, as well as above it.
        panel->SetActive(!fake && energy < MaxEnergy() && !special);
    }
    if (engine::Button* button = addButton.Get()) {
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
            if (const AssetManager* assets = GameManager::AssetManager.Get()) {
                image->SetSprite(
                    assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                      special ? "top_panel_infinity" : "top_panel_plus"));
            }
        }
        button->SetInteractable(!special);
        if (fake) {
            button->gameObject()->SetActive(false);
        }
    }
}

void EnergyPanel::UpdateView() {
    Draw(Energy(), false);
}

void EnergyPanel::OnResourceChanged(Config::Resources resource, const std::string&,
                                    bool animateTopPanel) {
    if (resource != Config::Resources::ENERGY) {
        return;
    }
    if (animateTopPanel) {
        UpdateViewWithAnimation(0.5f, 1.5f);
    } else {
        engine::Tweens::Kill(this);
        UpdateView();
    }
}

void EnergyPanel::OnTimeTick(const std::string& id, int32_t seconds) {
    if (id == ENERGY_REFILL_TIMER) {
        if (engine::Text* t = timeValueText.Get()) {
            t->SetText(FormatMinutesSeconds(seconds));
        }
    } else if (id == INFINITY_ENERGY_TIMER) {
        // Uses the value's place, which Draw leaves alone during timed infinite energy.
        TopBarElements::SetFittedText(energyValueText.Get(), Helper::FormatTime(seconds),
                                      VALUE_FONT_SIZE);
    }
}

void EnergyPanel::UpdateViewWithAnimation(float time, float delay) {
    const int32_t energy = Energy();
    const bool special = IsSpecial();
    if (engine::GameObject* panel = replenishPanel.Get()) {
        // Switched at once, ahead of the delayed bar and number.
        panel->SetActive(energy < MaxEnergy() && !special);
    }
    if (special) {
        return;
    }
    // Has to come before both tweens start, since they share this key and a later Kill would stop
    // the new ones too.
    engine::Tweens::Kill(this);
    if (engine::Image* bar = energyProgressBar.Get()) {
        engine::Ref<engine::Image> barRef(bar);
        engine::Tweens::Value(this, bar->fillAmount(), Fill(energy), time, [barRef](float v) {
            if (barRef) {
                barRef->SetFillAmount(v);
            }
        }).SetDelay(delay);
    }
    if (engine::Text* value = energyValueText.Get()) {
        // Starts from the number on screen: a count stopped at 37 goes on from 37.
        const int from = TopBarElements::ParseLeadingInt(value->text());
        engine::Ref<engine::Text> valueRef(value);
        engine::Tweens::Count(this, from, energy, time, [valueRef](int v) {
            if (valueRef) {
                valueRef->SetText(fmt::format("{}", v));
            }
        }).SetDelay(delay);
    }
}

// Needs to run after Awake and Start, which would subscribe both events again and draw the live
// amount.
void EnergyPanel::CreateFakeView(int32_t energyValue) {
    // Detached from the live value: only the three redraw events stay.
    resourceChanged_.Reset();
    timeTick_.Reset();
    Draw(energyValue, true);
}

void EnergyPanel::FakeUpdateView(int32_t oldEnergy, int32_t newEnergy) {
    if (IsSpecial()) {
        return;
    }
    // The bar then starts from its present fill and the number from oldEnergy, so the two agree
    // only if the caller passes the amount now shown. There is no delay here, and the replenish
    // panel keeps its state.
    engine::Tweens::Kill(this);
    if (engine::Image* bar = energyProgressBar.Get()) {
        engine::Ref<engine::Image> barRef(bar);
        engine::Tweens::Value(this, bar->fillAmount(), Fill(newEnergy), 0.5, [barRef](float v) {
            if (barRef) {
                barRef->SetFillAmount(v);
            }
        });
    }
    if (engine::Text* value = energyValueText.Get()) {
        engine::Ref<engine::Text> valueRef(value);
        engine::Tweens::Count(this, oldEnergy, newEnergy, 0.5, [valueRef](int v) {
            if (valueRef) {
                valueRef->SetText(fmt::format("{}", v));
            }
        });
    }
}

void EnergyPanel::OnIconTap() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowTopPanelInfoWindow(Config::Resources::ENERGY);
    }
}

void EnergyPanel::ShowEnergyWindow() {
    UIController* ui = WindowHelpers::Ui();
    // Ignored without a sound while a level-up window is stacked. With neither controller present,
    // the sound is all that happens.
    if (ui != nullptr && ui->IsWindowStacked(WindowType::LevelUpWindow)) {
        return;
    }
    WindowHelpers::PlaySound("button_click");
    if (ui != nullptr) {
        ui->ShowEnergyWindow();
    } else if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowEnergyWindow();
    }
}

}  // namespace game
