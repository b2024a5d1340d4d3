#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// Everything drawn is lowered to triangles in screen pixels (origin bottom
// left, y up); backends map them to the window or the PNG surface.
struct Vertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;  // 0..1, origin bottom left of the texture
};

enum class BlendMode : uint8_t { Alpha, Additive, Multiply, None };

struct DrawCommand {
    const Texture* texture = nullptr;  // null: plain coloured geometry
    bool grey = false;                 // draw the texture's grey copy
    BlendMode blend = BlendMode::Alpha;
    bool clip = false;
    Rect clipRect;  // screen pixels
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

// One frame's commands in drawing order.
class DrawList {
public:
    void Clear() { commands_.clear(); }
    DrawCommand& Add(DrawCommand cmd) {
        commands_.push_back(std::move(cmd));
        return commands_.back();
    }
    // corners: bottom-left, bottom-right, top-right, top-left; uv the texture rect.
    void AddQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color color,
                 BlendMode blend = BlendMode::Alpha);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& mutableCommands() { return commands_; }
    // A quad in a command of its own (effects that must not merge).
    DrawCommand& AddSeparateQuad(const Texture* texture, const Vec2 corners[4], Rect uv,
                                 Color color, BlendMode blend = BlendMode::Alpha);
    size_t vertexCount() const;
    size_t size() const { return commands_.size(); }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
