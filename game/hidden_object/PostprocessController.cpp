/*
 * Passes the location's effect type on to the sepia component; for another type, or without that
 * component, Activate and Animate do nothing.
 */
#include "game/hidden_object/PostprocessController.h"

#include "engine/core/GameObject.h"
#include "game/hidden_object/SepiaPostprocess.h"

namespace game {

void PostprocessController::Awake() {
    // A component assigned beforehand is kept; the lookup on the same object only fills an empty
    // field.
    if (_sepiaPostprocess == nullptr) {
        _sepiaPostprocess = gameObject()->GetComponent<SepiaPostprocess>();
    }
}

void PostprocessController::Activate(Location::PostprocessType type) {
    if (type == Location::PostprocessType::Sepia && _sepiaPostprocess != nullptr) {
        _sepiaPostprocess->Activate();
    }
}

void PostprocessController::Animate(Location::PostprocessType type, bool firstTimeAnimation) {
    if (type == Location::PostprocessType::Sepia && _sepiaPostprocess != nullptr) {
        _sepiaPostprocess->Animate(firstTimeAnimation);
    }
}

}  // namespace game
