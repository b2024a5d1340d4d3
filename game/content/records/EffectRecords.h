#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace game {

// A timed effect that tops a resource up at an interval.
struct EffectArgs {
    // How the start is given (Effect.Initializer).
    enum class Initializer : int32_t { TIMESTAMP = 0, CODE = 1 };
    // How the end is given (Effect.Finalizer).
    enum class Finalizer : int32_t { TIMESTAMP = 0, DURATION = 1 };

    std::string Id;
    Initializer BeginType = Initializer::TIMESTAMP;
    // UTC seconds in decimal for TIMESTAMP.
    std::string BeginTypeValue;
    Finalizer FinishType = Finalizer::TIMESTAMP;
    // UTC seconds for TIMESTAMP, seconds after the start for DURATION.
    std::string FinishTypeValue;
    Config::Resources ResourceType = Config::Resources::NONE;
    int32_t ResourceAmount = 0;
    int32_t ResourceInterval = 0;
};

}  // namespace game
