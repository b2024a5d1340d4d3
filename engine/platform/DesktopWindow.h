#pragma once

#include <memory>
#include <string>

namespace engine {

// The desktop window and its vsynced SDL renderer, letterboxed to the
// game's logical size, which follows the window when it is resized or goes
// full screen (the event pump tells the engine).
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
    // Full screen at the desktop's resolution, or back to the window it was;
    // false (with a reason in error()) when the system refuses.
    bool SetFullscreen(bool on);
    bool isFullscreen() const;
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
