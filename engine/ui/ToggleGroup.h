#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the others off after toggle turned on.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
