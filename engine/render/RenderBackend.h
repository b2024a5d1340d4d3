#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RenderFrame;

// Draws frames: null (keeps nothing but counts), an SDL window, or an SDL
// software surface that can be written as PNG.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;
    // False for a backend that shows nothing: the renderer then builds no draw
    // lists for it, only what a frame works out besides them.
    virtual bool draws() const { return true; }
    virtual void Submit(const RenderFrame& frame) = 0;
    // For frames drawn on demand, asked of each frame that nobody asked for
    // (its camera passes may come without their lists): true when it must be
    // drawn all the same because the backend keeps something drawn from it;
    // otherwise the backend takes what the frame changes in its state without
    // drawing it.
    virtual bool NeedsDrawing(const RenderFrame& frame);
    // The last submitted frame as RGBA8 (rows top to bottom); false when the
    // backend draws nothing.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba,
                            std::string* error = nullptr);
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // A window switches to or from full screen; false where there is none.
    virtual bool SetFullscreen(bool) { return false; }
    virtual bool fullscreen() const { return false; }

    uint64_t framesSubmitted() const { return framesSubmitted_; }

    // "null", "window" or "software"; null with a reason in error otherwise.
    static std::unique_ptr<RenderBackend> Create(std::string_view name, int width, int height,
                                                 const std::string& title = "Lanternhall",
                                                 std::string* error = nullptr);

protected:
    uint64_t framesSubmitted_ = 0;
};

}  // namespace engine
