#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class Selector;

// Marks an object (with a collider on it or below it) as selectable by a Selector.
class Selectable : public Component {
public:
    bool isSelected() const { return static_cast<bool>(selector_); }
    Selector* selector() const { return selector_.Get(); }
    // The finger that selected it; -1 when selected by code or not selected.
    int selectingFinger() const { return finger_; }
    // Through the selector that holds it, with signals.
    void Deselect();

    Signal<Selectable*> selected;
    Signal<Selectable*> deselected;

protected:
    void OnDestroy() override;

private:
    friend class Selector;
    Ref<Selector> selector_;
    int finger_ = -1;
};

}  // namespace engine
