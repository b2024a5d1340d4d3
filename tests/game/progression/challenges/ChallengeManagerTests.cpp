/*
 * Serves challenge lists from a local test server and checks which challenge holds the main and
 * the event slot as the game clock moves. A test writes the file, boots a game at a chosen time,
 * passes time or plays, then reads slots, timers, scores and the save. The fixture keeps one data
 * directory for the whole test, so a second boot acts as a restart on the same save. Slots are
 * filled from the file and the clock, while scores and claimed rewards come from the records in
 * the save.
 */
#include "tests/game/map/MapHarness.h"
#include "tests/game/progression/challenges/ChallengeWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

using namespace challengetest;
using Failure = testsupport::TestHttpServer::Failure;

class ChallengeManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The game has to be gone before the statics are cleared, since its shutdown may still use
        // them.
        game.reset();
        startup_test::ResetStatics();
    }
    void Boot(const std::string& text, int64_t now = T0) {
        // The server is made once and later boots only swap its file, so the URL stays the same
        // over a restart. The old game is released before the new one is built on the same data
        // directory.
        if (!server) {
            server = std::make_unique<ChallengeServer>(dir.path(), text);
        } else {
            server->SetFile(text);
        }
        game.reset();
        game = BootChallenges(dir.path() / "data", server->Url(), now);
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }

    // Declared first and so destroyed last, after the game and the server that work in it.
    testsupport::TempDir dir;
    std::unique_ptr<ChallengeServer> server;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(ChallengeManagerTest, TheSlotsFollowTheFileOrderAndTheClock) {
    maptest::LogCapture log("challenges:");
    Boot(File(Json::array({
        ChallengeJson("main_a", T0 - 100, T0 + 120),
        ChallengeJson("main_b", T0 - 50, 4102444800),
        ChallengeJson("never", T0 - 10, T0 - 10, "summer_game_event"),
        ChallengeJson("reversed", T0 + 5, T0 - 5, "summer_game_event"),
        ChallengeJson("event_late", T0 + 60, T0 + 400, "summer_game_event"),
    })));
    ASSERT_TRUE(Challenges().Inited());
    // event_late starts at T0 + 60. If booting used up that minute the event slot would already be
    // filled, so the test stops here with a clear message.
    ASSERT_LT(Common::UTCNowTimestamp(), T0 + 60) << "the boot took too long for this fixture";
    EXPECT_EQ(MainId(), "main_a") << "the first running main in file order";
    EXPECT_EQ(EventId(), "");
    EXPECT_GE(Timers().Exist("InfinityChallenge"), 0);
    EXPECT_NEAR(Timers().GetSeconds("main_a"), T0 + 120 - Common::UTCNowTimestamp(), 2);
    // main_b is running by the clock too, but the slot is taken, so it gets no countdown until
    // main_a has ended.
    EXPECT_EQ(Timers().Exist("main_b"), -1);

    std::vector<std::string> events;
    auto started = Challenges().OnChallengeStart.Subscribe(
        [&](const game::Challenge& c) { events.push_back("start " + c.Id); });
    auto ended = Challenges().OnChallengeEnd.Subscribe(
        [&](const game::Challenge& c) { events.push_back("end " + c.Id); });

    // Two seconds past the start of event_late; main_a still has almost a minute left and has to
    // keep its slot.
    PassUntil(*game, T0 + 62);
    EXPECT_EQ(EventId(), "event_late");
    EXPECT_EQ(MainId(), "main_a");
    // A scene switch clears the scene's timers, never the challenges'.
    Timers().AddTimeEvent("scene_timer", 100);
    Timers().Clear();
    EXPECT_EQ(Timers().Exist("scene_timer"), -1);
    for (const char* id : {"InfinityChallenge", "main_a", "event_late"}) {
        EXPECT_GE(Timers().Exist(id), 0) << id;
    }

    PassUntil(*game, T0 + 124);
    EXPECT_EQ(MainId(), "main_b") << "the second main takes the slot at the tick after";
    // Its countdown is past a timer's range: it is held at the range's end.
    EXPECT_GT(Timers().GetSeconds("main_b"), std::numeric_limits<int32_t>::max() - 60);
    // The end is reported before the successor starts. The start of main_a is absent because the
    // handlers were added after the boot.
    EXPECT_EQ(events, (std::vector<std::string>{"start event_late", "end main_a", "start main_b"}));
    for (const char* id : {"main_a", "main_b", "event_late"}) {
        bool logged = false;
        for (const std::string& line : log.lines) {
            logged = logged || line.find(id) != std::string::npos;
        }
        EXPECT_TRUE(logged) << id;
    }
    // A window of no length and one that ends before it starts are never run, so neither id may
    // appear in the log.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("never"), std::string::npos) << line;
        EXPECT_EQ(line.find("reversed"), std::string::npos) << line;
    }
}

TEST_F(ChallengeManagerTest, PlaysAddUpToStarsAndTheModeCycleRestartsWithTheGame) {
    Json locations = Json::array({
        HoLocation("lucys_trunk", Json::array({1, 2})),
        // No thresholds in the file: five of -1.
        Json{{"Type", 0}, {"HoChallengeLocation", {{"Id", "greenhouse"}}}},
        HoLocation("henrys_house", Json::array({3})),
    });
    Boot(File(Json::array({ChallengeJson("stars", T0 - 10, T0 + 9000, "", locations)})));
    const game::Challenge& challenge = *Challenges().GetMainChallenge();
    const ChallengeLocation& trunk = challenge.Locations[0];
    const ChallengeLocation& greenhouse = challenge.Locations[1];

    // Scores go into a record that EnableChallenge creates. Before that call the score is dropped
    // and the result is 0.
    EXPECT_EQ(Challenges().AddScore("stars", "lucys_trunk", 300), 0) << "no record yet";
    EXPECT_EQ(Challenges().GetLastRewardIndex("stars"), -1);
    Challenges().EnableChallenge(trunk, Type::MAIN);
    EXPECT_EQ(Challenges().AddScore("stars", "lucys_trunk", 300), 300);
    // AddScore returns the running sum of the location: 300 + 500 = 800, worth two stars. The 100
    // added further down makes 900 and passes the third threshold.
    EXPECT_EQ(Challenges().AddScore("stars", "lucys_trunk", 500), 800);
    EXPECT_EQ(Challenges().GetStars("stars", trunk), 2);
    EXPECT_EQ(Challenges().AddScore("stars", "greenhouse", 50), 0) << "no row for it yet";
    EXPECT_EQ(Challenges().GetStars("stars", greenhouse), 0) << "never played";
    Challenges().EnableChallenge(greenhouse, Type::MAIN);
    // A sum of 0 is above five thresholds of -1, so a mere row is worth all five stars. Without a
    // row the same location counted 0 just before.
    EXPECT_EQ(Challenges().GetStars("stars", greenhouse), 5) << "-1 thresholds at a sum of 0";
    EXPECT_EQ(Challenges().AddScore("stars", "lucys_trunk", 100), 900);
    EXPECT_EQ(Challenges().GetStars("stars", trunk), 3);
    // Three stars for the trunk, five for the greenhouse and none for henrys_house, which was
    // never played.
    EXPECT_EQ(Challenges().GetTotalStars(challenge), 8);
    // The version follows the location enabled last. Five stars give 4 here; enabling the trunk
    // again, with three stars, gives 3.
    EXPECT_EQ(Challenges().GetSceneVersion(), std::optional<int32_t>(4)) << "greenhouse: 5 stars";
    Challenges().EnableChallenge(trunk, Type::MAIN);
    EXPECT_EQ(Challenges().GetSceneVersion(), std::optional<int32_t>(3));
    EXPECT_TRUE(Challenges().IsRewardAvailable("stars"));
    Challenges().SetLastRewardIndex("stars", 2);
    EXPECT_FALSE(Challenges().IsRewardAvailable("stars")) << "every tier claimed";
    // Set back to the first tier so that the restart below has to find 0 in the save, which
    // differs from the -1 of a record with nothing claimed.
    Challenges().SetLastRewardIndex("stars", 0);

    using T = HoType::Type;
    std::vector<T> modes;
    for (int i = 0; i < 3; ++i) {
        // Asking for the mode also moves the cycle on, so the call is not a plain read: a list of
        // two gives its first mode again at the third call.
        modes.push_back(Challenges().GetGameType(Type::MAIN, "lucys_trunk"));
    }
    EXPECT_EQ(modes, (std::vector<T>{T::IMAGES, T::SHAPES, T::IMAGES}));
    EXPECT_EQ(Challenges().GetGameType(Type::MAIN, "henrys_house"), T::ANAGRAM) << "its own cycle";
    EXPECT_EQ(Challenges().GetGameType(Type::MAIN, "summer_fair"), T::WORDS) << "not in it";
    EXPECT_EQ(Challenges().GetGameType(Type::EVENT, "lucys_trunk"), T::WORDS) << "empty slot";
    EXPECT_EQ(Challenges().GetGameType(Type::NONE, "lucys_trunk"), T::WORDS);
    GameManager::PlayerManager->SaveData();

    // A restart: the running challenge keeps its record, the cycle starts again.
    Boot(File(Json::array({ChallengeJson("stars", T0 - 10, T0 + 9000, "", locations)})), T0 + 60);
    EXPECT_EQ(Challenges().GetScore("stars", "lucys_trunk"), 900);
    EXPECT_EQ(Challenges().GetLastRewardIndex("stars"), 0);
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr) << "the selected play is not saved";
    // Three calls were made before the restart, so a cycle that had been saved would go on with
    // SHAPES here.
    EXPECT_EQ(Challenges().GetGameType(Type::MAIN, "lucys_trunk"), T::IMAGES);
}

TEST_F(ChallengeManagerTest, AnEndingChallengeTakesItsRecordAndOnlyItsOwnPlayWithIt) {
    Boot(File(Json::array({
        ChallengeJson("main_c", T0 - 10, T0 + 40),
        ChallengeJson("event_c", T0 - 10, T0 + 20, "summer_game_event",
                      Json::array({HoLocation("summer_fair")})),
    })));
    Challenges().EnableChallenge(FirstLocation(Type::EVENT), Type::EVENT);
    // Enabled last, so the main play is the selected one, while the event keeps the record it got
    // from the line above.
    Challenges().EnableChallenge(FirstLocation(Type::MAIN), Type::MAIN);
    Challenges().AddScore("main_c", "lucys_trunk", 700);
    GameManager::PlayerManager->SaveData();
    // Proves that the record was on disk, so that finding none after the event's end at T0 + 20
    // means it was removed.
    ASSERT_NE(Record(SavedChallenges(Data()), "event_c"), nullptr);

    PassUntil(*game, T0 + 25);
    EXPECT_EQ(EventId(), "");
    // The main play in progress goes on as one.
    ASSERT_NE(Challenges().GetPlayChallengeData(), nullptr);
    EXPECT_EQ(Challenges().GetPlayChallengeData()->Type, Type::MAIN);
    EXPECT_EQ(Record(SavedChallenges(Data()), "event_c"), nullptr) << "removed and saved";

    PassUntil(*game, T0 + 45);
    EXPECT_EQ(MainId(), "");
    // The selected play belonged to the challenge that ended at T0 + 40, so this time it is
    // cleared together with the slot.
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
    EXPECT_EQ(Timers().Exist("main_c"), -1);
    EXPECT_FALSE(Challenges().IsRewardAvailable("main_c"));
    // Unclaimed tiers go with the record, saved at once.
    EXPECT_TRUE(SavedChallenges(Data()).Data.empty());
}

TEST_F(ChallengeManagerTest, ARecordLeftFromAChallengeThatEndedWhileTheGameWasClosedGoes) {
    Boot(File(Json::array({
        ChallengeJson("old_main", T0 - 10, T0 + 50),
        ChallengeJson("old_event", T0 - 10, T0 + 50, "summer_game_event"),
    })));
    Challenges().EnableChallenge(FirstLocation(Type::MAIN), Type::MAIN);
    Challenges().EnableChallenge(FirstLocation(Type::EVENT), Type::EVENT);
    GameManager::PlayerManager->SaveData();
    ASSERT_EQ(SavedChallenges(Data()).Data.size(), 2u);

    // Days later: a new main challenge runs, no event challenge does.
    Boot(File(Json::array({ChallengeJson("new_main", T0 + 500, T0 + 90000)})), T0 + 1000);
    EXPECT_EQ(MainId(), "new_main");
    ASSERT_EQ(Challenges().SaveData().Data.size(), 1u);
    EXPECT_EQ(Challenges().SaveData().Data[0].ChallengeId, "old_event")
        << "only a record of the kind that started again goes";
}

TEST_F(ChallengeManagerTest, WithoutAReadableListNoChallengeRunsThisRun) {
    const Json running = Json::array({ChallengeJson("main_x", T0 - 10, T0 + 9000)});
    struct Case {
        const char* name;
        std::string text;
        Failure failure;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"missing", "", Failure::None, false},
        {"server error", File(running), Failure::Status500, false},
        {"cut short", File(running), Failure::Truncate, false},
        {"not JSON", WithBom("{\"Data\": [{\"Id\""), Failure::None, false},
        {"not a list", WithBom("{\"Data\": 3}"), Failure::None, false},
        // The reader drops the mark only when it is there.
        {"no mark", Json({{"Data", running}}).dump(), Failure::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!server) {
            server = std::make_unique<ChallengeServer>(dir.path(), c.text);
        }
        server->SetFile(c.text);
        // The server is shared by the cases, so the failure set by the one before has to be
        // cleared, or it would spoil the next answer.
        server->http().ClearFailures();
        server->http().SetFailure(ChallengeServer::PATH, c.failure);
        game.reset();
        game = BootChallenges(Data(), server->Url());
        // A failed list must still let the start-up finish; the map controller exists only if the
        // loader got past the challenges.
        ASSERT_TRUE(GameManager::MapController) << "the loader did not wait forever";
        EXPECT_TRUE(Challenges().Inited());
        EXPECT_EQ(MainId(), c.runs ? "main_x" : "");
        EXPECT_EQ(Timers().Exist("InfinityChallenge") >= 0, c.runs);
        // No retry in this run.
        Pass(*game, 3);
        EXPECT_EQ(MainId(), c.runs ? "main_x" : "");
    }
}

TEST_F(ChallengeManagerTest, AFreshStartWithTheSampleServerSlotsItsMainAndEventChallenge) {
    maptest::LogCapture log("challenges:");
    // Skips the fixture's Boot, which would serve a hand-written file; this run reads the sample
    // content that the build points to.
    game = BootChallenges(Data(), LANTERNHALL_DEFAULT_CONTENT_URL, T0, "");
    // The server publishes the long-running challenges as monthly rounds.
    EXPECT_EQ(MainId(), "lucy_autumn_challenge_2026_01");
    EXPECT_EQ(EventId(), "summer_fair_challenge_2026_01");
    bool main = false;
    bool event = false;
    for (const std::string& line : log.lines) {
        // The flags collect over the lines, so the messages may come in any order and among
        // others.
        main =
            main ||
            line.find("main challenge \"lucy_autumn_challenge_2026_01\" runs until 1769904000") !=
                std::string::npos;
        event = event || line.find("event challenge \"summer_fair_challenge_2026_01\" runs") !=
                             std::string::npos;
        EXPECT_EQ(line.find("spring_clean_challenge"), std::string::npos) << "ended";
        EXPECT_EQ(line.find("winter_lights_challenge"), std::string::npos) << "not yet";
    }
    EXPECT_TRUE(main);
    EXPECT_TRUE(event);
}

}  // namespace
}  // namespace game
