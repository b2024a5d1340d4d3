#include "engine/render/NullRenderBackend.h"

#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

namespace engine {

void NullRenderBackend::Submit(const RenderFrame& frame) {
    // The grey copies a drawing backend would upload are made here too, so
    // their cost and caching behave the same headless.
    for (const RenderPass& pass : frame.passes) {
        for (const DrawCommand& cmd : pass.list.commands()) {
            if (cmd.grey && cmd.texture != nullptr) {
                (void)cmd.texture->greyPixels();
            }
        }
    }
    ++framesSubmitted_;
}

}  // namespace engine
