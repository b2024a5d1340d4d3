/*
 * Sets the box collider's size to the screen's width and height in pixels. This happens once, at
 * start, so a later change of screen size is not followed.
 */
#include "game/ui/components/ResizeBoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/BoxCollider2D.h"

namespace game {

void ResizeBoxCollider::Start() {
    auto* box = gameObject()->GetComponent<engine::BoxCollider2D>();
    if (box == nullptr) {
        engine::Log::Warn("ResizeBoxCollider on {}: no box collider", gameObject()->name());
        return;
    }
    box->SetSize({static_cast<float>(engine::Screen::width()),
                  static_cast<float>(engine::Screen::height())});
}

}  // namespace game
