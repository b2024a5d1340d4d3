/*
 * Checks how a location's board is drawn, how the player's score moves within it and how it
 * outlasts a restart. Three tests fill the manager's opponents and shares by hand, so that each
 * expected score can be worked out as a share of the base score given to Generate. A board is
 * drawn once per location and then changed through UpdatePerson, so a test that needs a fresh
 * board takes another location. The last test leaves both steps to a real play.
 */
#include "engine/core/Random.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

// The local boards through the real start-up, with a fixed seed: the drawn
// board, updates and their order, the file and a damaged one.
namespace game {
namespace {

using namespace hoplay;

LeaderboardManager* BoardsOf() {
    return GameManager::LeaderboardManager.Get();
}

class LeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootWith(data.path(), "launch_progress.json");
        ASSERT_NE(BoardsOf(), nullptr);
        engine::Random::InitState(7);
        // Together with the map id this is the key under which the tests look up a location's
        // content.
        GameManager::SectorId = "sector_46";
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Ten opponents with the shares 0.95 ... 0.5, one of them named "You".
    void TenOpponents(bool withYou) {
        // Both lists are replaced together to keep one share for each opponent: the first has
        // 0.95, the fifth 0.75 and the tenth 0.5.
        BoardsOf()->personData.clear();
        BoardsOf()->scorePercent.clear();
        for (int i = 0; i < 10; ++i) {
            // Appended, not "P" + ..., which trips gcc 12's false overlap warning.
            std::string name(1, 'P');
            name += std::to_string(i);
            // Gives one opponent the player's own name, to show that the board still holds that
            // name just once.
            if (withYou && i == 3) {
                name = "You";
            }
            BoardsOf()->personData.push_back({name, ""});
            BoardsOf()->scorePercent.push_back(0.95f - 0.05f * static_cast<float>(i));
        }
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(LeaderboardTest, TheDrawnBoardGivesSharesBySlotThePlayerTheLastAndTheLeaderTheExtra) {
    for (bool withYou : {false, true}) {
        SCOPED_TRACE(withYou);
        TenOpponents(withYou);
        // A second location for the second round, since the board drawn in the first would be
        // kept.
        const std::string id = withYou ? "greenhouse" : "lucys_trunk";
        BoardsOf()->Generate(id, 10000, "You");
        const auto* persons = BoardsOf()->GetPersons(id);
        ASSERT_NE(persons, nullptr);
        ASSERT_EQ(persons->size(), 10u);
        const Location* location = GameManager::ContentManager->GetLocation(
            GameManager::MapId, GameManager::SectorId, id);
        ASSERT_NE(location, nullptr);
        const int32_t extra = location->hoLocation.extraLeaderboardScore;
        // The greenhouse pushes its leader further ahead.
        EXPECT_EQ(extra, withYou ? 250 : 0);
        std::set<std::string> names;
        int you = 0;
        for (size_t i = 0; i < persons->size(); ++i) {
            const PersonInfoData& p = (*persons)[i];
            EXPECT_EQ(p.Place, static_cast<int32_t>(i) + 1);
            names.insert(p.Name);
            you += p.Name == "You" ? 1 : 0;
            // Repeats the float arithmetic of TenOpponents and widens it only afterwards, so the
            // rounding starts from the same value. With a base of 10000 the second place has 9000,
            // and the greenhouse's leader 9500 + 250 = 9750.
            const int32_t share = LeaderboardManager::RoundScore(
                static_cast<double>(0.95f - 0.05f * static_cast<float>(i)) * 10000.0);
            EXPECT_EQ(p.Score, share + (i == 0 ? extra : 0)) << i;
        }
        EXPECT_EQ(you, 1);
        // The last slot is the player's, with the lowest share: 0.5 of 10000 is 5000.
        EXPECT_EQ(persons->back().Name, "You");
        EXPECT_EQ(persons->back().Score, 5000);
        EXPECT_EQ(names.size(), 10u);
        // A second draw for the same location changes nothing.
        const std::vector<PersonInfoData> before = *persons;
        BoardsOf()->Generate(id, 99999, "You");
        EXPECT_EQ(*BoardsOf()->GetPersons(id), before);
    }
    // A location without a board gives a null list, and a person asked for there gives no value.
    EXPECT_TRUE(BoardsOf()->GetPersons("summer_fair") == nullptr);
    EXPECT_FALSE(BoardsOf()->GetPerson("summer_fair", "You").has_value());
}

TEST_F(LeaderboardTest, UpdatesReplaceThePlayersScoreAndKeepTheOrderOfEqualScores) {
    TenOpponents(false);
    BoardsOf()->Generate("lucys_trunk", 10000, "You");
    BoardsOf()->UpdatePerson("lucys_trunk", "You", 8200);
    const auto* persons = BoardsOf()->GetPersons("lucys_trunk");
    // The opponents hold 9500, 9000, 8500, 8000 and so on down to 5500. Three of them are above
    // 8200, so the player is fourth.
    EXPECT_EQ(BoardsOf()->GetPerson("lucys_trunk", "You")->Place, 4);
    // Lower than before moves the player down again.
    BoardsOf()->UpdatePerson("lucys_trunk", "You", 6100);
    // Seven opponents, down to 6500, are above 6100.
    EXPECT_EQ(BoardsOf()->GetPerson("lucys_trunk", "You")->Place, 8);
    // Equal to the entry above: the older order stays.
    const std::string above = (*persons)[6].Name;
    const int32_t aboveScore = (*persons)[6].Score;
    BoardsOf()->UpdatePerson("lucys_trunk", "You", aboveScore);
    // The list is read through the pointer taken earlier, which shows the updated board. The
    // player now has 6500 as well and stays behind the opponent who already had it.
    EXPECT_EQ((*persons)[6].Name, above);
    EXPECT_EQ((*persons)[7].Name, "You");
    const std::vector<PersonInfoData> before = *persons;
    // An unknown name and a location without a board are both ignored; neither adds an entry to
    // this board.
    BoardsOf()->UpdatePerson("lucys_trunk", "Nobody", 1);
    BoardsOf()->UpdatePerson("henrys_house", "You", 1);
    EXPECT_EQ(*persons, before);
}

TEST_F(LeaderboardTest, TheFileKeepsTheBoardsAcrossARestartAndADamagedOneIsKeptAside) {
    TenOpponents(false);
    BoardsOf()->Generate("lucys_trunk", 10000, "You");
    BoardsOf()->UpdatePerson("lucys_trunk", "You", 7777);
    // A copy, because the board itself goes away with the game below.
    const std::vector<PersonInfoData> saved = *BoardsOf()->GetPersons("lucys_trunk");
    const std::filesystem::path file = data.path() / LeaderboardManager::SaveLeaderboardFileName;
    // The file is there while the game still runs, with no save asked for by the test.
    ASSERT_TRUE(std::filesystem::exists(file));

    game.reset();
    game = BootWith(data.path(), "");
    ASSERT_NE(BoardsOf()->GetPersons("lucys_trunk"), nullptr);
    EXPECT_EQ(*BoardsOf()->GetPersons("lucys_trunk"), saved);
    // The built-in cast: two or more named opponents, each with a picture.
    ASSERT_GE(BoardsOf()->personData.size(), 2u);
    EXPECT_GE(BoardsOf()->scorePercent.size(), BoardsOf()->personData.size());
    EXPECT_NE(BoardsOf()->GetPersonImage(BoardsOf()->personData[0].Name), nullptr);
    EXPECT_EQ(BoardsOf()->GetPersonImage("You"), nullptr);

    game.reset();
    {
        // Opened for reading and writing, so the content is kept and only the byte at offset 20 is
        // replaced; the length stays the same.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(20);
        f.put('\x7f');
    }
    game = BootWith(data.path(), "");
    EXPECT_EQ(BoardsOf()->GetPersons("lucys_trunk"), nullptr);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.path())) {
        // Finding the prefix at position 0 is a starts-with test, so whatever follows it in the
        // name does not matter.
        aside += e.path().filename().string().rfind("SaveLeaderboard.dat.corrupt-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);
    // Play goes on: a new board is made and written beside the kept one.
    BoardsOf()->Generate("lucys_trunk", 10000, "You");
    EXPECT_NE(BoardsOf()->GetPersons("lucys_trunk"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(LeaderboardTest, AFinishedPlayPutsItsScoreOnTheLocationsBoard) {
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    // Starting the play is enough to draw the board, before any score exists.
    ASSERT_TRUE(BoardsOf()->Exist("lucys_trunk"));
    EXPECT_EQ(BoardsOf()->GetPersons("lucys_trunk")->size(), BoardsOf()->personData.size());
    ASSERT_TRUE(FindAll(*game));
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    const ScoreData& result = Ui()->LastSummary()->scoreData;
    const auto you = BoardsOf()->GetPerson("lucys_trunk", "You");
    ASSERT_TRUE(you.has_value());
    EXPECT_EQ(you->Score, result.Score);
    EXPECT_EQ(result.NewLeaderboardPlace, you->Place);
    // The player is drawn into the last slot, so the old place equals the number of entries.
    EXPECT_EQ(result.OldLeaderboardPlace, static_cast<int32_t>(BoardsOf()->personData.size()));
}

}  // namespace
}  // namespace game
