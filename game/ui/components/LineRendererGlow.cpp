/*
 * Draws a fading outline by giving the object a "Glow" child that holds a line and a collider.
 * Start builds the child, takes the collider's first path as the outline and starts the alpha
 * tween only if that worked. Update then rewrites the line from the same path, so the outline
 * follows the object as it moves. Both go through WritePoints, which relies on allPoints having
 * been sized by GeneratePoints.
 */
#include "game/ui/components/LineRendererGlow.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/tools/RuntimeSpriteOptimizer.h"

namespace game {
void LineRendererGlow::Awake() {
    spriteTransform = engine::Ref<engine::Transform>(transform());
}

void LineRendererGlow::Start() {
    auto* own = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (own == nullptr) {
        engine::Log::Warn("LineRendererGlow on {}: no sprite to outline", gameObject()->name());
        return;
    }
    engine::GameObject* glow = engine::GameObject::Create("Glow", gameObject());
    glow->SetLayer(gameObject()->layer());
    glow->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    glow->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});

    auto* sprite = glow->AddComponent<engine::SpriteRenderer>(own->sprite());
    sprite->SetSortingLayerName(own->sortingLayerName());
    // Stacks the layers by order: with the object's sprite at 10, the line is at 9 and this copy
    // at 8.
    sprite->SetSortingOrder(own->sortingOrder() - 2);

    auto* line = glow->AddComponent<engine::LineRenderer>();
    // The points are written in world coordinates, which is why Update has to refresh them when
    // the object moves.
    line->SetUseWorldSpace(true);
    line->SetColor(lineMaterial);
    line->SetWidth(1.0f, 1.0f);
    line->SetSortingLayerName(own->sortingLayerName());
    line->SetSortingOrder(own->sortingOrder() - 1);
    line->SetWidthMultiplier(GlowWidth);
    glowLine = engine::Ref<engine::LineRenderer>(line);

    auto* collider = glow->AddComponent<engine::PolygonCollider2D>();
    // The child needs its sprite by now, since the collider's shape is taken from it; the
    // optimizer then works on that shape, and only afterwards is the path read.
    RuntimeSpriteOptimizer::ShapeAfterSprite(glow, collider);
    glowCollider = engine::Ref<engine::PolygonCollider2D>(collider);
    glow->AddComponent<RuntimeSpriteOptimizer>()->OptimizeCollider();
    // The child's sprite only shaped the collider; the object's own one is drawn.
    sprite->SetEnabled(false);

    if (GeneratePoints()) {
        StartPulse();
    }
}

bool LineRendererGlow::GeneratePoints() {
    engine::PolygonCollider2D* collider = glowCollider.Get();
    engine::Transform* target = spriteTransform.Get();
    // Failing here leaves pointsCounter at 0, which keeps Update idle and the pulse unstarted.
    if (collider == nullptr || target == nullptr || collider->pathCount() == 0 ||
        collider->GetPath(0).size() < 2) {
        engine::Log::Warn("LineRendererGlow on {}: no outline to follow", gameObject()->name());
        return false;
    }
    const std::vector<engine::Vec2>& path = collider->GetPath(0);
    const size_t n = path.size();
    additionalPoints = 2;
    // The path's n points, one to close the loop and two to overlap: a path of 4 gives 7.
    pointsCounter = static_cast<int32_t>(n) + 1 + additionalPoints;
    allPoints.resize(static_cast<size_t>(pointsCounter));
    WritePoints(path, target->position());
    return true;
}

void LineRendererGlow::WritePoints(const std::vector<engine::Vec2>& path, engine::Vec3 origin) {
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        allPoints[i] = {origin.x + path[i].x, origin.y + path[i].y, 0.0f};
    }
    // Going round past the start hides the joint of the wide line.
    allPoints[n] = allPoints[0];
    // For a path of 4 the line runs 0, 1, 2, 3, 0, 0, 1. These fixed writes need exactly two
    // additional points.
    allPoints[n + 1] = allPoints[0];
    allPoints[n + 2] = allPoints[1];
    if (engine::LineRenderer* line = glowLine.Get()) {
        line->SetPoints(allPoints);
    }
}

void LineRendererGlow::Update() {
    engine::PolygonCollider2D* collider = glowCollider.Get();
    engine::Transform* target = spriteTransform.Get();
    if (collider == nullptr || target == nullptr || !glowLine || pointsCounter == 0) {
        return;
    }
    // Undoes the sum in GeneratePoints to get the path length back: 7 - 1 - 2 = 4. A path of
    // another length would not fit allPoints.
    const size_t n = static_cast<size_t>(pointsCounter - 1 - additionalPoints);
    if (collider->pathCount() == 0 || collider->GetPath(0).size() != n) {
        // The array was sized for the shape at the start; keep the last outline.
        if (!warnedShapeChange_) {
            engine::Log::Warn("LineRendererGlow on {}: collider shape changed after start",
                              gameObject()->name());
            warnedShapeChange_ = true;
        }
        return;
    }
    WritePoints(collider->GetPath(0), target->position());
}

void LineRendererGlow::StartPulse() {
    engine::LineRenderer* line = glowLine.Get();
    if (line == nullptr) {
        return;
    }
    // The callback holds a reference, not the raw pointer, so it can find the line gone and do
    // nothing. It changes only the alpha of the current colour, leaving the rest as set.
    engine::Ref<engine::LineRenderer> lineRef = glowLine;
    // Fades out, then jumps back to full, for as long as the line lives.
    engine::Tweens::Value(line, 1.0f, 0.0f, PULSE_TIME, [lineRef](float alpha) {
        if (engine::LineRenderer* l = lineRef.Get()) {
            engine::Color c = l->color();
            c.a = alpha;
            l->SetColor(c);
        }
    }).SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
