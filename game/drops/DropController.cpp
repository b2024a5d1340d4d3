/*
 * Turns a request to show a resource into a group of flying icons: it works out the target, asks
 * the pool for icons and starts each one. Targets come from the counters, with a point off screen
 * as the last resort. Sector and location ids are set beforehand and wait here until a map or
 * spent-energy group starts; one icon of that group then carries them to the completion event.
 */
#include "game/drops/DropController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/drops/Drop.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/UIController.h"

#include <vector>

namespace game {

engine::Vec3 DropController::OffScreenTarget(float z) {
    // Screen points have their origin at the bottom left.
    return {-100.0f, static_cast<float>(engine::Screen::height()) + 100.0f, z};
}

// Tries the panel set on this controller, then the element of the top bar, then the point off
// screen, so callers get a position in each case.
engine::Vec3 DropController::PanelPosition(Config::Resources resource) const {
    const engine::Ref<engine::Transform>* panel = nullptr;
    switch (resource) {
        case Config::Resources::MAIN_CURRENCY:
            panel = &mainCurrencyPanel;
            break;
        case Config::Resources::SPECIAL_CURRENCY:
            panel = &specialCurrencyPanel;
            break;
        case Config::Resources::ENERGY:
            panel = &energyPanel;
            break;
        case Config::Resources::PRESTIGE:
            panel = &prestigePanel;
            break;
        default:
            break;
    }
    if (panel != nullptr && *panel) {
        return (*panel)->position();
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        if (engine::GameObject* element = ui->GetTopElement(resource)) {
            return element->transform()->position();
        }
    }
    engine::Log::Debug("drops: no counter of {} on the top bar", Config::ResourceName(resource));
    return OffScreenTarget(0.0f);
}

// Shifts the panel's position by a fixed offset per resource: an energy panel at (100, 900) gives
// (125, 920). An empty result means the resource has no counter here and the caller must choose
// another end.
std::optional<engine::Vec3> DropController::CounterTarget(Config::Resources resource) const {
    switch (resource) {
        case Config::Resources::MAIN_CURRENCY:
            return PanelPosition(resource) + engine::Vec3{50.0f, 20.0f, 0.0f};
        case Config::Resources::SPECIAL_CURRENCY:
            return PanelPosition(resource) + engine::Vec3{40.0f, 20.0f, 0.0f};
        case Config::Resources::PRESTIGE:
            return PanelPosition(resource) + engine::Vec3{50.0f, 20.0f, 0.0f};
        case Config::Resources::ENERGY:
            return PanelPosition(resource) + engine::Vec3{25.0f, 20.0f, 0.0f};
        default:
            return std::nullopt;
    }
}

void DropController::SetSectorLocationId(const std::string& sector, const std::string& location) {
    // Overwrites ids still waiting from an earlier call. Groups of bought resources do not use
    // them up.
    sectorId = sector;
    locationId = location;
}

void DropController::HandIdsTo(Drop* drop) {
    // With no icon to carry them the ids stay here and go to the next group that has one.
    if (drop == nullptr) {
        return;
    }
    // The ids belong to this one group only: a later drop must not carry them.
    drop->sectorId = std::exchange(sectorId, {});
    drop->locationId = std::exchange(locationId, {});
    drop->SetDispatchEvent(true);
}

void DropController::MakeAnimation(Config::Resources resource, int32_t count, engine::Vec3 startPos,
                                   bool showWithDelay, std::optional<engine::Vec3> finishPos,
                                   bool isWindow, bool useMyDropFactor, float myDropFactor) {
    if (!showWithDelay) {
        StartAnimation(resource, count, startPos, finishPos, isWindow, useMyDropFactor,
                       myDropFactor);
        return;
    }
    // The arguments are copied for the later run, but the waiting ids are read when the group
    // starts, not at this call.
    Invoke(DropDelay,
           [this, resource, count, startPos, finishPos, isWindow, useMyDropFactor, myDropFactor] {
               StartAnimation(resource, count, startPos, finishPos, isWindow, useMyDropFactor,
                              myDropFactor);
           });
}

void DropController::StartAnimation(Config::Resources resource, int32_t count,
                                    engine::Vec3 startPos, std::optional<engine::Vec3> finishPos,
                                    bool isWindow, bool useMyDropFactor, float myDropFactor) {
    PlaySound("collect");
    engine::Vec3 target;
    // A prestige drop from a window is the one case where the caller's end wins over a known
    // counter.
    if (resource == Config::Resources::PRESTIGE && isWindow) {
        if (!finishPos) {
            engine::Log::Warn("drops: a prestige drop from a window needs its end");
        }
        // The fallback is evaluated even when finishPos is set; dereferencing it is valid because
        // CounterTarget has a value for PRESTIGE.
        target = finishPos.value_or(*CounterTarget(resource));
    } else if (auto counter = CounterTarget(resource)) {
        // Here the counter wins, and a finishPos passed by the caller is ignored.
        target = *counter;
    } else {
        target = finishPos.value_or(OffScreenTarget(startPos.z));
    }
    // A count of 10 with the factor 3 starts 3 icons.
    const int32_t n = IconCount(count, useMyDropFactor ? myDropFactor : DropFactor);
    std::vector<Drop*> group;
    for (int32_t i = 0; i < n; ++i) {
        Drop* drop = GetDrop();
        if (drop == nullptr) {
            break;
        }
        // Each icon starts silent; HandIdsTo then turns the event on for a single one, so a group
        // reports once.
        drop->SetDispatchEvent(false);
        drop->SetData(resource, startPos, target, isWindow);
        group.push_back(drop);
    }
    // Must follow the loop, since the delays that LatestDrop compares are drawn in SetData.
    HandIdsTo(LatestDrop(group));
}

void DropController::MakeLostEnergyAnimation(engine::Vec3 endPos, int32_t count) {
    PlaySound("hint");
    // The same offset as the ENERGY case of CounterTarget, so spent energy leaves from the point
    // where gained energy lands; change both together.
    const engine::Vec3 start =
        PanelPosition(Config::Resources::ENERGY) + engine::Vec3{25.0f, 20.0f, 0.0f};
    const int32_t n = IconCount(count, DropFactor);
    std::vector<Drop*> group;
    for (int32_t i = 0; i < n; ++i) {
        Drop* drop = GetDrop();
        if (drop == nullptr) {
            break;
        }
        drop->SetDispatchEvent(false);
        drop->SetData(Config::Resources::ENERGY, start, endPos);
        group.push_back(drop);
    }
    HandIdsTo(LatestDrop(group));
}

void DropController::MakeBoughtResourceAnimation(engine::Vec3 startPos, Config::Resources resource,
                                                 int32_t count, bool dispatchEvent) {
    engine::Vec3 end;
    if (auto counter = CounterTarget(resource)) {
        end = *counter;
    } else {
        // Other resources fly to their counter on the shop's tools tab, or off screen.
        end = OffScreenTarget(startPos.z);
        UIController* ui = GameManager::UIController.Get();
        ShopWindowsCreator* shops = ui != nullptr ? ui->shopWindowsCreator.Get() : nullptr;
        // The interface, its window creator and the shop window may each be absent; the end then
        // stays off screen.
        if (ExternalShopWindow* shop = shops != nullptr ? shops->ExternalShopWindow() : nullptr) {
            if (auto [found, at] = shop->GetResourcePositionForTools(resource); found) {
                end = at;
            }
        }
    }
    // Passes the count on unscaled: a bought group has one icon per unit, not one per DropFactor
    // units.
    StartBoughtResourceGroup(startPos, end, resource, count, dispatchEvent);
}

}  // namespace game
