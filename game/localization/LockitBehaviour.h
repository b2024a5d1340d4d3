#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// A label that shows its lockit text each time it is enabled, so a rebuilt
// screen shows the current language.
class LockitBehaviour final : public engine::Component {
public:
    std::string lockitId;
    bool upperCase = false;

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace game
