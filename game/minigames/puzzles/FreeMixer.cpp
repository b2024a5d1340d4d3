/*
 * Takes the main camera's view as two world corners and draws a random position for each piece,
 * and a random turn if _rotateBy asks for one. Depth z is kept, and null entries use up no random
 * numbers.
 */
#include "game/minigames/puzzles/FreeMixer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

void FreeMixer::Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles, engine::Random& random) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Warn("puzzle: no main camera to scatter the pieces over");
        return;
    }
    engine::Rect pixels = camera->pixelRect();
    engine::Vec3 lo = camera->ScreenToWorldPoint(engine::Vec3{pixels.x, pixels.y, 0.0f});
    engine::Vec3 hi = camera->ScreenToWorldPoint(engine::Vec3{pixels.xMax(), pixels.yMax(), 0.0f});
    for (const engine::Ref<Puzzle>& ref : puzzles) {
        Puzzle* p = ref.Get();
        if (p == nullptr) {
            continue;
        }
        engine::Rect bounds;
        // Without a renderer the size stays zero, and the position may reach the very edge.
        if (engine::SpriteRenderer* r = p->SpriteRenderer()) {
            bounds = r->worldBounds();
        }
        float r1 = random.Value();
        float r2 = random.Value();
        engine::Vec3 at = p->transform()->position();
        // Half the width is held back on both sides: in a view from -400 to 400, a piece 100 wide
        // lands between -350 and 350.
        at.x = lo.x + bounds.width / 2 + (hi.x - lo.x - bounds.width) * r1;
        at.y = lo.y + bounds.height / 2 + (hi.y - lo.y - bounds.height) * r2;
        p->transform()->SetPosition(at);
        // The test also guards the division below.
        if (_rotateBy != 0) {
            int turns = random.Range(0, 360 / _rotateBy);
            p->transform()->SetRotation(static_cast<float>(_rotateBy * turns));
        }
    }
}

}  // namespace game::Orvo
