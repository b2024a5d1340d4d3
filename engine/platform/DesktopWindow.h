#pragma once

#include <memory>
#include <string>

namespace engine {

// The desktop window: created when the game runs with a display.
class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False (with a reason in error()) when there is no display or SDL fails.
    bool Open(const std::string& title, int width, int height);
    void Present();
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
