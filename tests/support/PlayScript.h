#pragma once

#include "engine/io/Png.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Renderer;
}  // namespace engine

namespace testsupport {

struct ScriptRun {
    // The game's --data-dir: the run folder's "game", where a test places a save.
    std::filesystem::path dataDir;
    // The screenshots named in the call, in their order.
    std::vector<std::filesystem::path> shots;
    // The app's exit code; -1 when the script could not be set up.
    int exitCode = -1;
};

// The game's --data-dir for a run in `dir`, to place a save before the run.
std::filesystem::path ScriptDataDir(const std::filesystem::path& dir);

// Plays tests/data/scripts/NAME on the game as its binary runs it, headless
// at 1280x720 and warn log level. Each "screenshot SHOT" line named in `shots`
// is written into `dir` instead; `extraArgs` follow the usual flags. A missing
// script or screenshot line fails the test.
ScriptRun PlayScript(const std::filesystem::path& dir, const std::string& name,
                     const std::vector<std::string>& shots = {},
                     const std::vector<std::string>& extraArgs = {});

// Checks the file is a PNG of that size, and copies it into
// $LANTERNHALL_SHOT_DIR when that is set.
void ExpectScreenshot(const std::filesystem::path& png, int width = 1280, int height = 720);

// Writes the frame `renderer` last drew as DIR/NAME_WxH.png, checks it as
// ExpectScreenshot does and returns its pixels; empty after a failure.
std::optional<engine::RgbaImage> SaveScreenshot(engine::Renderer& renderer,
                                                const std::filesystem::path& dir,
                                                const std::string& name, int width, int height);

}  // namespace testsupport
