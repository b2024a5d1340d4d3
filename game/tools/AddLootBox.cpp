/*
 * Reads the typed count when the debug controller is enabled and passes it to the loot box
 * manager.
 */
#include "game/tools/AddLootBox.h"

#include "engine/ui/InputField.h"
#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/tools/DebugController.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace game {

void AddLootBox::AddBook() {
    if (!DebugController::IsEnabled()) {
        return;
    }
    int32_t count = 0;
    if (const engine::InputField* field = value.Get()) {
        const std::string& text = field->text();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // The whole text must be used up: "12" gives 12, while "12a" stops at the letter and gives
        // 0. Empty text, a leading space and a number beyond 32 bits also give 0.
        if (error != std::errc() || end != text.data() + text.size()) {
            count = 0;
        }
    }
    if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        books->AddBox(count);
    } else {
        GameManager::LogEmptySlot("LootBoxManager", "AddBox");
    }
}

}  // namespace game
