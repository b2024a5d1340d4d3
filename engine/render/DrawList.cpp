/*
 * Turns textured quads into indexed triangles kept in a list of draw commands. AddQuad extends the
 * newest command when its state matches and otherwise starts another, while AddSeparateQuad starts
 * one regardless. Both append through Add, so list order stays drawing order.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::AddQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color color,
                       BlendMode blend) {
    // Neighbouring quads of the same texture and blend share one command, so a
    // backend issues one geometry call for a run of sprites.
    DrawCommand* cmd = nullptr;
    // Just the last command is a candidate: joining an earlier one would draw this quad beneath
    // whatever came between.
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.texture == texture && !last.grey && last.blend == blend && !last.clip) {
            cmd = &last;
        }
    }
    if (cmd == nullptr) {
        DrawCommand fresh;
        fresh.texture = texture;
        fresh.blend = blend;
        cmd = &Add(std::move(fresh));
    }
    // Indices count from the command's own vertices: a second quad has base 4 and adds 4, 5, 6, 4,
    // 6, 7.
    int base = static_cast<int>(cmd->vertices.size());
    Vec2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    for (int i = 0; i < 4; ++i) {
        cmd->vertices.push_back({corners[i], color, uvs[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        cmd->indices.push_back(base + i);
    }
}

DrawCommand& DrawList::AddSeparateQuad(const Texture* texture, const Vec2 corners[4], Rect uv,
                                       Color color, BlendMode blend) {
    DrawCommand fresh;
    fresh.texture = texture;
    fresh.blend = blend;
    // The reference points into the vector, so a further Add may invalidate it.
    DrawCommand& cmd = Add(std::move(fresh));
    Vec2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    for (int i = 0; i < 4; ++i) {
        cmd.vertices.push_back({corners[i], color, uvs[i]});
    }
    cmd.indices = {0, 1, 2, 0, 2, 3};
    return cmd;
}

size_t DrawList::vertexCount() const {
    size_t n = 0;
    for (const DrawCommand& c : commands_) {
        n += c.vertices.size();
    }
    return n;
}

}  // namespace engine
