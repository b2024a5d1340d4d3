#pragma once

#include <cstdint>

namespace game {

// The gaming platform a wrapper stands for.
enum class WrapperType : int32_t {
    STEAMWORKS = 0,
    GOOGLE_PLAY_SERVICES = 1,
    // The desktop's own stand-in.
    LOCAL = 2,
};

}  // namespace game
