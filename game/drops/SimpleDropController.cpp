/*
 * Puts itself last among its siblings on start and hands a bought-resource group, with both ends
 * of the flight given, unchanged to the shared code in DropPool.
 */
#include "game/drops/SimpleDropController.h"

#include "engine/core/Transform.h"

namespace game {

void SimpleDropController::Start() {
    // Drawn over the rest of its canvas.
    transform()->SetAsLastSibling();
}

void SimpleDropController::MakeBoughtResourceAnimation(engine::Vec3 startPos, engine::Vec3 endPos,
                                                       Config::Resources resource, int32_t count,
                                                       bool dispatchEvent) {
    StartBoughtResourceGroup(startPos, endPos, resource, count, dispatchEvent);
}

}  // namespace game
