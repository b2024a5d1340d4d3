/*
 * Runs the game in a test on a data folder that outlives it, so that what one run writes to disk
 * is there for the next. Create builds the game, the platform layer and one object carrying the
 * managers; Destroy takes them down in the opposite order. Tests advance it by stepping frames
 * through Pump, and wait for the game server client with Idle. The static run state in GameManager
 * is shared between runs, so it is reset on both sides of each.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/services/RestorePlayerStateWindow.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/support/TestGame.h"
#include "tools/devserver/GameServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::onlinetest {

// One run of the game on a kept data folder, with the platform stand-ins and
// the online services on the loader's object. Restart() is a new run of the app.
class OnlineRun {
public:
    explicit OnlineRun(const std::filesystem::path& dataDir) : dataDir_(dataDir) { Create(); }
    ~OnlineRun() { Destroy(); }

    // Memory is rebuilt from nothing, so only what reached the data folder survives. The public
    // pointers below are assigned anew, and copies taken before the call must be fetched again.
    void Restart() {
        Destroy();
        Create();
    }

    // Steps frames until `pred` holds, waiting on the network in between; false
    // after `seconds` of real time.
    bool Pump(const std::function<bool()>& pred, double seconds = 5.0) {
        // The condition is tested before the clock, so one that already holds returns true without
        // a frame being stepped, even with zero seconds.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            game->Step();
            game->io().http().WaitForActivity(5);
        }
        return true;
    }
    // Returns at once if no request is pending, so call it after starting the request it should
    // wait for.
    bool Idle() {
        return Pump([this] { return client->PendingRequests() == 0; });
    }

    std::filesystem::path savePath() const {
        return dataDir_ / std::string(PlayerManager::SaveFileName);
    }
    // Each line is parsed on its own; a missing file gives an empty list, while a malformed or
    // blank line makes parse throw.
    std::vector<nlohmann::json> EventLog() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir_ / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }

    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::PlatformServices> platform;
    engine::GameObject* go = nullptr;
    PlayerManager* player = nullptr;
    SimpleGameServerManager* client = nullptr;
    OrvoManager* orvo = nullptr;
    AnalyticsManager* analytics = nullptr;

private:
    static void ResetStatics() { GameManager::ResetRunState(); }
    void Create() {
        ResetStatics();
        testsupport::TestGame::Options o;
        o.dataDir = dataDir_;
        game = std::make_unique<testsupport::TestGame>(o);
        // A player who accepted the consent popup on an earlier start.
        game->io().prefs().SetInt(OrvoManager::ConsentKey, 0);
        engine::PlatformServices::Options po;
        po.dataDir = dataDir_;
        // Takes the game's engine and preferences, so the game is built first and released last.
        platform =
            std::make_unique<engine::PlatformServices>(game->engine(), game->io().prefs(), po);
        go = engine::GameObject::Create("GameManager");
        go->AddComponent<EventManager>();
        auto* tutorial = go->AddComponent<NewTutorialManager>();
        player = go->AddComponent<PlayerManager>();
        client = go->AddComponent<SimpleGameServerManager>();
        analytics = go->AddComponent<AnalyticsManager>();
        orvo = go->AddComponent<OrvoManager>();
        tutorial->Init();
        player->Init(dataDir_);
        player->SetIsTutorialCompleted(true);
    }
    void Destroy() {
        if (game) {
            engine::Destroy(go);
            game->Step();
        }
        platform.reset();
        game.reset();
        ResetStatics();
    }

    std::filesystem::path dataDir_;
};

// A failed read is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller still gets the result's data.
inline SaveData ReadSave(const std::filesystem::path& path) {
    SaveFile::ReadResult r = SaveFile::Read(path);
    EXPECT_TRUE(r.Ok()) << r.message;
    return r.data;
}

}  // namespace game::onlinetest
