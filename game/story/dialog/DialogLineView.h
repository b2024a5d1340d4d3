#pragma once

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/content/records/DialogRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Image;
class Text;
}  // namespace engine

namespace game {

// What both dialog windows take from a line: its text, its portraits, and the
// speaker's cloud and name.
class DialogLineView {
public:
    // The one name the windows show differently.
    static constexpr std::string_view HIDDEN_NAME = "Vodud";
    static constexpr std::string_view SHOWN_NAME = "Arthur";

    static std::string DisplayName(const std::string& name);
    // The line's text in the player's language.
    static std::string Text(const Dialog& line);
    // Slot entries read empty where the content's lists are short.
    static std::string Person(const Dialog& line, int32_t slot);
    static std::string Name(const Dialog& line, int32_t slot);
    static Dialog::PersonVersion Version(const Dialog& line, int32_t slot);
    // The portrait of a slot from the dialog sprites; none for an unknown one.
    static engine::SpritePtr Portrait(const Dialog& line, int32_t slot);
    // Cloud i shows exactly when slot i + 1 speaks; the speaker's label gets its
    // name and the others keep theirs. A speaker outside 1 to 3 shows no cloud.
    static void ShowSpeaker(const Dialog& line,
                            const std::vector<engine::Ref<engine::Image>>& clouds,
                            const std::vector<engine::Ref<engine::Text>>& names);
    static void PlayClick();

    // Windows at least this wide (after their scale) match the canvas to its
    // height, narrower ones to its width.
    static constexpr float WIDE_WINDOW_WIDTH = 1920.0f;
    static float MatchFor(float scaledWidth);
    // Sets the match of the window's parent canvas scaler by the window's width
    // and returns the match it had; without a scaler nothing changes.
    static float ModifyScaler(const engine::Component& window, float current);
    static void ResetScaler(const engine::Component& window, float cached);
};

}  // namespace game
