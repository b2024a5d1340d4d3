#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game::introtest {

// A UI object's centre in screen pixels.
inline engine::Vec2 ScreenCentre(engine::GameObject* go) {
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>()->rootCanvas();
    const engine::Rect r = rt->WorldRect();
    const engine::Vec2 a = canvas->CanvasToScreen().Apply({r.x, r.y});
    const engine::Vec2 b = canvas->CanvasToScreen().Apply({r.xMax(), r.yMax()});
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// Whether a finger at the object's centre reaches it through the UI raycast.
inline bool Reachable(engine::GameObject* go) {
    engine::GameObject* top = engine::EventSystem::RaycastTop(ScreenCentre(go));
    return top != nullptr && (top == go || top->transform()->IsChildOf(go->transform()));
}

// A finger's tap at a UI object's centre; fails when something lies on top of it.
inline void TapOn(testsupport::TestGame& game, engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(Reachable(go)) << go->name() << " is covered or off screen";
    game.Tap(ScreenCentre(go));
}

}  // namespace game::introtest
