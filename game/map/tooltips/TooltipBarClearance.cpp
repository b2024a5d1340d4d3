#include "game/map/tooltips/TooltipBarClearance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

// The top bar's lower edge in screen pixels (origin at the bottom); none
// while the bar is not shown.
bool BarBottom(float& out) {
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        return false;
    }
    const TopPanelController* top = ui->TopPanelController();
    const auto* bar = top != nullptr ? engine::RectTransform::Of(top->transform()) : nullptr;
    if (bar == nullptr || !bar->gameObject()->activeInHierarchy()) {
        return false;
    }
    // The bar's canvas is screen space: its world rect is in screen pixels.
    out = bar->WorldRect().y;
    return true;
}

}  // namespace

void TooltipBarClearance::LateUpdate() {
    engine::Transform* t = transform();
    const engine::Vec3 now = t->position();
    // Still where the push left it: the owner wants it where it was before.
    const engine::Vec3 wanted = push_ > 0.0f && now == applied_ ? wanted_ : now;
    float push = 0.0f;
    const engine::Camera* cam = camera.Get();
    const auto* rt = engine::RectTransform::Of(t);
    float barBottom = 0.0f;
    const int screenHeight = engine::Screen::height();
    if (cam != nullptr && rt != nullptr && screenHeight > 0 && BarBottom(barBottom)) {
        const engine::Rect r = rt->WorldRect();
        const float shift = wanted.y - now.y;
        const float top = cam->WorldToScreenPoint(engine::Vec2{r.center().x, r.yMax() + shift}).y;
        const float bottom = cam->WorldToScreenPoint(engine::Vec2{r.center().x, r.y + shift}).y;
        // Only a bubble whose foot is on screen is brought down; one above
        // the screen stays out of view with its sector.
        if (top > barBottom && bottom < static_cast<float>(screenHeight)) {
            const float worldPerPixel =
                2.0f * cam->orthographicSize() / static_cast<float>(screenHeight);
            push = (top - barBottom) * worldPerPixel;
        }
    }
    if (push > 0.0f) {
        applied_ = {wanted.x, wanted.y - push, wanted.z};
        t->SetPosition(applied_);
    } else if (push_ > 0.0f) {
        t->SetPosition(wanted);
    }
    wanted_ = wanted;
    push_ = push;
}

}  // namespace game
