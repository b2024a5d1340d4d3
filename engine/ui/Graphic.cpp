/*
 * Turns a graphic's local geometry into screen-space draw commands. Draw has the subclass rebuild
 * the mesh on every call, maps it through the world and screen transforms, then passes each
 * textured part to Emit once or twice depending on the grayscale amount. Emit appends to the last
 * command of the list when the state matches, so neighbours in draw order share a command.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Maps all four corners, because under a rotation any of them can be the extreme one; the result
// is the upright box around the turned rectangle.
Rect TransformedBounds(const Affine2& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                 m.Apply({r.x, r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Emit(DrawList& out, const UiMesh::Part& part, const Affine2& m, float alpha, bool grey,
          bool clip, const Rect& clipRect) {
    if (part.indices.empty()) {
        return;
    }
    const auto& cmds = out.commands();
    bool merge = !cmds.empty();
    if (merge) {
        const DrawCommand& last = cmds.back();
        // Only the last command is a candidate: joining an earlier one would change what is
        // painted over what. The clip rectangle matters only when clipping is on.
        merge = last.texture == part.texture && last.grey == grey &&
                last.blend == BlendMode::Alpha && last.clip == clip &&
                (!clip || last.clipRect == clipRect);
    }
    DrawCommand* cmd = nullptr;
    if (merge) {
        cmd = const_cast<DrawCommand*>(&cmds.back());
    } else {
        DrawCommand fresh;
        fresh.texture = part.texture;
        fresh.grey = grey;
        fresh.clip = clip;
        fresh.clipRect = clipRect;
        cmd = &out.Add(std::move(fresh));
    }
    // Part indices count from zero, so they are shifted past the vertices already there: with 4
    // present, index 2 becomes 6.
    int base = static_cast<int>(cmd->vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex w = v;
        w.position = m.Apply(v.position);
        w.color.a *= alpha;
        cmd->vertices.push_back(w);
    }
    for (int i : part.indices) {
        cmd->indices.push_back(base + i);
    }
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::RaycastLocal(Vec2 local) const {
    RectTransform* rt = rectTransform();
    return rt != nullptr && rt->rect().Contains(local);
}

void Graphic::Draw(DrawList& out, const GraphicState& state, const Affine2& toScreen) {
    if (!state.drawn || state.alpha <= 0.0f) {
        return;
    }
    mesh_.Clear();
    PopulateMesh(mesh_);
    if (mesh_.parts.empty()) {
        return;
    }
    // Applied right to left: local to canvas space first, then canvas to screen pixels.
    Affine2 m = toScreen * transform()->LocalToWorld();
    Rect clipRect;
    if (state.clip) {
        clipRect = TransformedBounds(toScreen, *state.clip);
        if (clipRect.width <= 0 || clipRect.height <= 0) {
            return;
        }
    }
    bool clip = state.clip.has_value();
    for (const UiMesh::Part& part : mesh_.parts) {
        bool textured = part.texture != nullptr;
        // At 0.25 the colour copy is drawn at full alpha and the grey copy over it at a quarter;
        // at 1 only the grey copy is drawn. An untextured part has no grey copy, so it keeps its
        // colour at any amount.
        if (grayscale_ < 1.0f || !textured) {
            Emit(out, part, m, state.alpha, false, clip, clipRect);
        }
        if (grayscale_ > 0.0f && textured) {
            float a = grayscale_ >= 1.0f ? state.alpha : state.alpha * grayscale_;
            Emit(out, part, m, a, true, clip, clipRect);
        }
    }
}

}  // namespace engine
