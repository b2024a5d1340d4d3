/*
 * Tracks which tagged object an item touches, from trigger enter and exit, for
 * Cutscene04Controller to read on release.
 */
#include "game/story/scripted/CutsceneCheckItemsCollision.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"

namespace game::Cutscene {

void CutsceneCheckItemsCollision::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(CollisionTag)) {
        IsCollision = true;
        // The latest contact wins: entering B while still touching A replaces A.
        colisionObject = engine::Ref<engine::GameObject>(other.gameObject());
    }
}

void CutsceneCheckItemsCollision::OnTriggerExit2D(engine::Collider2D& other) {
    // Whichever tagged object it was: the item touches none now.
    if (other.gameObject()->CompareTag(CollisionTag)) {
        IsCollision = false;
        colisionObject.Reset();
    }
}

}  // namespace game::Cutscene
