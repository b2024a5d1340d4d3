/*
 * Plays each hidden-object location of the map "orvo" in one continuous game and compares the
 * results shown with the save on disk. Every turn of the loop keeps the same order: start, find
 * the items, find the special object if there is one, run to the results, read the save. Whatever
 * one play changes in the game is still there for the next.
 */
#include "game/content/ContentManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

// Every hidden-object location of the sample, unlocked by a saved game, played
// from its start screen to its results, each in another search mode.
namespace game {
namespace {

using namespace hoplay;
using T = HoType::Type;

TEST(HoEveryLocationTest, EverySampleLocationIsPlayedToItsSavedResults) {
    testsupport::TempDir data;
    auto game = BootWith(data.path(), "ho_every_location.json");
    std::vector<std::string> ids;
    for (const Sector& sector : *GameManager::ContentManager->GetSectors("orvo")) {
        for (const Location& location : sector.locations) {
            if (location.isHO) {
                ids.push_back(location.id);
            }
        }
    }
    ASSERT_GE(ids.size(), 7u);
    const std::vector<T> modes = {
        T::WORDS,   T::IMAGES,   T::DIFFERENCES, T::SHAPES,
        T::ANAGRAM, T::MIRROR_X, T::BLINDS,      T::WORDS_WITHOUT_LETTERS};
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        // Modes go by position and wrap round: the first location gets WORDS, and a ninth would
        // get it again. With exactly seven locations, WORDS_WITHOUT_LETTERS is not reached.
        const T mode = modes[i % modes.size()];
        SCOPED_TRACE(id + " in mode " + std::to_string(static_cast<int>(mode)));
        ASSERT_TRUE(StartPlay(*game, id, {mode}));
        ASSERT_EQ(Logic()->CurrentHoType(), mode);
        // Noted before the search, so that later changes to the list cannot affect the checks.
        const bool special = !Logic()->specialItemsList.empty();
        ASSERT_TRUE(FindAll(*game, 0.4));
        if (special) {
            ASSERT_TRUE(FindSpecialObject(*game));
        }
        ASSERT_TRUE(RunToResults(*game));
        const HOUIController::SummaryRequest& summary = *Ui()->LastSummary();
        EXPECT_EQ(summary.isSpecialItem, special);
        EXPECT_TRUE(summary.isScoreRecord);
        EXPECT_GT(summary.scoreData.Score, 0);
        EXPECT_FALSE(summary.rewardsData.rewards.empty());
        const SaveData saved = ReadSaveOf(data.path());
        const LocationData* record = SavedLocation(saved, id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->score, summary.scoreData.Score);
    }
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
