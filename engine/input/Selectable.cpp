/*
 * Ends a selection through the selector that holds it, but only while this object is that
 * selector's current one.
 */
#include "engine/input/Selectable.h"

#include "engine/input/Selector.h"

namespace engine {

void Selectable::Deselect() {
    if (Selector* s = selector_.Get(); s != nullptr && s->current() == this) {
        s->Deselect();
    }
}

void Selectable::OnDestroy() {
    if (Selector* s = selector_.Get(); s != nullptr && s->current() == this) {
        s->DeselectHard();
    }
}

}  // namespace engine
