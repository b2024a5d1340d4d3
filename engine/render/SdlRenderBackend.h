#pragma once

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class DesktopWindow;

// Draws frames with SDL_Renderer, either into a desktop window (vsync,
// letterboxed to the logical size) or into an RGBA32 software surface that
// needs no display.
class SdlRenderBackend : public RenderBackend {
public:
    // Null with a reason when SDL cannot make the surface.
    static std::unique_ptr<SdlRenderBackend> CreateSoftware(int width, int height,
                                                            std::string* error = nullptr);
    static std::unique_ptr<SdlRenderBackend> CreateWindow(const std::string& title, int width,
                                                          int height, std::string* error = nullptr);
    ~SdlRenderBackend() override;

    std::string_view name() const override;
    void Submit(const RenderFrame& frame) override;
    // A window shows every frame. Off screen, a frame is needed when the
    // surface changes size, which drops the blurs' pictures, and for a blur
    // that keeps its picture and has none. An updating blur takes its picture
    // afresh from each frame drawn, so an undrawn one lets its picture go.
    bool NeedsDrawing(const RenderFrame& frame) override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba,
                    std::string* error = nullptr) override;

    bool SetFullscreen(bool on) override;
    bool fullscreen() const override;

    DesktopWindow* window() const;

private:
    struct Impl;
    SdlRenderBackend();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
