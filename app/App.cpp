/*
 * Runs one session from parsed options to an exit code. The log level, data folder and seed are
 * settled first, because the engine and the game are built on top of them. Rendering is picked
 * before sound and the game wiring, since a window that fails to open turns the run headless and
 * those later choices follow that. The loop steps the engine until it quits, the frame limit is
 * reached or the script finishes. Locals are destroyed in reverse order, so the wiring goes before
 * the engine it was given.
 */
#include "app/App.h"

#include "app/GameWiring.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/SdlEventPump.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Reachability.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/script/ScriptRunner.h"
#include "engine/video/VideoPlayer.h"
#include "game/minigames/wheel/editor/WheelPreview.h"
#include "game/save/DumpSave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace app {
namespace {

// The --seconds limit below counts 60 frames to a second, so the two must change together.
constexpr double kFixedStep = 1.0 / 60.0;
// A headless frame waits at most this long for work in flight (transfers), so a
// stalled server slows a run down instead of stopping it.
constexpr double kHeadlessWorkWaitSeconds = 5.0;

// Looks only at the environment, and an empty variable counts as unset. A true result does not
// mean that a window will open; RunApp has a second fallback for that.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && x[0] != '\0') || (w != nullptr && w[0] != '\0');
}

}  // namespace

int RunApp(const AppOptions& options) {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "lanternhall: cannot create the data folder %s: %s\n",
                     options.dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    // Seeded before the engine and the game exist, so random draws made while they start are
    // repeatable too.
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    }

    if (options.dumpSave) {
        return game::DumpSave(options.dataDir, std::cout, std::cerr);
    }

    // A local copy, because a missing display or a failed window can still turn it on while
    // options stays const.
    bool headless = options.headless;
    if (!headless && !HasDisplay()) {
        std::fprintf(stderr, "lanternhall: no display found, running headless\n");
        headless = true;
    }

    engine::EngineConfig config;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    // Headless frames run faster than real time: the wall clock moves with
    // them, so timers saved in wall time end when the frames say they do.
    std::shared_ptr<engine::FrameWallClock> frameWallClock;
    // From here on a non-null frameWallClock also tells the main loop to advance it; the engine
    // shares the same object through config.
    if (headless) {
        frameWallClock = std::make_shared<engine::FrameWallClock>(
            options.clockStartMs ? *options.clockStartMs : engine::SystemWallClock().NowUnixMs());
        config.wallClock = frameWallClock;
    } else {
        config.wallClock = std::make_shared<engine::SystemWallClock>();
    }
    engine::Engine engine(config);
    if (headless) {
        // Fixed frames run as fast as the machine can; game time must not run
        // ahead of the downloads it waits for.
        engine.SetWorkWait(kHeadlessWorkWaitSeconds);
    }
    engine::IoSystem io(engine, options.dataDir, engine::IoSystem::DefaultAssetDir());
    io.reachability().SetReachable(!options.offline);

    // --- rendering: backend by name, the window when there is a display ---
    std::string video = options.video;
    // With no --video, a headless run with a script gets software, one with neither script nor
    // screenshot gets null, and a run with a display gets window.
    if (video.empty()) {
        // A script may take screenshots, so it draws like a screenshot run.
        bool draws = !options.screenshot.empty() || !options.script.empty();
        video = headless ? (draws ? "software" : "null") : "window";
    }
    if (headless && video == "window") {
        video = "software";
    }
    std::string videoError;
    auto backend = engine::RenderBackend::Create(video, options.width, options.height,
                                                 "Lanternhall", &videoError);
    // The run continues headless from here. The new clock starts at the engine's current wall
    // time, so time does not jump, and from then on it moves with the frames.
    if (!backend && video == "window") {
        std::fprintf(stderr, "lanternhall: cannot open a window (%s), running headless\n",
                     videoError.c_str());
        headless = true;
        frameWallClock = std::make_shared<engine::FrameWallClock>(engine.wallClock().NowUnixMs());
        engine.SetWallClock(frameWallClock);
        video = "software";
        backend = engine::RenderBackend::Create(video, options.width, options.height, "Lanternhall",
                                                &videoError);
    }
    if (!backend) {
        std::fprintf(stderr, "lanternhall: video backend %s failed (%s), drawing nothing\n",
                     video.c_str(), videoError.c_str());
        backend = engine::RenderBackend::Create("null", options.width, options.height);
    }
    engine::Renderer renderer(engine, std::move(backend));
    // A --screenshot run is left out, because SaveScreenshot after the loop needs the last frame
    // drawn.
    if (headless && video == "software" && !options.script.empty() && options.screenshot.empty()) {
        // A script reads pixels only at its screenshots; it asks for those frames.
        renderer.SetDrawOnDemand(true);
    }
    engine::SdlEventPump pump;
    // --- end rendering ---

    // Sound: SDL_mixer in a window, silent and recording when headless.
    std::string audio = options.audio.empty() ? (headless ? "null" : "sdl") : options.audio;
    std::string audioError;
    // The name follows the final headless value, so a run whose window failed also gets null sound
    // unless --audio names a backend.
    auto audioBackend = engine::AudioSystem::CreateBackend(audio, &audioError);
    if (!audioBackend) {
        engine::Log::Warn("audio backend {} failed ({}); playing silently", audio, audioError);
        audioBackend = engine::AudioSystem::CreateBackend("null");
    }
    engine::AudioSystem::Install(std::move(audioBackend));
    engine::VideoPlayer::SetBackend(video == "null" ? "null" : "ffmpeg");

    GameWiring::Options wiring;
    wiring.game = game::GameSettings{options.dataDir, options.contentUrl,   options.serverUrl,
                                     options.offline, options.videoTestUrl, options.newsletterUrl};
    wiring.headless = headless;
    wiring.debugTools = options.debugTools;
    wiring.platform.adPlaceholderSeconds = headless ? 0.0 : 2.0;
    wiring.platform.storeOutcome = options.storeOutcome;
    wiring.platform.storeDeliveries = options.storeDeliveries;
    wiring.platform.storeReceipts = options.storeReceipts;
    wiring.platform.loginOutcome = options.loginOutcome;
    // unavailable is not an outcome of a video but the lack of one, so adOutcome keeps its default
    // and the availability flag is cleared instead.
    if (options.adOutcome == "unavailable") {
        wiring.platform.adsAvailable = false;
    } else {
        wiring.platform.adOutcome = options.adOutcome;
    }
    // The authoring preview runs instead of the game, without its services.
    std::optional<GameWiring> wired;
    if (!options.previewWheel.empty()) {
        std::string previewError;
        if (!game::WOF::Editor::WheelPreviewScene::Open(options.previewWheel, &previewError)) {
            std::fprintf(stderr, "lanternhall: --preview-wheel: %s\n", previewError.c_str());
            engine::AudioSystem::Shutdown();
            return 2;
        }
    } else {
        wired.emplace(engine, io.prefs(), std::move(wiring));
    }

    // --- play script (--script FILE) ---
    std::unique_ptr<engine::ScriptRunner> script;
    if (!options.script.empty()) {
        engine::PlayScript parsed;
        std::string scriptError;
        if (!engine::PlayScript::Load(options.script, parsed, scriptError)) {
            std::fprintf(stderr, "lanternhall: %s\n", scriptError.c_str());
            return 2;
        }
        script = std::make_unique<engine::ScriptRunner>(std::move(parsed));
        script->Attach(engine);
    }
    // --- end play script ---

    long long frameLimit = -1;
    // --frames wins when both limits are given, and -1 means no limit. --frames 0 skips the loop
    // altogether.
    if (options.frames) {
        frameLimit = *options.frames;
    } else if (options.seconds) {
        // Rounds to the nearest whole frame: 2.5 gives 150, and 0.01 gives 0.6, which becomes 1.
        frameLimit = std::llround(*options.seconds * 60.0);
    }

    long long framesRun = 0;
    engine::SystemFrameClock frameClock;
    // Read right before the loop so that the start-up time does not count into the first dt.
    double last = frameClock.NowSeconds();
    while (!engine.quitRequested() && (frameLimit < 0 || framesRun < frameLimit) &&
           !(script && script->finished())) {
        double dt = kFixedStep;
        // Headless runs keep the fixed dt and pump no SDL events; in a window dt is the real time
        // since the previous pass.
        if (!headless) {
            pump.Pump(engine, engine.screenHeight());
            double now = frameClock.NowSeconds();
            dt = now - last;
            last = now;
        }
        engine.Step(dt);
        // The clock moves after the step, so frame 1 sees the start time and frame 61 sees about
        // one second later.
        if (frameWallClock) {
            frameWallClock->Advance(dt);
        }
        ++framesRun;
    }
    // A run stopped by its limit or script has not quit yet. It is paused first and then quit; a
    // game that quit by itself skips both.
    if (!engine.quitRequested()) {
        engine.SetApplicationPaused(true);
        engine.Quit();
    }
    std::printf("frames: %lld\n", framesRun);
    std::fflush(stdout);
    // --- rendering: the last frame as PNG ---
    if (!options.screenshot.empty()) {
        std::string shotError;
        // A failed write returns 1 here, ahead of the script's own result.
        if (!renderer.SaveScreenshot(options.screenshot, &shotError)) {
            std::fprintf(stderr, "lanternhall: screenshot %s not written: %s\n",
                         options.screenshot.c_str(), shotError.c_str());
            return 1;
        }
    }
    // --- end rendering ---
    engine::AudioSystem::Shutdown();
    // --- play script: its result is the exit code ---
    if (script) {
        // An unfinished script counts as a failure, so a run cut short cannot pass as a success.
        if (!script->finished()) {
            std::fprintf(
                stderr, "lanternhall: the script did not finish within the frame limit (line %d)\n",
                script->currentLine());
            return 1;
        }
        if (script->exitCode() != 0) {
            std::fprintf(stderr, "lanternhall: %s\n", script->failure().c_str());
        }
        return script->exitCode();
    }
    // --- end play script ---
    return 0;
}

}  // namespace app
