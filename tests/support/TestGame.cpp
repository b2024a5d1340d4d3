/*
 * Assembles an engine, its files and network, a renderer and, on request, the wired game around
 * one fake wall clock. Frames run only through Step, which the other stepping calls build on.
 * Touch and Back calls merely queue events for a later frame, while Tap also runs two frames
 * itself. Setup and teardown follow a set order, because later parts are built on references to
 * earlier ones.
 */
#include "tests/support/TestGame.h"

#include "app/GameWiring.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Reachability.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "lanternhall-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer with a unique suffix, so templ holds the real
    // folder name afterwards.
    if (mkdtemp(templ.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = templ;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {
// Leaves removal to the caller; TestGame does it in its destructor through ownsDataDir_.
std::filesystem::path MakeTempDir() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "lanternhall-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    return templ;
}
}  // namespace

TestGame::TestGame() : TestGame(Options{}) {}

TestGame::TestGame(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
    } else {
        dataDir_ = options_.dataDir;
        ownsDataDir_ = false;
        std::filesystem::create_directories(dataDir_);
    }
    wallClock_ = std::make_shared<engine::FakeWallClock>(options_.startUnixMs);
    wallClock_->SetUtcOffsetSeconds(options_.utcOffsetSeconds);
    engine::EngineConfig config;
    config.screenWidth = options_.width;
    config.screenHeight = options_.height;
    // The engine shares this clock, so moving wallClock_ also moves the time the engine reads.
    config.wallClock = wallClock_;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetWorkWait(options_.workWaitSeconds);
    io_ =
        std::make_unique<engine::IoSystem>(*engine_, dataDir_, engine::IoSystem::DefaultAssetDir());
    io_->reachability().SetReachable(!options_.offline);
    renderer_ = std::make_unique<engine::Renderer>(
        *engine_, std::make_unique<engine::NullRenderBackend>(options_.buildFrames));
    // Seeded before scenes are registered and the game is wired, so random draws made from there
    // on repeat for the same seed.
    engine::Random::InitState(options_.seed);
    if (options_.registerScenes) {
        options_.registerScenes(engine_->scenes());
    }
    if (options_.boot) {
        app::GameWiring::Options wiring;
        // Values are matched by position and several are strings, so swapping two of them would
        // still compile.
        wiring.game =
            game::GameSettings{dataDir_.string(), options_.contentUrl,   options_.serverUrl,
                               options_.offline,  options_.videoTestUrl, options_.newsletterUrl};
        wiring.headless = true;
        wiring.debugTools = options_.debugTools;
        wiring.platform = options_.platform;
        wiring_ = std::make_unique<app::GameWiring>(*engine_, io_->prefs(), std::move(wiring));
    }
}

TestGame::~TestGame() {
    // Objects go first: their OnDestroy may still use files, preferences and the
    // renderer, which outlives them so layers can unregister as they go.
    engine_->scenes().UnloadAll();
    // The wiring was given references to the engine and to the preferences in io_, so it goes
    // before both. The explicit resets matter: by reverse member order the renderer would be
    // destroyed before the engine.
    wiring_.reset();
    io_.reset();
    engine_.reset();
    renderer_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

engine::PlatformServices* TestGame::platform() {
    return wiring_ ? &wiring_->platform() : nullptr;
}

void TestGame::Step(double seconds) {
    // The clock moves first, so code running in the frame already sees the time at its end.
    wallClock_->AdvanceSeconds(seconds);
    engine_->Step(seconds);
}

void TestGame::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step(kFrame);
    }
}

void TestGame::StepSeconds(double seconds) {
    // Rounds to the nearest whole frame: 0.01 s is 0.6 frames and runs one, while 0.005 s is 0.3
    // frames and runs none.
    StepFrames(static_cast<int>(std::llround(seconds * 60.0)));
}

bool TestGame::RunUntil(const std::function<bool()>& pred, int maxFrames, const std::string& what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) {
            return true;
        }
        Step(kFrame);
    }
    // One last check after the final frame: with maxFrames 3 the predicate is called up to 4 times
    // around 3 steps. ADD_FAILURE does not end the test, so callers should look at the result
    // before relying on the condition.
    if (pred()) {
        return true;
    }
    ADD_FAILURE() << "gave up waiting for " << what << " after " << maxFrames << " frames";
    return false;
}

void TestGame::TouchDown(engine::Vec2 pos, int finger) {
    engine_->input().Enqueue({engine::InputEvent::Type::PointerDown, finger, pos});
}

void TestGame::TouchMove(engine::Vec2 pos, int finger) {
    engine_->input().Enqueue({engine::InputEvent::Type::PointerMove, finger, pos});
}

void TestGame::TouchUp(engine::Vec2 pos, int finger) {
    engine_->input().Enqueue({engine::InputEvent::Type::PointerUp, finger, pos});
}

// Moves game time on by two frames, about 33 ms, which counts in tests that measure time.
void TestGame::Tap(engine::Vec2 pos, int finger) {
    TouchDown(pos, finger);
    TouchUp(pos, finger);
    Step();
    Step();
}

// Runs no frame itself, unlike Tap; the caller has to step before the key has any effect.
void TestGame::PressBack() {
    engine::InputEvent down{engine::InputEvent::Type::KeyDown};
    down.key = engine::Key::Escape;
    engine::InputEvent up{engine::InputEvent::Type::KeyUp};
    up.key = engine::Key::Escape;
    engine_->input().Enqueue(down);
    engine_->input().Enqueue(up);
}

void TestGame::SetScreenSize(int width, int height) {
    engine_->SetScreenSize(width, height);
}

void TestGame::JumpWallClock(double seconds) {
    wallClock_->AdvanceSeconds(seconds);
    // The engine is told of the jump separately, as no Step accompanies it.
    engine_->NoteWallClockJump(seconds);
}

void TestGame::SetOnline(bool online) {
    io_->reachability().SetReachable(online);
}

void TestGame::Pause() {
    engine_->SetApplicationPaused(true);
}

void TestGame::Resume() {
    engine_->SetApplicationPaused(false);
}

void TestGame::LoadScene(int index) {
    engine_->scenes().LoadScene(index);
}

}  // namespace testsupport
