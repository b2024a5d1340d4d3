/*
 * Stops a slot's running tweens, then either finishes at once or fades the slot in while it rises.
 * Capture has to come first, because the rise ends at the captured place.
 */
#include "game/hidden_object/HoSlotMotion.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace game {

void HoSlotMotion::Capture(const engine::RectTransform* slot) {
    if (slot != nullptr) {
        rest_ = slot->anchoredPosition();
        known_ = true;
    }
}

void HoSlotMotion::Appear(engine::CanvasGroup* group, engine::RectTransform* slot, float drop,
                          bool animated, std::function<void()> done) const {
    if (group != nullptr) {
        engine::Tweens::Kill(group);
    }
    if (slot != nullptr) {
        engine::Tweens::Kill(slot);
        if (known_) {
            slot->SetAnchoredPosition(rest_);
        }
    }
    if (!animated || group == nullptr) {
        done();
        return;
    }
    group->alpha = 0.0f;
    // The fade is shorter than the rise, so done runs after 0.2 s while the slot still moves until
    // 0.4 s.
    engine::UiTweens::Alpha(group, 1.0f, FADE_TIME).OnComplete(std::move(done));
    if (slot != nullptr) {
        // With a rest y of 100 and a drop of 60 the slot starts at 40; OutBack carries it slightly
        // past 100 before it settles.
        slot->SetAnchoredPosition(rest_ - engine::Vec2{0.0f, drop});
        engine::UiTweens::AnchoredPosition(slot, rest_, RISE_TIME)
            .SetEase(engine::EaseType::OutBack);
    }
}

}  // namespace game
