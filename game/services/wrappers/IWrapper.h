#pragma once

#include "game/services/wrappers/WrapperType.h"

namespace game {

// One gaming platform's services behind the game's own interfaces.
class IWrapper {
public:
    virtual ~IWrapper() = default;

    virtual bool IsSupported() const = 0;
    virtual void Initialize() = 0;
    virtual WrapperType GetWrapperType() const = 0;
};

}  // namespace game
