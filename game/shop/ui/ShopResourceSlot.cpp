/*
 * Keeps a label in step with the amount the player owns of one resource. The value is written on
 * enable and on start; later changes arrive as events and are either written at once or counted up
 * or down by a tween. The tween is registered under this slot, which lets the other methods stop
 * or finish it. Disabling ends both the event subscription and the tween, as their callbacks
 * capture this.
 */
#include "game/shop/ui/ShopResourceSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/ui/TopBarElements.h"

#include <fmt/format.h>
#include <cmath>

namespace game {

void ShopResourceSlot::OnEnable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ = events->OnResourceChanged.Subscribe(
            [this](Config::Resources r, const std::string& sectorId, bool animate) {
                UpdateResourceValue(r, sectorId, animate);
            });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnResourceChanged");
    }
    UpdateResourceValue();
}

void ShopResourceSlot::Start() {
    UpdateResourceValue();
}

void ShopResourceSlot::OnDisable() {
    resourceChanged_.Reset();
    engine::Tweens::Kill(this);
}

void ShopResourceSlot::UpdateResourceValue() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return;
    }
    if (engine::Text* label = value.Get()) {
        label->SetText(fmt::format("{}", player->GetResource(type)));
    }
}

// Receives the tween's fractional steps: 2.5 is shown as 2 and 3.5 as 4.
void ShopResourceSlot::UpdateResourceValue(float amount) {
    if (engine::Text* label = value.Get()) {
        // Halves go to the even neighbour under the default rounding mode.
        label->SetText(fmt::format("{}", static_cast<int64_t>(std::nearbyint(amount))));
    }
}

void ShopResourceSlot::UpdateResourceValue(Config::Resources resource, const std::string&,
                                           bool animateTopPanel) {
    // Only the resource kind is compared; the sector id plays no part.
    if (resource != type) {
        return;
    }
    if (animateTopPanel) {
        UpdateResourceValueWithAnimation(ANIMATION_TIME, isOnWheelOfFortune ? WHEEL_DELAY : DELAY);
    } else {
        UpdateResourceValue();
    }
}

void ShopResourceSlot::UpdateResourceValueWithAnimation(float time, float delay) {
    engine::Text* label = value.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (label == nullptr || player == nullptr) {
        return;
    }
    // The count starts from what the player sees now, also mid-count.
    const float from = static_cast<float>(TopBarElements::ParseLeadingInt(label->text()));
    const auto to = static_cast<float>(player->GetResource(type));
    // A new count replaces the running one: with 40 on the label and 100 owned, it runs from 40 to
    // 100.
    engine::Tweens::Kill(this);
    // The steps are floats, so the last callback writes the player's stored amount directly.
    engine::Tweens::Value(this, from, to, time, [this](float v) { UpdateResourceValue(v); })
        .SetDelay(delay)
        .OnComplete([this] { UpdateResourceValue(); });
}

void ShopResourceSlot::ForceValueChange() {
    // Finishing the tween first keeps a running count from overwriting the value written next.
    engine::Tweens::Complete(this);
    UpdateResourceValue();
}

}  // namespace game
