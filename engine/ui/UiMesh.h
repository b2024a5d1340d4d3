#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace engine {

class Texture;

// Geometry of one graphic in its local space, split by texture.
struct UiMesh {
    struct Part {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Part> parts;

    // The part to add to for a texture: the last one when it matches.
    Part& For(const Texture* texture) {
        if (parts.empty() || parts.back().texture != texture) {
            parts.push_back({texture, {}, {}});
        }
        return parts.back();
    }
    // corners: bottom-left, bottom-right, top-right, top-left.
    static void AddQuad(Part& part, const Vec2 corners[4], Rect uv, Color color) {
        int base = static_cast<int>(part.vertices.size());
        part.vertices.push_back({corners[0], color, {uv.x, uv.y}});
        part.vertices.push_back({corners[1], color, {uv.xMax(), uv.y}});
        part.vertices.push_back({corners[2], color, {uv.xMax(), uv.yMax()}});
        part.vertices.push_back({corners[3], color, {uv.x, uv.yMax()}});
        part.indices.insert(part.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    static void AddRect(Part& part, Rect r, Rect uv, Color color) {
        Vec2 c[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        AddQuad(part, c, uv, color);
    }
    void Clear() { parts.clear(); }
};

}  // namespace engine
