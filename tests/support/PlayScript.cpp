#include "tests/support/PlayScript.h"

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::filesystem::path ScriptDataDir(const std::filesystem::path& dir) {
    return dir / "game";
}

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
        std::ofstream out(scriptFile, std::ios::binary);
        out << script;
    }

    std::vector<std::string> args = {"--headless",
                                     "--size",
                                     "1280x720",
                                     "--data-dir",
                                     run.dataDir.string(),
                                     "--script",
                                     scriptFile.string(),
                                     "--log-level",
                                     "warn"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    app::AppOptions appOptions;
    const app::ParseResult parsed = app::ParseOptions(args, appOptions);
    if (parsed.status != app::ParseResult::Status::Run) {
        ADD_FAILURE() << parsed.message;
        return run;
    }
    run.exitCode = app::RunApp(appOptions);
    return run;
}

void ExpectScreenshot(const std::filesystem::path& png, int width, int height) {
    const engine::ReadResult bytes = engine::FileUtil::ReadBytes(png);
    ASSERT_TRUE(bytes.ok) << png;
    const auto image = engine::Png::Decode(bytes.bytes);
    ASSERT_TRUE(image.has_value()) << png;
    EXPECT_EQ(image->width, width) << png;
    EXPECT_EQ(image->height, height) << png;
    if (const char* keep = std::getenv("LANTERNHALL_SHOT_DIR")) {
        std::error_code ignored;
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

}  // namespace testsupport
