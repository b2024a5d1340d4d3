#include "game/tutorial/TargetCopy.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {
namespace {

// Null when no canvas lies above `rt`; CornersIn takes that as a failure and its callers then
// leave their rect as it was.
engine::Canvas* RootCanvas(const engine::RectTransform* rt) {
    engine::Canvas* canvas = rt->gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas != nullptr ? canvas->rootCanvas() : nullptr;
}

// `real`'s corners (bottom-left, top-right) in the local space of `into`'s parent.
bool CornersIn(const engine::RectTransform* real, const engine::RectTransform* into,
               engine::Vec2& bottomLeft, engine::Vec2& topRight) {
    // Must come before the corners are read, so that they are measured after pending layout work
    // and not from before it.
    engine::Canvas::ForceUpdateCanvases();
    engine::Canvas* from = RootCanvas(real);
    engine::Canvas* to = RootCanvas(into);
    engine::Transform* parent = into->parent();
    if (from == nullptr || to == nullptr || parent == nullptr) {
        return false;
    }
    // Two opposite corners, 0 and 2, are enough for an upright rectangle. Each goes from world
    // space to the screen through the source canvas, then into the other canvas, then into the
    // parent's local space.
    const std::array<engine::Vec2, 4> corners = real->GetWorldCorners();
    const engine::Affine2 toScreen = from->CanvasToScreen();
    engine::Vec2 a, b;
    if (!to->ScreenToCanvas(toScreen.Apply(corners[0]), a) ||
        !to->ScreenToCanvas(toScreen.Apply(corners[2]), b)) {
        return false;
    }
    const engine::Vec3 la = parent->InverseTransformPoint({a.x, a.y, 0.0f});
    const engine::Vec3 lb = parent->InverseTransformPoint({b.x, b.y, 0.0f});
    // Sorting each axis keeps the promise of the names even when a negative scale flips the
    // corners: (300, 50) and (100, 150) come out as (100, 50) and (300, 150), so the size never
    // turns negative.
    bottomLeft = {std::min(la.x, lb.x), std::min(la.y, lb.y)};
    topRight = {std::max(la.x, lb.x), std::max(la.y, lb.y)};
    return true;
}

// CornersIn measures from the parent's origin, but a rect anchored at 0.5 counts from the centre
// of the parent's rect, so callers subtract this. With a parent 200 wide whose origin is its left
// edge, the centre is x = 100, and a target at local 130 gets the anchored x 30. A parent without
// a rect gives zero.
engine::Vec2 ParentCentre(const engine::RectTransform* rt) {
    const engine::RectTransform* parent = engine::RectTransform::Of(rt->parent());
    return parent != nullptr ? parent->rect().center() : engine::Vec2{};
}

// Copies the anchors and size delta as they are, not the resolved size, so a stretched child
// adapts to the size of its new parent. That is why Mirror can run before PlaceOver gives the copy
// its size.
void CopyRect(const engine::RectTransform* from, engine::RectTransform* to) {
    to->SetAnchors(from->anchorMin(), from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    to->SetAnchoredPosition(from->anchoredPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
}

// Leaves raycastTarget alone: CloneChildren turns it on for child pictures, while Mirror keeps
// whatever the copy's own image had.
void CopyImage(const engine::Image* from, engine::Image* to) {
    to->SetSprite(from->sprite());
    to->SetColor(from->color());
    to->SetType(from->type());
    to->SetFillMethod(from->fillMethod());
    to->SetFillAmount(from->fillAmount());
    to->fillOrigin = from->fillOrigin;
    to->fillClockwise = from->fillClockwise;
    to->fillCenter = from->fillCenter;
    to->preserveAspect = from->preserveAspect;
}

void CopyText(const engine::Text* from, engine::Text* to) {
    to->SetFont(from->font());
    to->SetFontSize(from->fontSize());
    to->SetBold(from->bold());
    to->alignment = from->alignment;
    to->SetHorizontalOverflow(from->horizontalOverflow());
    to->verticalOverflow = from->verticalOverflow;
    to->SetRichText(from->richText());
    to->SetUpperCase(from->upperCase());
    to->SetLineSpacing(from->lineSpacing());
    to->sprites = from->sprites;
    to->SetColor(from->color());
    to->SetText(from->text());
    // Off whatever the source says, so that a label lying over a picture does not catch the tap
    // meant for the copy.
    to->raycastTarget = false;
}

// Walks the tree depth first and rebuilds just rects, images and texts; other components are not
// carried over, so the clone has no behaviour of its own.
void CloneChildren(const engine::GameObject* real, engine::Transform* into) {
    for (engine::Transform* child : real->transform()->children()) {
        const engine::GameObject* go = child->gameObject();
        const auto* rt = engine::RectTransform::Of(child);
        // Skipping a child skips its whole subtree too, since the recursion below is not reached.
        if (go->IsDestroyed() || !go->activeSelf() || rt == nullptr) {
            continue;
        }
        // Made even for a child with neither image nor text: its descendants are laid out against
        // this rect and would lose their place without it.
        engine::RectTransform* clone = engine::RectTransform::Create(go->name(), into);
        CopyRect(rt, clone);
        if (const auto* image = go->GetComponent<engine::Image>()) {
            auto* copy = clone->gameObject()->AddComponent<engine::Image>();
            CopyImage(image, copy);
            // Every picture of the copy is the copy's face: a tap on a badge
            // reaches the copy, and the real badge beneath counts as hidden.
            copy->raycastTarget = true;
        } else if (const auto* text = go->GetComponent<engine::Text>()) {
            CopyText(text, clone->gameObject()->AddComponent<engine::Text>());
        }
        CloneChildren(go, clone);
    }
}

}  // namespace

void TargetCopy::PlaceOver(engine::RectTransform* copy, const engine::RectTransform* real) {
    if (copy == nullptr || real == nullptr) {
        return;
    }
    engine::Vec2 bl, tr;
    if (!CornersIn(real, copy, bl, tr)) {
        return;
    }
    // With both anchors on one point the size delta is the full size. Corners (100, 50) and (300,
    // 150) give a size of 200 by 100 and a centre of (200, 100), from which the parent's centre is
    // then taken.
    copy->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    copy->SetPivot({0.5f, 0.5f});
    copy->SetSizeDelta(tr - bl);
    copy->SetAnchoredPosition((bl + tr) * 0.5f - ParentCentre(copy));
}

void TargetCopy::CentreOn(engine::RectTransform* rt, const engine::RectTransform* target) {
    if (rt == nullptr || target == nullptr) {
        return;
    }
    engine::Vec2 bl, tr;
    if (!CornersIn(target, rt, bl, tr)) {
        return;
    }
    // Read before the anchors change, because a stretched rect gets its size from them; written
    // back below as a plain size delta.
    const engine::Vec2 size = rt->size();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition((bl + tr) * 0.5f - ParentCentre(rt));
}

void TargetCopy::PointAt(engine::RectTransform* arrow, const engine::RectTransform* target,
                         float gap) {
    if (arrow == nullptr || target == nullptr) {
        return;
    }
    engine::Vec2 bl, tr;
    if (!CornersIn(target, arrow, bl, tr)) {
        return;
    }
    // Kept for the same reason as in CentreOn, and its height is needed below to place the arrow's
    // centre.
    const engine::Vec2 size = arrow->size();
    arrow->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    arrow->SetPivot({0.5f, 0.5f});
    arrow->SetSizeDelta(size);
    // The pivot is the arrow's middle, so half its height is added. For a target whose top is at
    // 150, a gap of 20 and an arrow 80 high, the centre lands at 150 + 20 + 40 = 210 and the lower
    // edge at 170.
    const engine::Vec2 at{(bl.x + tr.x) * 0.5f, tr.y + gap + size.y * 0.5f};
    arrow->SetAnchoredPosition(at - ParentCentre(arrow));
}

void TargetCopy::FrameHole(engine::RectTransform* overlay, const engine::RectTransform* target,
                           engine::Vec2 hole) {
    // A fraction of zero or less leaves the size alone, which also keeps the division below valid.
    if (overlay == nullptr || target == nullptr || hole.x <= 0.0f || hole.y <= 0.0f) {
        return;
    }
    // The ellipse through a rectangle's corners is about 1.42 times as wide
    // and high; a little more leaves a rim.
    constexpr float kFrame = 1.5f;
    // Solves for the overlay's size from the wanted hole. A target of 380 by 120 with fractions
    // 0.04 and 0.05 wants a hole of 570 by 180, so the overlay becomes 14250 by 3600.
    const engine::Vec2 size = target->size();
    overlay->SetSizeDelta({size.x * kFrame / hole.x, size.y * kFrame / hole.y});
}

void TargetCopy::Stand(engine::GameObject* copy, const engine::GameObject* real,
                       engine::RectTransform* overlay, engine::RectTransform* arrow,
                       engine::Vec2 hole) {
    if (copy == nullptr || real == nullptr) {
        return;
    }
    auto* copyRt = engine::RectTransform::Of(copy->transform());
    Mirror(copy, real);
    PlaceOver(copyRt, engine::RectTransform::Of(real->transform()));
    // FrameHole comes before CentreOn, which keeps the size it finds. A null overlay or arrow is
    // fine here, as each helper returns early on one.
    FrameHole(overlay, copyRt, hole);
    CentreOn(overlay, copyRt);
    PointAt(arrow, copyRt);
}

void TargetCopy::Mirror(engine::GameObject* copy, const engine::GameObject* real) {
    if (copy == nullptr || real == nullptr) {
        return;
    }
    // Collected first, so the child list is not being walked while its objects are destroyed.
    std::vector<engine::GameObject*> old;
    for (engine::Transform* child : copy->transform()->children()) {
        old.push_back(child->gameObject());
    }
    for (engine::GameObject* go : old) {
        // Switched off before being destroyed, so the old picture is out of view at once even if
        // the removal itself comes later.
        go->SetActive(false);
        engine::Destroy(go);
    }
    auto* own = copy->GetComponent<engine::Image>();
    // An image already on the copy is reused. CopyImage writes the colour too, so a face left
    // clear by an earlier call becomes visible again.
    if (const auto* image = real->GetComponent<engine::Image>()) {
        if (own == nullptr) {
            own = copy->AddComponent<engine::Image>();
        }
        CopyImage(image, own);
    } else if (own != nullptr) {
        // A control drawn only by its children: the copy's own face would show
        // around them, so it stays clear and only takes the tap.
        own->SetSprite(nullptr);
        // Alpha zero hides the face while the image stays in place.
        own->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    CloneChildren(real, copy->transform());
}

}  // namespace game
