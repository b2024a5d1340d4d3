/*
 * Boots a real game up to the map with a recording platform service installed, and reads back what
 * the achievements manager sent. The manager pushes counters and achievements to the recorder,
 * which copies ids and values into plain containers for the tests to compare. The game's own
 * desktop service writes a line file, and the helpers at the end parse it. The recorder has to be
 * installed after the services exist and before the map starts, because the manager does its
 * recount and first pushes there.
 */
#pragma once

#include "game/core/GameManager.h"
#include "game/progression/achievements/Achievement.h"
#include "game/progression/achievements/AchievementStat.h"
#include "game/progression/achievements/AchievementsManager.h"
#include "game/services/wrappers/IAchievements.h"
#include "game/services/wrappers/WrappersManager.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::achievementstest {

using namespace startup_test;

// A platform service that keeps what it is sent. Ready at once, or only when
// the test finishes its sign-in.
class RecordingWrapper final : public IAchievements {
public:
    explicit RecordingWrapper(bool ready) : ready_(ready) {}

    bool IsSupported() const override { return true; }
    void Initialize() override {}
    WrapperType GetWrapperType() const override { return WrapperType::LOCAL; }
    const AuthenticateCallback& OnSignedIn() const override { return onSignedIn_; }
    void SetOnSignedIn(AuthenticateCallback callback) override {
        onSignedIn_ = std::move(callback);
    }
    const AuthenticateCallback& OnSignedOut() const override { return onSignedOut_; }
    void SetOnSignedOut(AuthenticateCallback callback) override {
        onSignedOut_ = std::move(callback);
    }
    // The same flag answers here and in AchievementsReady, so a recorder built with false looks
    // signed out and not ready until FinishSignIn.
    bool IsAuthenticated() const override { return ready_; }
    // Only counts the request. The answer does not come from here, which lets a test look at the
    // state in between.
    void SignIn() override { ++signIns; }
    void SignOut() override {}
    const AchievementsCallback& OnAchievementsReady() const override { return onReady_; }
    void SetOnAchievementsReady(AchievementsCallback callback) override {
        onReady_ = std::move(callback);
    }
    bool AchievementsReady() const override { return ready_; }

    void UpdateStat(const AchievementStat& stat) override {
        // Copies the values at the moment of the push, so later changes of the counter do not
        // alter the record.
        stats.push_back({stat.Id(), stat.Progress()});
    }
    void UpdateStats(const std::vector<const AchievementStat*>& list) override {
        std::map<std::string, int32_t> all;
        for (const AchievementStat* s : list) {
            all[s->Id()] = s->Progress();
        }
        statLists.push_back(all);
    }
    void UpdateAchievement(const Achievement& a) override {
        achievements.push_back(a.Identifier().SteamId);
        // Runs inside whichever test causes the push, so an achievement sent too early fails that
        // test without a check of its own.
        EXPECT_TRUE(a.IsComplete()) << a.Identifier().SteamId << " pushed before its total";
    }
    void UpdateAchievements(const std::vector<const Achievement*>& list) override {
        std::map<std::string, bool> all;
        for (const Achievement* a : list) {
            all[a->Identifier().SteamId] = a->IsComplete();
        }
        achievementLists.push_back(all);
    }

    // The platform's answer to the sign-in.
    void FinishSignIn() {
        // Set before the callback, so that a manager asking IsAuthenticated from within it already
        // gets true.
        ready_ = true;
        if (onSignedIn_) {
            onSignedIn_(this);
        }
    }

    int signIns = 0;
    std::vector<std::pair<std::string, int32_t>> stats;
    std::vector<std::map<std::string, int32_t>> statLists;
    std::vector<std::string> achievements;
    std::vector<std::map<std::string, bool>> achievementLists;

private:
    bool ready_;
    AuthenticateCallback onSignedIn_;
    AuthenticateCallback onSignedOut_;
    AchievementsCallback onReady_;
};

inline AchievementsManager& Manager() {
    return *GameManager::AchievementsManager;
}

inline int32_t StatValue(const std::string& id) {
    const AchievementStat* stat = Manager().FindStat(id);
    EXPECT_NE(stat, nullptr) << id;
    // -1 keeps a missing counter apart from one that stands at 0, and the test goes on after the
    // failure.
    return stat != nullptr ? stat->Progress() : -1;
}

inline bool Done(const std::string& steamId) {
    const Achievement* a = Manager().FindAchievement(steamId);
    EXPECT_NE(a, nullptr) << steamId;
    return a != nullptr && a->IsComplete();
}

// The game as the app starts it, with a recording service beside its own,
// up to the map's finished start-up.
struct Booted {
    std::unique_ptr<testsupport::TestGame> game;
    // Not owned: the WrappersManager in the game holds the object, so the pointer dangles once the
    // game is reset. It stays null if that manager never appeared.
    RecordingWrapper* wrapper = nullptr;
};
inline Booted BootWithRecorder(const std::filesystem::path& data, bool ready,
                               const std::string& fixture = {}) {
    ResetStatics();
    std::filesystem::create_directories(data);
    // A save already in the directory wins over the fixture, so a second boot on the same path
    // continues the first run and does not start over.
    if (!fixture.empty() &&
        !std::filesystem::exists(data / std::string(PlayerManager::SaveFileName))) {
        maptest::PlaceSave(data, fixture);
    }
    Booted run;
    run.game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data);
    EXPECT_TRUE(Until(
        *run.game, [] { return GameManager::WrappersManager && GameManager::AchievementsManager; },
        4000, "the loader's services"));
    if (WrappersManager* wrappers = GameManager::WrappersManager.Get()) {
        auto recorder = std::make_unique<RecordingWrapper>(ready);
        // The plain pointer is taken before the move hands the recorder to the manager's list.
        // This happens before RunToMap, or the recorder would miss the first recount and its
        // pushes.
        run.wrapper = recorder.get();
        wrappers->Wrappers().push_back(std::move(recorder));
    }
    EXPECT_TRUE(RunToMap(*run.game));
    run.game->StepFrames(3);
    return run;
}

// One line the desktop service wrote to "achievements.jsonl".
struct Posted {
    std::string event;
    nlohmann::json params;
};
inline std::vector<Posted> PostedLines(const std::filesystem::path& data) {
    std::vector<Posted> out;
    std::ifstream in(data / "achievements.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off a broken line gives a discarded value, which is not an
        // object; it fails the test and is skipped. A missing file gives an empty result.
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << line;
        if (j.is_object()) {
            EXPECT_EQ(j.value("service", ""), "achievements");
            out.push_back({j.value("event", ""), j.value("params", nlohmann::json::object())});
        }
    }
    return out;
}
// The last progress posted for a counter; -1 when none was.
inline int64_t LastPostedStat(const std::vector<Posted>& lines, const std::string& id) {
    int64_t value = -1;
    for (const Posted& p : lines) {
        if (p.event == "stat" && p.params.value("id", "") == id) {
            // Later lines overwrite earlier ones, so progress posted as 5, 6 and 7 gives 7.
            value = p.params.value("progress", int64_t{-1});
        }
    }
    return value;
}
// Whether the achievement was posted complete.
inline bool PostedComplete(const std::vector<Posted>& lines, const std::string& id) {
    for (const Posted& p : lines) {
        if (p.event == "achievement" && p.params.value("id", "") == id &&
            p.params.value("complete", false)) {
            return true;
        }
    }
    return false;
}

}  // namespace game::achievementstest
