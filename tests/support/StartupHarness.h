/*
 * Starts the whole game on a content tree and drives it to its map. A test can use the generated
 * tree as it is or have CopyServer make an altered copy to pass to Boot. The waiting helpers step
 * the booted game and give real HTTP transfers time between the simulated frames. What the run
 * logged can be read back from its data folder afterwards. The run state cleared by ResetStatics
 * belongs to the process and not to one TestGame, so a new boot does not clear it by itself.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LoaderScene.h"
#include "game/loader/GameLoader.h"
#include "game/loader/IntroScene.h"
#include "game/loader/LoaderSceneUi.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/map/MapController.h"
#include "tests/support/TestGame.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace game::startup_test {

// The generated content server tree of this build.
inline std::filesystem::path GeneratedServerDir() {
    std::string url = LANTERNHALL_DEFAULT_CONTENT_URL;
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? std::filesystem::path(url.substr(scheme.size()))
                                     : std::filesystem::path(url);
}

// Binary mode keeps the bytes as they are, byte order mark included. A file that cannot be opened
// gives an empty string, not an error.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the sample tree with `mapBundles` map art bundles in its version list.
inline void CopyServer(const std::filesystem::path& to, int mapBundles) {
    // Throws if a file of the tree already exists under `to`, so each copy needs a fresh target.
    std::filesystem::copy(GeneratedServerDir(), to, std::filesystem::copy_options::recursive);
    auto versions = to / "lanternhall" / "Platforms" /
                    std::string(Config::ASSET_BUNDLE_ANDROID_VERSION_FILE_NAME);
    std::string text = ReadAll(versions);
    const std::string bom = "\xEF\xBB\xBF";
    bool hasBom = text.rfind(bom, 0) == 0;
    // The ordered JSON type keeps the keys in file order. The mark is cut off before parsing and
    // put back on writing, so the file keeps the form it had.
    auto j = nlohmann::ordered_json::parse(hasBom ? text.substr(bom.size()) : text);
    j["maxUpgrades"] = mapBundles;
    WriteAll(versions, (hasBom ? bom : std::string()) + j.dump(1));
}

// Boots the whole game the way the app does: its wiring, stand-ins and scenes.
inline std::unique_ptr<testsupport::TestGame> Boot(const std::string& contentUrl,
                                                   const std::filesystem::path& dataDir,
                                                   bool offline = false,
                                                   const std::string& newsletterUrl = {}) {
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = contentUrl;
    o.dataDir = dataDir;
    o.offline = offline;
    o.newsletterUrl = newsletterUrl;
    return std::make_unique<testsupport::TestGame>(o);
}

inline void ResetStatics() {
    GameManager::ResetRunState();
    MapController::ResetRunState();
    engine::VideoPlayer::SetBackend("null");
}

// Null while no such object exists, so callers test the result.
inline GameLoader* Loader() {
    return engine::GameObject::FindObjectOfType<GameLoader>(true);
}

// Steps until pred holds, letting real transfers move between frames.
inline bool Until(testsupport::TestGame& game, const std::function<bool()>& pred,
                  int maxFrames = 4000, const std::string& what = "condition") {
    return game.RunUntil(
        [&] {
            // RunUntil evaluates the predicate before each frame and once after the last, so this
            // real-time wait happens at most maxFrames + 1 times.
            game.io().http().WaitForActivity(1);
            return pred();
        },
        maxFrames, what);
}

// From a boot to the map's finished start-up, accepting the consent popup
// when it shows.
inline bool RunToMap(testsupport::TestGame& game, int maxFrames = 8000) {
    return Until(
        game,
        [] {
            // Looked up afresh on each check, because the loader may not exist yet or may already
            // be gone. Accepting the popup is a side effect of the check; the frames that follow
            // carry it out.
            GameLoader* loader = Loader();
            if (loader != nullptr && loader->orvoGDPRPopup &&
                loader->orvoGDPRPopup->gameObject()->activeInHierarchy()) {
                loader->orvoGDPRPopup->Accept();
            }
            return GameManager::MapController && GameManager::MapController->startedUp();
        },
        maxFrames, "the map's start-up");
}

// The events one outside service logged in the data folder's "analytics.jsonl".
inline std::vector<std::string> LoggedEvents(const std::filesystem::path& dataDir,
                                             const std::string& service) {
    std::vector<std::string> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line gives a discarded value, which is not an object and
        // is skipped. A missing file gives an empty list.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("service", "") == service) {
            out.push_back(j.value("event", ""));
        }
    }
    return out;
}

}  // namespace game::startup_test
