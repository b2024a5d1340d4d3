/*
 * Carries one on/off state and passes a change on to the check mark, the group and the listeners,
 * in that order. Clicks and other callers change the state through SetIsOn, so the group's rule
 * holds for both.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->UnregisterToggle(this);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->UnregisterToggle(this);
    }
    group_ = group;
    if (group != nullptr) {
        group->RegisterToggle(this);
        // A toggle that is already on when it joins wins: the group turns its other toggles off.
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that needs one stays on.
    if (!on && g != nullptr && !g->allowSwitchOff && g->AnyTogglesOn() &&
        g->ActiveToggles().size() == 1 && g->ActiveToggles().front() == this) {
        return;
    }
    // Stored before the group is told, so listeners of the toggles that go off already read this
    // one as on.
    isOn_ = on;
    ShowGraphic();
    if (on && g != nullptr) {
        g->NotifyToggleOn(this);
    }
    if (notify) {
        onValueChanged.Dispatch(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        g->gameObject()->SetActive(isOn_);
    }
}

}  // namespace engine
