/*
 * Turns a behaviour into its enum spelling. A value outside the enum, such as a cast 7, matches no
 * case and gives "UNKNOWN".
 */
#include "game/shop/StoreBehaviour.h"

namespace game {

std::string_view StoreBehaviourName(StoreBehaviour behaviour) {
    switch (behaviour) {
        case StoreBehaviour::SINGLE_ENERGY:
            return "SINGLE_ENERGY";
        case StoreBehaviour::DOUBLE_ENERGY:
            return "DOUBLE_ENERGY";
        case StoreBehaviour::PERNAMENT_ENERGY:
            return "PERNAMENT_ENERGY";
        case StoreBehaviour::NO_ADS:
            return "NO_ADS";
    }
    return "UNKNOWN";
}

}  // namespace game
