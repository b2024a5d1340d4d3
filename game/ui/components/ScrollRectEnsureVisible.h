#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// Scrolls its scroll view so that a given item sits in the middle of the
// visible area, with a short tween.
class ScrollRectEnsureVisible final : public engine::Component {
public:
    static constexpr double SCROLL_TIME = 0.3;

    std::function<void()> OnScrollCompleted = [] {};
    // The visible area; when unset, the first mask among the children.
    engine::Ref<engine::RectTransform> maskTransform;

    void CenterOnItem(engine::RectTransform* target);
    void CenterOnItemHorizontal(engine::RectTransform* target);

    engine::Vec3 GetWidgetWorldPoint(engine::RectTransform* target) const;
    engine::Vec3 GetWorldPointInWidget(engine::RectTransform* target,
                                       engine::Vec3 worldPoint) const;

protected:
    void Awake() override;

private:
    void Center(engine::RectTransform* target, int axis);

    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::RectTransform> mScrollTransform;
    engine::Ref<engine::RectTransform> mContent;
};

}  // namespace game
