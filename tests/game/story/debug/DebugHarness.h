#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/tools/DebugController.h"
#include "tests/game/loader/IntroHarness.h"
#include "tests/support/StartupHarness.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::debugtest {

// The game booted as the app does with its debug-tools switch on, run to the
// map of a first start, where the player declines the tutorial (which holds
// the top canvas, the debug tools' one, until then).
inline std::unique_ptr<testsupport::TestGame> BootToMapWithTools(
    const std::filesystem::path& dataDir, const std::string& contentUrl,
    const std::string& videoTestUrl = {}) {
    startup_test::ResetStatics();
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = contentUrl;
    o.dataDir = dataDir;
    o.debugTools = true;
    o.videoTestUrl = videoTestUrl;
    auto game = std::make_unique<testsupport::TestGame>(o);
    EXPECT_TRUE(startup_test::RunToMap(*game));
    EXPECT_TRUE(game->RunUntil(
        [] {
            engine::GameObject* no = engine::GameObject::Find("NoButton");
            return no != nullptr && no->activeInHierarchy();
        },
        600, "the tutorial's question"));
    introtest::TapOn(*game, engine::GameObject::Find("NoButton"));
    game->StepSeconds(0.5);
    return game;
}

// Every line logged while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
            lines_.emplace_back(level, std::string(message));
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(engine::LogLevel level, const std::string& text) const {
        for (const auto& [l, m] : lines_) {
            if (l == level && m.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool HasAny(const std::string& text) const {
        for (const auto& [l, m] : lines_) {
            if (m.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    int id_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace game::debugtest
