#include "tests/game/progression/collections/CollectionsWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The timed collection promotion over runs of the game: its first start, a
// restart while it runs, ends while the game was closed and while it runs, and
// its stop once nothing is left to promote.
namespace game {
namespace {

using namespace collectionstest;

const std::string kId(CollectionManager::CollectionPromotionId);
const std::set<std::string> kSample = {"collection_clocks", "collection_sea"};

struct Promotion {
    std::string collectionId;
    int32_t index = -1;
    int64_t endTime = 0;
};

Promotion Current() {
    const PromotionForCollectionSaveData& p = Collections().currentPromotion();
    return {p.collectionId, p.index, p.endTime};
}

// The promotion runs at that row: a sample collection, its end that row's time
// after `startedAt` (give or take the start-up's seconds), the countdown at the rest.
void ExpectRunning(int32_t index, int64_t startedAt) {
    SCOPED_TRACE("row " + std::to_string(index));
    const Promotion p = Current();
    EXPECT_TRUE(Collections().isPromotionActive());
    EXPECT_EQ(p.index, index);
    EXPECT_EQ(kSample.count(p.collectionId), 1u) << p.collectionId;
    EXPECT_GE(p.endTime, startedAt + kRowSeconds[index]);
    EXPECT_LE(p.endTime, startedAt + kRowSeconds[index] + 60);
    ASSERT_GE(Timers().Exist(kId), 0);
    EXPECT_NEAR(Timers().GetSeconds(kId), p.endTime - Common::UTCNowTimestamp(), 1);
}

TEST(CollectionPromotion, WalksTheTableRowByRowOverRunsAndWhileTheGameRuns) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    // None yet: the first row starts.
    ExpectRunning(0, T0);
    const Promotion first = Current();
    EXPECT_EQ(SavedCollections(dir.path()).promotion->index, 0);
    EXPECT_EQ(SavedCollections(dir.path()).promotion->endTime, first.endTime);

    // Running at the next start: the same promotion, counting down what is left.
    game.reset();
    game = BootAt(dir.path(), T0 + 3600);
    const Promotion again = Current();
    EXPECT_EQ(again.collectionId, first.collectionId);
    EXPECT_EQ(again.index, 0);
    EXPECT_EQ(again.endTime, first.endTime);
    EXPECT_NEAR(Timers().GetSeconds(kId), first.endTime - Common::UTCNowTimestamp(), 1);

    // Ended while the game was closed: the next row, at each start; past the
    // last row the table starts over.
    int64_t end = first.endTime;
    for (int32_t row : {1, 2, 0}) {
        game.reset();
        game = BootAt(dir.path(), end + 10);
        ExpectRunning(row, end + 10);
        end = Current().endTime;
    }

    // Ending while the game runs (here while it was paused): the next row at once.
    const int64_t left = Timers().GetSeconds(kId);
    game->Pause();
    game->JumpWallClock(static_cast<double>(left) + 5.0);
    game->Resume();
    game->StepSeconds(2.0);
    ExpectRunning(1, end + 5);
    EXPECT_EQ(SavedCollections(dir.path()).promotion->index, 1);
}

TEST(CollectionPromotion, StopsWithoutACountdownWhenItsCollectionOrEveryCollectionIsComplete) {
    testsupport::TempDir dir;
    auto complete = [](std::vector<std::string> ids) {
        CollectionData d;
        for (const std::string& id : ids) {
            CollectionElement e;
            e.mapId = "orvo";
            e.collectionId = id;
            e.collectionLevel = 1;
            const std::vector<std::string> items =
                id == "collection_clocks"
                    ? std::vector<std::string>{"pocket_watch", "compass", "hourglass", "sundial",
                                               "cuckoo"}
                    : std::vector<std::string>{"seashell", "pearl", "starfish", "coral",
                                               "message_bottle"};
            for (const std::string& item : items) {
                e.collectionItem.push_back({item, 1, {}});
            }
            d.collections.push_back(e);
        }
        return d;
    };

    // The promoted collection was completed; its time still runs.
    CollectionData record = complete({"collection_sea"});
    record.promotion = PromotionForCollectionSaveData{"collection_sea", 1, T0 + 7200, {}};
    PlaceCollections(dir.path(), record);
    auto game = BootAt(dir.path());
    EXPECT_FALSE(Collections().isPromotionActive());
    EXPECT_EQ(Timers().Exist(kId), -1);
    EXPECT_EQ(Current().collectionId, "collection_sea");

    // Every collection complete and the time over: nothing to promote.
    game.reset();
    record = complete({"collection_clocks", "collection_sea"});
    record.promotion = PromotionForCollectionSaveData{"collection_clocks", 2, T0 - 60, {}};
    PlaceCollections(dir.path(), record);
    game = BootAt(dir.path());
    EXPECT_FALSE(Collections().isPromotionActive());
    EXPECT_EQ(Timers().Exist(kId), -1);
    EXPECT_EQ(SavedCollections(dir.path()).promotion->index, 2);

    // Once a collection needs units again (a claim), the next end finds it.
    Collections().ObtainReward("collection_clocks", false);
    Collections().FinishPromotion();
    EXPECT_TRUE(Collections().isPromotionActive());
    EXPECT_EQ(Current().collectionId, "collection_clocks");
    EXPECT_EQ(Current().index, 0);
    EXPECT_GE(Timers().Exist(kId), 0);
}

}  // namespace
}  // namespace game
