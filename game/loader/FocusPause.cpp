/*
 * Keeps a growing text log of focus and pause events and copies the whole of it to a label after
 * each line. A pause stores the local time, and the next resume uses it to report the seconds
 * away.
 */
#include "game/loader/FocusPause.h"

#include "engine/ui/Text.h"
#include "game/core/Common.h"

#include <fmt/format.h>

namespace game {
namespace {

std::string FormatLocal(const engine::CivilTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

}  // namespace

void FocusPause::Start() {
    log_.clear();
    if (engine::Text* text = debugText.Get()) {
        text->SetText("");
    }
}

void FocusPause::Append(const std::string& line) {
    log_ += line;
    log_ += '\n';
    if (engine::Text* text = debugText.Get()) {
        text->SetText(log_);
    }
}

void FocusPause::OnApplicationFocus(bool focused) {
    Append(fmt::format("focus: {}", focused));
}

void FocusPause::OnApplicationPause(bool paused) {
    Append(fmt::format("pause: {}", paused));
    if (paused) {
        engine::CivilTime now = Common::LocalNow();
        lostFocusTime = now;
        Append(fmt::format("paused at {}", FormatLocal(now)));
        return;
    }
    if (lostFocusTime) {
        engine::CivilTime now = Common::LocalNow();
        // Integer division by 1000 below drops the rest, so a difference of 12999 is shown as 12
        // s.
        int64_t away = Common::Clock().FromLocal(now) - Common::Clock().FromLocal(*lostFocusTime);
        Append(fmt::format("away {} s, now {}", away / 1000, FormatLocal(now)));
        // Cleared so that a resume with no new pause before it reports no time.
        lostFocusTime.reset();
    }
}

}  // namespace game
