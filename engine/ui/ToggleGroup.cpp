/*
 * Keeps a list of toggles and enforces the single choice by calling back into them. A toggle
 * turned on calls NotifyToggleOn, which calls SetIsOn(false) on the others; those calls do not
 * come back here, since only turning on notifies the group.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t.IsEmpty(); });
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_,
                  [toggle](const Ref<Toggle>& t) { return t.IsEmpty() || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Collected before any is switched, because SetIsOn runs listeners and one that registers or
    // unregisters a toggle would change toggles_ during the walk.
    std::vector<Toggle*> others;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* other = t.Get(); other != nullptr && other != toggle && other->isOn()) {
            others.push_back(other);
        }
    }
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // let the others go off even if they were the last one on
    for (Toggle* other : others) {
        other->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* toggle = t.Get(); toggle != nullptr && toggle->isOn()) {
            out.push_back(toggle);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    // With the flag false, the last toggle still on would refuse SetIsOn(false).
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        t->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine
