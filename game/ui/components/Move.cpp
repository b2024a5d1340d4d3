#include "game/ui/components/Move.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game {

void Move::Start() {
    originalPos = transform()->position();
}

engine::Vec3 Move::PositionAt(double t) const {
    const float offset = static_cast<float>(std::sin(t)) * amp;
    engine::Vec3 p = originalPos;
    if (moveOnX) {
        p.x += offset;
    }
    if (moveOnY) {
        p.y += offset;
    }
    return p;
}

// The engine has no separate physics step; the frame update stands in for it.
void Move::Update() {
    transform()->SetPosition(PositionAt(engine::Time::time()));
}

}  // namespace game
