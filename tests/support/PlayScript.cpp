/*
 * Plays a written script through the whole app and checks the screenshots it leaves. PlayScript
 * rewrites the screenshot names to paths in the test's folder, plays the script at further window
 * sizes for layout alone, and last does the run whose data and pictures the test reads. Every run
 * goes through the app's option parser, as a command line would. Static game state is cleared
 * around the extra runs so that none of them affects the next. The screenshot helpers decode the
 * written PNG and check its size.
 */
#include "tests/support/PlayScript.h"

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/Renderer.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

// The sizes every script is played at besides the first, 1280x720.
constexpr const char* kSweepSizes[] = {"1920x1080", "2560x1440"};

// What a run leaves in the game's static state goes before the next run.
void ResetRunState() {
    game::GameManager::ResetRunState();
    game::MapController::ResetRunState();
    engine::VideoPlayer::SetBackend("null");
}

// The script as the sweep plays it: no pixels are drawn, so each screenshot
// is its layout check alone (none after a layout-off, as the screenshot would).
std::string SweepScript(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    // Once set it stays set to the end of the script; no later line turns it off.
    bool layoutOff = false;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // Leading blanks are cut only for the comparison, so indented commands are recognised
        // while other lines are copied unchanged. A blank line gives an empty body and matches
        // nothing.
        const std::string body = start == std::string::npos ? std::string() : line.substr(start);
        if (body.rfind("layout-off", 0) == 0) {
            layoutOff = true;
        }
        if (body.rfind("screenshot ", 0) == 0) {
            // "screenshot a.png" becomes "expect-layout", or "# screenshot a.png" after a
            // layout-off, so the script keeps its number of lines.
            line = layoutOff ? "# " + body : "expect-layout";
        }
        out << line << "\n";
    }
    return out.str();
}

// The sweep is on by default: only the exact value "0" turns it off, and an empty value leaves it
// on.
bool SweepWanted() {
    const char* sweep = std::getenv("LANTERNHALL_SCRIPT_SWEEP");
    return sweep == nullptr || std::string(sweep) != "0";
}

// Puts the caller's arguments after the fixed ones and starts the app. Options that do not lead to
// a run are recorded as a test failure and give -1, while other results are the app's own exit
// code.
int Run(std::vector<std::string> args, const std::vector<std::string>& extraArgs) {
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    app::AppOptions appOptions;
    const app::ParseResult parsed = app::ParseOptions(args, appOptions);
    if (parsed.status != app::ParseResult::Status::Run) {
        ADD_FAILURE() << parsed.message;
        return -1;
    }
    return app::RunApp(appOptions);
}

}  // namespace

std::filesystem::path ScriptDataDir(const std::filesystem::path& dir) {
    return dir / "game";
}

// Expects the test to have laid its starting data in ScriptDataDir(dir) beforehand. A missing
// script or screenshot name is recorded as a failure and returns early, before anything is run.
ScriptRun PlayScript(const std::filesystem::path& dir, const std::string& name,
                     const std::vector<std::string>& shots,
                     const std::vector<std::string>& extraArgs) {
    ScriptRun run;
    run.dataDir = ScriptDataDir(dir);
    const std::filesystem::path source =
        std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" / name;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no script " << source;
        return run;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    // Each name must occur in the script as "screenshot name"; its first occurrence gets the full
    // path, so the picture lands in the test's folder. Screenshots the caller does not list keep
    // the name they have.
    for (const std::string& shot : shots) {
        const std::string line = "screenshot " + shot;
        const size_t at = script.find(line);
        if (at == std::string::npos) {
            ADD_FAILURE() << name << " takes no screenshot " << shot;
            return run;
        }
        run.shots.push_back(dir / shot);
        script.replace(at, line.size(), "screenshot " + run.shots.back().string());
    }
    const std::filesystem::path scriptFile = dir / name;
    {
        // The inner block closes the stream, so the script is fully on disk before the app opens
        // it.
        std::ofstream out(scriptFile, std::ios::binary);
        out << script;
    }

    // First the other sizes, each from a copy of the folder as the test laid
    // it, with the null video backend; the run the test reads comes last.
    if (SweepWanted()) {
        const std::filesystem::path sweepScript = dir / ("sweep_" + name);
        {
            std::ofstream out(sweepScript, std::ios::binary);
            // Made from the original text, not from the version with full paths, since the sweep
            // writes no pictures.
            out << SweepScript(text.str());
        }
        for (const char* size : kSweepSizes) {
            const std::filesystem::path sweepDir = dir / (std::string("sweep_") + size);
            std::error_code ec;
            std::filesystem::create_directories(sweepDir, ec);
            // A test that laid no data has no folder to copy, and its sweep runs start without one
            // too.
            if (std::filesystem::exists(run.dataDir)) {
                std::filesystem::copy(run.dataDir, ScriptDataDir(sweepDir),
                                      std::filesystem::copy_options::recursive, ec);
            }
            // Needed before every size, as the runs share one process and its statics.
            ResetRunState();
            const int code = Run({"--headless", "--size", size, "--video", "null", "--data-dir",
                                  ScriptDataDir(sweepDir).string(), "--script",
                                  sweepScript.string(), "--log-level", "warn"},
                                 extraArgs);
            // A failure at one size is recorded without stopping, so the other sizes and the main
            // run still take place.
            EXPECT_EQ(code, 0) << name << " at " << size << " (layout check on, no pixels)";
        }
        // The last sweep run leaves state as well, and the main run must not start from it.
        ResetRunState();
    }
    run.exitCode = Run({"--headless", "--size", "1280x720", "--data-dir", run.dataDir.string(),
                        "--script", scriptFile.string(), "--log-level", "warn"},
                       extraArgs);
    return run;
}

// The ASSERT checks leave only this function, so a caller carries on after a failure and has to
// check the file again if it needs the picture.
void ExpectScreenshot(const std::filesystem::path& png, int width, int height) {
    const engine::ReadResult bytes = engine::FileUtil::ReadBytes(png);
    ASSERT_TRUE(bytes.ok) << png;
    const auto image = engine::Png::Decode(bytes.bytes);
    ASSERT_TRUE(image.has_value()) << png;
    EXPECT_EQ(image->width, width) << png;
    EXPECT_EQ(image->height, height) << png;
    // Keeps a copy for viewing when the variable names a folder. Pictures of the same name
    // overwrite each other, and a failed copy does not fail the test.
    if (const char* keep = std::getenv("LANTERNHALL_SHOT_DIR")) {
        std::error_code ignored;
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

std::optional<engine::RgbaImage> SaveScreenshot(engine::Renderer& renderer,
                                                const std::filesystem::path& dir,
                                                const std::string& name, int width, int height) {
    // Name "map" at 1280 by 720 gives "map_1280x720.png". Width and height only name the file and
    // set what is expected of it; they do not resize the renderer.
    const std::filesystem::path png =
        dir / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    std::string error;
    if (!renderer.SaveScreenshot(png.string(), &error)) {
        ADD_FAILURE() << png << ": " << error;
        return std::nullopt;
    }
    ExpectScreenshot(png, width, height);
    const engine::ReadResult bytes = engine::FileUtil::ReadBytes(png);
    // The picture returned is decoded from the saved file, so callers compare what was really
    // written. It is empty if reading or decoding fails, but a wrong size is only recorded as a
    // failure and the picture still comes back.
    return bytes.ok ? engine::Png::Decode(bytes.bytes) : std::nullopt;
}

}  // namespace testsupport
