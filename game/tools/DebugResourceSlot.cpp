/*
 * Shows the player's amount of one resource and replaces it with a typed number. SetResource
 * validates the field, stores the value and calls RefreshCount, which reads it back from
 * PlayerManager, so the label shows what is stored.
 */
#include "game/tools/DebugResourceSlot.h"

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/tools/DebugController.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace game {

void DebugResourceSlot::RefreshCount() {
    engine::Text* label = currentCountText.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (label != nullptr && player != nullptr) {
        label->SetText(std::to_string(player->GetResource(type)));
    }
}

void DebugResourceSlot::SetResource() {
    if (!DebugController::IsEnabled()) {
        return;
    }
    engine::InputField* field = newCountInputField.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (field == nullptr || player == nullptr || field->text().empty()) {
        return;
    }
    const std::string& text = field->text();
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one int32_t: "12a" stops early, and "99999999999" is out of range, so
    // both are refused and the amount stays unchanged.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Debug("debug: \"{}\" is not an amount", text);
        return;
    }
    // Negative energy is raised to 0; other resources keep a negative value as typed.
    if (type == Config::Resources::ENERGY && value <= 0) {
        value = 0;
    }
    player->SetResource(type, value, true, true, false);
    RefreshCount();
}

}  // namespace game
