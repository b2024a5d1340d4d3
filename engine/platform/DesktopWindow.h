#pragma once

#include <memory>
#include <string>

namespace engine {

// The desktop window and its vsynced SDL renderer, letterboxed to a fixed
// logical size (the cameras are sized once at start).
class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False (with a reason in error()) when there is no display or SDL fails.
    bool Open(const std::string& title, int width, int height);
    bool isOpen() const;
    // Shows what was drawn with sdlRenderer() since the last call.
    void Present();
    void SetLogicalSize(int width, int height);
    const std::string& error() const { return error_; }
    // Opaque SDL_Window* / SDL_Renderer*, for backend files only.
    void* sdlWindow() const;
    void* sdlRenderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace engine
