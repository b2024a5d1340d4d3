#pragma once

#include "engine/io/NameValidator.h"
#include "game/save/ReservedPreferenceKeys.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

// The rule for branded-goods item ids, shared by the game and the content
// tool: an id becomes the preference keys "<id>" and "<id>popup", so it must
// be a plain content id and neither key may be one the game keeps itself.
struct MonetizrItemIds {
    static constexpr std::string_view PopupKeySuffix = "popup";
    // Every fixed key the game and the engine write to the preference store.
    static constexpr const auto& ReservedPreferenceKeys = game::ReservedPreferenceKeys::Keys;

    // Empty when the id is usable, else why not.
    static std::string Problem(std::string_view id) {
        if (!engine::NameValidator::IsSafeName(id)) {
            return "the id \"" + std::string(id) +
                   "\" is not a content id (letters, digits, '_', '.', '-')";
        }
        const std::string popupKey = std::string(id) + std::string(PopupKeySuffix);
        for (std::string_view reserved : ReservedPreferenceKeys) {
            if (id == reserved || popupKey == reserved) {
                return "the id \"" + std::string(id) +
                       "\" collides with the game's own setting \"" + std::string(reserved) + "\"";
            }
        }
        return {};
    }
};

}  // namespace game
