/*
 * Opens an SDL window with a renderer and presents its frames at a fixed logical size. Open must
 * succeed before drawing; until then the size and present calls do nothing. SDL handles live in
 * Impl, which keeps SDL types out of the header.
 */
#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool sdlStarted = false;
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}

DesktopWindow::~DesktopWindow() {
    // The renderer goes before the window it draws to, and the video subsystem last. The null
    // checks also cover an Open that failed halfway, since Open leaves its cleanup to this
    // destructor.
    if (impl_->renderer != nullptr) {
        SDL_DestroyRenderer(impl_->renderer);
    }
    if (impl_->window != nullptr) {
        SDL_DestroyWindow(impl_->window);
    }
    if (impl_->sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool DesktopWindow::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;
    // Start at most at the size of the desktop; the logical size stays fixed.
    SDL_DisplayMode mode;
    int w = width;
    int h = height;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && (w > mode.w || h > mode.h)) {
        // The smaller ratio keeps the aspect, and the 0.9 leaves room around the window: 2560x1440
        // on a 1920x1080 desktop gives 0.75 * 0.9 = 0.675, about 1728x972.
        float s = std::min(static_cast<float>(mode.w) / w, static_cast<float>(mode.h) / h) * 0.9f;
        w = static_cast<int>(w * s);
        h = static_cast<int>(h * s);
    }
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl_->window == nullptr) {
        error_ = SDL_GetError();
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1,
                                         SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (impl_->renderer == nullptr) {
        // Some drivers refuse render targets or vsync; take what there is.
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
    }
    if (impl_->renderer == nullptr) {
        error_ = SDL_GetError();
        return false;
    }
    // Uses the requested size, not the shrunken one.
    SetLogicalSize(width, height);
    return true;
}

bool DesktopWindow::isOpen() const {
    // The renderer is made last, so having one implies a window too.
    return impl_->renderer != nullptr;
}

void DesktopWindow::SetLogicalSize(int width, int height) {
    if (impl_->renderer != nullptr) {
        SDL_RenderSetLogicalSize(impl_->renderer, width, height);
    }
}

bool DesktopWindow::SetFullscreen(bool on) {
    if (impl_->window == nullptr) {
        error_ = "no window";
        return false;
    }
    // Asks SDL for the present state instead of keeping a flag that could drift from it.
    if (on == isFullscreen()) {
        return true;
    }
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

bool DesktopWindow::isFullscreen() const {
    return impl_->window != nullptr &&
           (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::Present() {
    if (impl_->renderer != nullptr) {
        SDL_RenderPresent(impl_->renderer);
    }
}

void* DesktopWindow::sdlWindow() const {
    return impl_->window;
}
void* DesktopWindow::sdlRenderer() const {
    return impl_->renderer;
}

}  // namespace engine
