#pragma once

#include <cstddef>

namespace engine {

class Collider2D;

// A component on an object with a collider that wants to hear when another
// collider starts or stops touching one of the object's trigger colliders
// (or, on the other side, when its own collider enters someone's trigger).
class TriggerReceiver2D {
public:
    TriggerReceiver2D();
    TriggerReceiver2D(const TriggerReceiver2D&) = delete;
    TriggerReceiver2D& operator=(const TriggerReceiver2D&) = delete;
    virtual ~TriggerReceiver2D();
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
    virtual void OnTriggerExit2D(Collider2D& other) = 0;
};

// Contacts between trigger colliders and every other collider, stepped once a
// frame after routines and tweens (so a drag or a move of this frame counts).
// Two colliders touch while their world bounds overlap and both can be hit (on
// and on an active object): a collider switched off or an object deactivated
// leaves at the next step. Enter and exit go to the enabled receivers of both
// objects, in the order the contacts began; a collider destroyed mid-contact
// leaves without an exit. While no receiver anywhere is enabled nobody could
// hear a contact: the steps are skipped and the contacts kept as they were, so
// the first step with a receiver reports what changed since.
class TriggerContacts {
public:
    // Hooks the running engine (again after a new engine starts); a trigger
    // collider calls it when it becomes one.
    static void Watch();
    // One pass; the frame hook calls it.
    static void Step();
    static size_t ContactCount();
    static bool Touching(const Collider2D& a, const Collider2D& b);
};

}  // namespace engine
