#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch; `graphic` (the check mark) shows while on. In a group,
// turning one on turns the others off.
class Toggle : public UiSelectable, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Without notify the listeners are not told (filling a window from saved state).
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
