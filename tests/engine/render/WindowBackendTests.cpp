// The desktop window as the player has it: full screen on and off, and a
// resize that the game lays out again for. SDL's dummy video driver gives a
// real window without a display.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/SdlEventPump.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::unique_ptr<RenderBackend> DummyWindow(int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // SDL's own software renderer: no GL driver to load.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return RenderBackend::Create("window", width, height, "test", &error);
}

TEST(WindowBackendTest, FullScreenGoesOnAndOff) {
    std::string error;
    std::unique_ptr<RenderBackend> window = DummyWindow(640, 360, error);
    if (!window) {
        GTEST_SKIP() << "no dummy video driver: " << error;
    }
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(window->SetFullscreen(true));
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(window->SetFullscreen(true)) << "asking twice is no fault";
    EXPECT_TRUE(window->SetFullscreen(false));
    EXPECT_FALSE(window->fullscreen());

    // Drawing backends without a window have no full screen to go to.
    std::unique_ptr<RenderBackend> software = RenderBackend::Create("software", 64, 64);
    ASSERT_NE(software, nullptr);
    EXPECT_FALSE(software->SetFullscreen(true));
    EXPECT_FALSE(software->fullscreen());
}

TEST(WindowBackendTest, AResizedWindowIsTheGamesNewScreenAndTheUiLaysOutForIt) {
    testsupport::TestGame::Options options;
    options.width = 640;
    options.height = 360;
    testsupport::TestGame game(options);
    std::string error;
    std::unique_ptr<RenderBackend> backend = DummyWindow(640, 360, error);
    if (!backend) {
        GTEST_SKIP() << "no dummy video driver: " << error;
    }
    auto* sdl = static_cast<SdlRenderBackend*>(backend.get());
    auto* window = static_cast<SDL_Window*>(sdl->window()->sdlWindow());
    Renderer renderer(game.engine(), std::move(backend));

    auto* root = RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<CanvasScaler>();
    root->gameObject()->AddComponent<Canvas>();
    game.Step();

    SdlEventPump pump;
    SDL_SetWindowSize(window, 1024, 576);
    pump.Pump(game.engine(), game.engine().screenHeight());
    EXPECT_EQ(game.engine().screenWidth(), 1024);
    EXPECT_EQ(game.engine().screenHeight(), 576);
    // The canvas covers the new screen at the reference frame's scale.
    const auto* rt = RectTransform::Of(root->transform());
    EXPECT_NEAR(rt->size().x * rt->transform()->localScale().x, 1024.0f, 0.5f);
    EXPECT_NEAR(rt->size().y * rt->transform()->localScale().y, 576.0f, 0.5f);

    // The next frame is drawn at the new size.
    game.Step();
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer.backend().ReadPixels(w, h, rgba, &error)) << error;
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
}

}  // namespace
