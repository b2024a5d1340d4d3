#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/leaderboard/LeaderboardAllPlaces.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/leaderboard/LeaderboardSlots.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The board as the summary shows it after a finished play: its first place
// apart, the other places in the list, which scrolls to the player's row.
namespace game {
namespace {

using namespace hoplay;

LeaderboardManager* Boards() {
    return GameManager::LeaderboardManager.Get();
}

class LeaderboardListTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // Plays the start location to its summary with the board drawn from
    // `shares` (one per slot, the last the player's).
    void PlayToSummary(const std::vector<float>& shares) {
        // A folder of its own each time: the board is drawn only once per folder.
        game.reset();
        data = std::make_unique<testsupport::TempDir>();
        game = BootWith(data->path(), "launch_progress.json");
        ASSERT_NE(Boards(), nullptr);
        ASSERT_EQ(shares.size(), Boards()->personData.size());
        engine::Random::InitState(11);
        Boards()->scorePercent = shares;
        ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
        ASSERT_TRUE(FindAll(*game));
        ASSERT_TRUE(FindSpecialObject(*game));
        ASSERT_TRUE(RunToResults(*game));
        game->StepFrames(2);
        summary = Ui()->SummaryWindow();
        ASSERT_NE(summary, nullptr);
        list = summary->gameObject()->GetComponentInChildren<LeaderboardAllPlaces>(true);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->gameObject()->activeInHierarchy());
    }

    // Where the list must stand for the row's centre to be at the view's centre.
    float CentredOffset(int32_t index) const {
        const engine::RecyclingList* rows = list->List();
        const float pitch = rows->rowHeight() + rows->spacing;
        const float view = static_cast<engine::RectTransform*>(list->transform())->size().y;
        const float want = rows->paddingTop + pitch * static_cast<float>(index) +
                           rows->rowHeight() / 2.0f - view / 2.0f;
        return std::clamp(want, 0.0f, rows->maxScrollOffset());
    }

    const std::vector<PersonInfoData>& Board() const { return *Boards()->GetPersons("lucys_trunk"); }

    std::unique_ptr<testsupport::TempDir> data;
    std::unique_ptr<testsupport::TestGame> game;
    SummaryWindow* summary = nullptr;
    LeaderboardAllPlaces* list = nullptr;
};

TEST_F(LeaderboardListTest, WithThePlayerFirstTheListShowsNoPlayerRowAndDoesNotScroll) {
    // Opponents far below any finished play.
    PlayToSummary(std::vector<float>(10, 0.01f));
    ASSERT_EQ(Board().front().Name, "You");

    // The first place is the player's own slot.
    engine::GameObject* playerFirst = summary->firstPlacePlayerSlot.Get();
    ASSERT_NE(playerFirst, nullptr);
    EXPECT_TRUE(playerFirst->activeSelf());
    EXPECT_FALSE(summary->firstPlaceNonPlayerSlot->activeSelf());
    auto* slot = playerFirst->GetComponent<LeaderboardPlayerSlot>();
    EXPECT_EQ(slot->_placeText->text(), "1");
    EXPECT_EQ(slot->_nameText->text(), "You");
    EXPECT_EQ(slot->_scoreText->text(), std::to_string(Board().front().Score));

    ASSERT_EQ(list->Count(), 9);
    EXPECT_EQ(list->PlayerIndex(), -1);
    EXPECT_EQ(list->_data.front().PersonData, Board()[1]);
    game->StepSeconds(3.0);
    EXPECT_FALSE(list->List()->isScrolling());
    EXPECT_FLOAT_EQ(list->List()->scrollOffset(), 0.0f);
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (const LeaderboardSlotViewsHolder* row = list->GetHolder(i)) {
            EXPECT_FALSE(row->PlayerSlot()->gameObject()->activeSelf()) << i;
            EXPECT_TRUE(row->NonPlayerSlot()->gameObject()->activeSelf()) << i;
        }
    }
}

TEST_F(LeaderboardListTest, TheListWaitsThenScrollsToThePlayersRow) {
    // Five opponents out of reach, four below: the player comes sixth, the
    // list's fifth row; or last, at the list's end.
    struct Case {
        std::vector<float> shares;
        int32_t place;
    };
    const std::vector<Case> cases = {
        {{2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 0.01f, 0.01f, 0.01f, 0.01f, 0.0f}, 6},
        {std::vector<float>(10, 2.0f), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        PlayToSummary(c.shares);
        const auto you = Boards()->GetPerson("lucys_trunk", "You");
        ASSERT_TRUE(you.has_value());
        ASSERT_EQ(you->Place, c.place);

        // An opponent leads: the other first-place slot, with the picture.
        EXPECT_FALSE(summary->firstPlacePlayerSlot->activeSelf());
        ASSERT_TRUE(summary->firstPlaceNonPlayerSlot->activeSelf());
        auto* leader = summary->firstPlaceNonPlayerSlot->GetComponent<LeaderboardNonPlayerSlot>();
        EXPECT_EQ(leader->_nameText->text(), Board().front().Name);
        EXPECT_EQ(leader->_placeText->text(), "1");
        EXPECT_NE(leader->_image->sprite(), nullptr);

        const int32_t index = c.place - 2;
        EXPECT_EQ(list->PlayerIndex(), index);
        ASSERT_GT(CentredOffset(index), 0.0f) << "the row must start out of the centre";
        game->StepSeconds(1.2);
        EXPECT_FLOAT_EQ(list->List()->scrollOffset(), 0.0f) << "scrolled before its wait";
        game->StepSeconds(1.3);
        EXPECT_FALSE(list->List()->isScrolling());
        EXPECT_NEAR(list->List()->scrollOffset(), CentredOffset(index), 1.0f);
        const LeaderboardSlotViewsHolder* row = list->GetHolder(index);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->PlayerSlot()->gameObject()->activeSelf());
        EXPECT_FALSE(row->NonPlayerSlot()->gameObject()->activeSelf());
        EXPECT_EQ(row->PlayerSlot()->_placeText->text(), std::to_string(c.place));
        EXPECT_EQ(row->PlayerSlot()->_scoreText->text(), std::to_string(you->Score));
        // A row above shows an opponent with the entry's own picture.
        const LeaderboardSlotViewsHolder* above = list->GetHolder(index - 1);
        ASSERT_NE(above, nullptr);
        EXPECT_TRUE(above->NonPlayerSlot()->gameObject()->activeSelf());
        EXPECT_EQ(above->NonPlayerSlot()->_nameText->text(), Board()[static_cast<size_t>(c.place - 2)].Name);
        EXPECT_EQ(above->NonPlayerSlot()->_image->sprite(),
                  Boards()->GetPersonImage(Board()[static_cast<size_t>(c.place - 2)].Name));
        game.reset();
        ResetStatics();
    }
}

}  // namespace
}  // namespace game
