#pragma once

#include "engine/anim/BezierPath.h"
#include "engine/core/Math.h"

namespace game {

// Flight paths are authored as four points in the order the scene's tweening
// library takes them: start, the control next to the end, the control next to
// the start, end.
class TweenPath {
public:
    static engine::BezierPath FromLibraryOrder(engine::Vec3 start, engine::Vec3 endControl,
                                               engine::Vec3 startControl, engine::Vec3 end) {
        return engine::BezierPath(start, startControl, endControl, end);
    }
};

}  // namespace game
