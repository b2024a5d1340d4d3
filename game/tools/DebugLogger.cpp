/*
 * Appends each message and a line break to a text label, which Start empties first; without a
 * label, messages are dropped.
 */
#include "game/tools/DebugLogger.h"

#include "engine/ui/Text.h"

#include <string>

namespace game {

void DebugLogger::Start() {
    if (engine::Text* text = _debugText.Get()) {
        text->SetText({});
    }
}

void DebugLogger::Log(std::string_view message) {
    if (engine::Text* text = _debugText.Get()) {
        text->SetText(text->text() + std::string(message) + "\n");
    }
}

}  // namespace game
