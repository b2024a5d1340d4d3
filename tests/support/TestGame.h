#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/PlatformServices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class IoSystem;
class Renderer;
}  // namespace engine
namespace app {
class GameWiring;
}

namespace testsupport {

// Boots an engine headless with fake clocks and a temporary data folder, and
// drives it the way a player would: frames, taps, Back, time passing.
class TestGame {
public:
    struct Options {
        int width = 1920;
        int height = 1080;
        uint64_t seed = 1;
        int64_t startUnixMs = 1767225600000LL;  // 2026-01-01 00:00 UTC
        int utcOffsetSeconds = 0;
        // Scenes to register before anything runs (fixtures); the game's own
        // scenes come with boot = true.
        std::function<void(engine::SceneManager&)> registerScenes;
        // Boots the game as the app does (its wiring, stand-ins and scenes).
        bool boot = false;
        std::string contentUrl;
        std::string serverUrl;
        std::string newsletterUrl;
        std::string videoTestUrl;
        bool debugTools = false;
        // Outcomes of the outside services' stand-ins when booted.
        engine::PlatformServices::Options platform;
        bool offline = false;
        // The null renderer builds and submits every frame as a drawing backend
        // would; by default, as headless, it builds one only when inspected.
        bool buildFrames = false;
        // Frames wait for transfers in flight as the headless app's do (seconds
        // of real time at most per frame; 0: they do not wait).
        double workWaitSeconds = 0.0;
        // Empty: a fresh temporary folder removed at the end. Given: used and
        // kept, so a test can restart the game on the same data.
        std::filesystem::path dataDir;
    };

    TestGame();
    explicit TestGame(Options options);
    // Options that only register fixture scenes.
    static Options WithScenes(std::function<void(engine::SceneManager&)> registerScenes) {
        Options o;
        o.registerScenes = std::move(registerScenes);
        return o;
    }
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    engine::Engine& engine() { return *engine_; }
    // Null-backend renderer hooked into the engine's frame: draw order,
    // visibility and effects of the last frame can be inspected (built on the
    // inspection unless buildFrames is set).
    engine::Renderer& renderer() { return *renderer_; }
    engine::FakeWallClock& wallClock() { return *wallClock_; }
    engine::IoSystem& io() { return *io_; }
    // The stand-ins of a booted game; null unless boot was set.
    engine::PlatformServices* platform();
    // Switches network reachability (requests fail at once while offline).
    void SetOnline(bool online);
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // One frame of the given length; the wall clock moves with it.
    void Step(double seconds = kFrame);
    void StepFrames(int frames);
    // seconds x 60 frames of 1/60 s.
    void StepSeconds(double seconds);
    // Steps until pred holds; fails the test (and returns false) after maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600,
                  const std::string& what = "condition");

    // Screen pixels, origin bottom left.
    void TouchDown(engine::Vec2 pos, int finger = 0);
    void TouchMove(engine::Vec2 pos, int finger = 0);
    void TouchUp(engine::Vec2 pos, int finger = 0);
    // Down and up queued in one frame, as a fast click: two frames are stepped.
    void Tap(engine::Vec2 pos, int finger = 0);
    // Queues Back (down and up); the next frame sees it.
    void PressBack();

    void SetScreenSize(int width, int height);
    // Moves the wall clock (and real time) without running frames.
    void JumpWallClock(double seconds);
    void Pause();
    void Resume();
    // Loads a scene at once (outside a frame).
    void LoadScene(int index);

    static constexpr double kFrame = 1.0 / 60.0;

private:
    Options options_;
    std::shared_ptr<engine::FakeWallClock> wallClock_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::IoSystem> io_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<app::GameWiring> wiring_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = true;
};

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
