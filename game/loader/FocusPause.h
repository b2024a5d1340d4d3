#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace game {

// Diagnostic overlay: writes focus and pause changes and the time away into
// a label. It changes nothing in the game.
class FocusPause final : public engine::Component {
public:
    engine::Ref<engine::Text> debugText;
    std::optional<engine::CivilTime> lostFocusTime;

    const std::string& log() const { return log_; }

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void Append(const std::string& line);

    std::string log_;
};

}  // namespace game
