#include "game/map/tooltips/TooltipBarClearance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

// Every tooltip asks the bar each frame; its pictures are collected again only
// when something under the bar changes.
struct BarPictures {
    engine::Ref<engine::GameObject> bar;
    uint64_t revision = UINT64_MAX;
    std::vector<engine::Ref<engine::Image>> images;
};

const std::vector<engine::Ref<engine::Image>>& PicturesUnder(
    engine::GameObject* root, engine::Ref<engine::GameObject>& owner, uint64_t& revision,
    std::vector<engine::Ref<engine::Image>>& images) {
    const uint64_t now = root->transform()->subtreeRevision();
    if (owner.Get() != root || revision != now) {
        images.clear();
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>()) {
            images.emplace_back(image);
        }
        owner = root;
        revision = now;
    }
    return images;
}

// The lowest edge, in screen pixels (origin at the bottom), of what the top
// bar shows over the span [left, right]: its counters and the tips hanging
// from them. False while the bar shows nothing there.
bool BarBottom(float left, float right, float& out) {
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        return false;
    }
    const TopPanelController* top = ui->TopPanelController();
    if (top == nullptr || !top->gameObject()->activeInHierarchy()) {
        return false;
    }
    bool found = false;
    static BarPictures cache;
    // The bar's canvas is screen space: world rects are in screen pixels.
    for (const engine::Ref<engine::Image>& ref :
         PicturesUnder(top->gameObject(), cache.bar, cache.revision, cache.images)) {
        const engine::Image* image = ref.Get();
        if (image == nullptr) {
            continue;
        }
        const engine::RectTransform* rt = image->rectTransform();
        if (rt == nullptr || !image->isActiveAndEnabled() || image->color().a <= 0.0f) {
            continue;
        }
        const engine::Rect r = rt->WorldRect();
        if (r.xMax() <= left || r.x >= right) {
            continue;
        }
        out = found ? std::min(out, r.y) : r.y;
        found = true;
    }
    return found;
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
    engine::Rect r;
    bool drawn = false;
    // What the bubble draws, its tail and badges too (world units).
    engine::Ref<engine::GameObject> self(gameObject());
    for (const engine::Ref<engine::Image>& ref :
         PicturesUnder(gameObject(), self, partsRevision_, parts_)) {
        const engine::Image* image = ref.Get();
        if (image == nullptr) {
            continue;
        }
        const engine::RectTransform* part = image->rectTransform();
        if (part == nullptr || !image->isActiveAndEnabled()) {
            continue;
        }
        const engine::Rect p = part->WorldRect();
        if (!drawn) {
            r = p;
        } else {
            const float x0 = std::min(r.x, p.x), y0 = std::min(r.y, p.y);
            r = {x0, y0, std::max(r.xMax(), p.xMax()) - x0, std::max(r.yMax(), p.yMax()) - y0};
        }
        drawn = true;
    }
    if (cam != nullptr && rt != nullptr && drawn && screenHeight > 0) {
        const float shift = wanted.y - now.y;
        const engine::Vec2 lowLeft = cam->WorldToScreenPoint(engine::Vec2{r.x, r.y + shift});
        const engine::Vec2 upRight =
            cam->WorldToScreenPoint(engine::Vec2{r.xMax(), r.yMax() + shift});
        const float top = upRight.y;
        const float bottom = lowLeft.y;
        if (!BarBottom(lowLeft.x, upRight.x, barBottom)) {
            barBottom = static_cast<float>(screenHeight);
        }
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
