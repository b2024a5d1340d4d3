/*
 * Checks quest counting below the window level: quests are built from records, activated with
 * Initialize, and moved by raising the events or changing the resources that the game itself
 * would. The table test drives one quest per row through activation, an act, Clear and a restored
 * complete copy, all in one booted game, so the rows share the player's coins, stars and
 * purchases. The later tests take fresh games to pin down counting from state already held, gains
 * against losses, capped reads against stored values, and what skipping and collecting pay.
 */
#include "game/core/EventManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "tests/game/progression/quests/QuestsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Every quest type on the booted map fixture (tutorial done, 1200 coins,
// "sector_46" at level 2, "sector_9" at level 1, "sector_3" locked, a small score
// on "lucys_trunk"): what it counts at activation, which event moves it, and
// that a quest already complete listens to nothing.
namespace game {
namespace {

using namespace queststest;

EventManager& Events() {
    return *GameManager::EventManager;
}

// A score that raises the location's stars, told the way a finished scene tells it.
void Score(const std::string& sector, const std::string& location, int32_t score) {
    Player().AddScore("orvo", sector, location, score);
    // The total is taken after the score is recorded; the other way round the STARS resource would
    // be set to the old total and stars quests would see no gain.
    Player().SetResource(R::STARS, Player().GetAllStars("orvo"), true, false);
}

int32_t TrunkStars() {
    return Player().GetStars("orvo", "sector_46", "lucys_trunk");
}

TEST(QuestTypes, EachTypeCountsFromItsOwnEventAndACompleteQuestListensToNothing) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    // Read once, before the table runs, so no row placed ahead of the "reach an amount" row may
    // change the coins held, or its expected start would be out of date.
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    // The location's row asks for 5 stars. If they were already there, the quest would be complete
    // at activation and its act would prove nothing.
    ASSERT_LT(TrunkStars(), 5);
    // The map's stars when a row's quest starts.
    int32_t mark = 0;
    auto stars = [] { return Player().GetAllStars("orvo"); };

    struct Row {
        const char* what;
        Quest record;
        // Progress at activation and after the act (read capped), each read when due.
        std::function<int32_t()> atStart;
        // Runs three times per row: on the live quest, after Clear, and against a quest restored
        // complete. An act therefore has to be repeatable.
        std::function<void()> act;
        std::function<int32_t()> after;
    };
    // Wraps a fixed number as a function, so that constant expectations fit the same fields as
    // those computed from the player's state.
    auto is = [](int32_t v) { return [v] { return v; }; };
    const std::vector<Row> table = {
        {"upgrade to a level: the finished upgrade", Record(QT::UPGRADE_SECTOR, "sector_9", 2),
         is(0), [] { Events().DispatchSectorUpgradeFinish("orvo", "sector_9", false); }, is(1)},
        {"unlock a sector", Record(QT::UNLOCK_SECTOR, "sector_3"), is(0),
         [] {
             // The unlock of another sector comes first and must not count; if it did, a quest
             // with a total of 1 would look complete for the wrong reason.
             Events().OnSectorUnlocked("orvo", "sector_12");
             Events().OnSectorUnlocked("orvo", "sector_3");
         },
         is(1)},
        {"reach an amount", Record(QT::REACH_GENERAL_RESOURCES, {}, 1500, R::MAIN_CURRENCY),
         is(coins),
         [] {
             // Wood must leave a coin quest alone. The 100 coins then bring the count from 1200 to
             // 1300, still below the target of 1500, so the cap cannot hide a wrong sum.
             Player().AddResource(R::WOOD, 500, {}, true, false);
             Player().AddResource(R::MAIN_CURRENCY, 100, {}, true, false);
         },
         [coins] { return coins + 100; }},
        {"gain an amount", Record(QT::GET_RESOURCES, {}, 100, R::MAIN_CURRENCY), is(0),
         [] { Player().AddResource(R::MAIN_CURRENCY, 30, {}, true, false); }, is(30)},
        {"a location's stars", Record(QT::GET_HO_SCENE_STARS, "lucys_trunk", 5), TrunkStars,
         [] { Score("sector_46", "lucys_trunk", 100000); }, TrunkStars},
        {"reach the map's stars", Record(QT::REACH_GENERAL_STARS, {}, 50), stars,
         [] { Score("sector_46", "greenhouse", 100000); }, stars},
        {"gain stars", Record(QT::GET_STARS, {}, 50),
         [&] {
             // The loop calls atStart just before Initialize, so mark holds the star total from
             // which this quest starts counting. The stars won by the rows above are thereby left
             // out of the expected gain.
             mark = stars();
             return 0;
         },
         [] { Score("sector_46", "henrys_house", 100000); }, [&] { return stars() - mark; }},
        {"play a hidden-object location", Record(QT::PLAY_LOCATION, "lucys_trunk", 3), is(0),
         [] {
             // Three events, one count: another location's scene is ignored, and so is a puzzle
             // event carrying this quest's own id, because the location is a hidden-object one.
             Events().OnHOPlayed("greenhouse");
             Events().OnHOPlayed("lucys_trunk");
             Events().OnPuzzleComplete("lucys_trunk");
         },
         is(1)},
        {"play a puzzle location", Record(QT::PLAY_LOCATION, "mill_jigsaw", 3), is(0),
         [] {
             // The kind of the location decides which event counts. For a puzzle location the
             // hidden-object event with the same id is ignored and the puzzle event gives the 1.
             Events().OnHOPlayed("mill_jigsaw");
             Events().OnPuzzleComplete("mill_jigsaw");
         },
         is(1)},
        {"play a story location", Record(QT::PLAY_LOCATION, "railway_tower_2", 3), is(0),
         [] {
             // For a story location the finished cutscene counts and the puzzle event does not.
             Events().OnPuzzleComplete("railway_tower_2");
             Events().OnCutsceneComplete("railway_tower_2");
         },
         is(1)},
        {"play a location the map lacks", Record(QT::PLAY_LOCATION, "no_such_place", 3), is(0),
         [] { Events().OnHOPlayed("no_such_place"); }, is(0)},
        {"play scenes: replays count, puzzles and stories do not",
         Record(QT::PLAY_LOCATIONS, {}, 5), is(0),
         [] {
             // The same scene twice gives 2, so this type counts plays and not distinct locations.
             Events().OnHOPlayed("lucys_trunk");
             Events().OnHOPlayed("lucys_trunk");
             Events().OnPuzzleComplete("mill_jigsaw");
             Events().OnCutsceneComplete("railway_tower_2");
         },
         is(2)},
        {"claim a collection", Record(QT::COLLECT_COLLECTION, "collection_clocks"), is(0),
         [] {
             // Another collection is claimed first, to show that the id is compared.
             GameManager::CollectionManager->OnCollectionReceived("collection_sea");
             GameManager::CollectionManager->OnCollectionReceived("collection_clocks");
         },
         is(1)},
        {"claim collections", Record(QT::COLLECT_COLLECTIONS, {}, 3), is(0),
         [] { GameManager::CollectionManager->OnCollectionReceived("collection_sea"); }, is(1)},
        {"buy a flying object", Record(QT::BUY_FLYING_OBJECT, "zeppelin"), is(0),
         [] {
             // The purchase is only announced here, not made through BuyFlyingObject. The kite
             // comes first and must not move a quest that asks for the zeppelin.
             GameManager::FlyingObjectManager->OnBuyFlyingObject("kite_red");
             GameManager::FlyingObjectManager->OnBuyFlyingObject("zeppelin");
         },
         is(1)},
        {"buy flying objects", Record(QT::BUY_FLYING_OBJECTS, {}, 3), is(0),
         [] { GameManager::FlyingObjectManager->OnBuyFlyingObject("kite_red"); }, is(1)},
        {"own flying objects", Record(QT::ACQUIRE_FLYING_OBJECTS, {}, 3), is(0),
         [] { GameManager::FlyingObjectManager->OnBuyFlyingObject("kite_red"); }, is(1)},
        {"buy a decoration", Record(QT::BUY_MAP_DECORATION, "statue_sailor"), is(0),
         [] {
             // Same pattern as the flying object: the wrong statue is announced before the right
             // one, and the count stays at 1.
             GameManager::MapDecorationManager->OnBuyMapDecoration("statue_founder");
             GameManager::MapDecorationManager->OnBuyMapDecoration("statue_sailor");
         },
         is(1)},
        {"buy decorations", Record(QT::BUY_MAP_DECORATIONS, {}, 3), is(0),
         [] { GameManager::MapDecorationManager->OnBuyMapDecoration("statue_sailor"); }, is(1)},
        {"own decorations", Record(QT::ACQUIRE_MAP_DECORATIONS, {}, 3), is(0),
         [] { GameManager::MapDecorationManager->OnBuyMapDecoration("statue_sailor"); }, is(1)},
        {"open a kind of book",
         [] {
             // Built by a lambda called on the spot, because the kind of book has to be set on the
             // requirement after Record returns.
             Quest q = Record(QT::OPEN_BOOK, {}, 3);
             q.Requirement.Book = LootBoxType::SPECIAL_BOX;
             return q;
         }(),
         is(0),
         [] {
             // Two books are opened, but the quest wants the special kind, so the count is 1. The
             // row below opens the same two and expects 2.
             GameManager::LootBoxManager->OnOpenBook(LootBoxType::NORMAL_BOX);
             GameManager::LootBoxManager->OnOpenBook(LootBoxType::SPECIAL_BOX);
         },
         is(1)},
        {"open books", Record(QT::OPEN_BOOKS, {}, 3), is(0),
         [] {
             GameManager::LootBoxManager->OnOpenBook(LootBoxType::NORMAL_BOX);
             GameManager::LootBoxManager->OnOpenBook(LootBoxType::SPECIAL_BOX);
         },
         is(2)},
        {"finish upgrades", Record(QT::UPGRADE_SECTORS, {}, 3), is(0),
         [] { Events().DispatchSectorUpgradeFinish("orvo", "sector_9", false); }, is(1)},
        {"unlock sectors", Record(QT::UNLOCK_SECTORS, {}, 3), is(0),
         [] { Events().OnSectorUnlocked("orvo", "sector_12"); }, is(1)},
        {"watch videos: each video once, however often it is watched",
         Record(QT::WATCH_VIDEO, {}, 3), is(0),
         [] {
             // Two reports of the same video and one of another give 2 out of 3; counting reports
             // instead of videos would give 3 and complete the quest.
             GameManager::DailyNewsManager->AddVideo("video_town_story");
             GameManager::DailyNewsManager->AddVideo("video_town_story");
             GameManager::DailyNewsManager->AddVideo("video_harbour_story");
         },
         is(2)},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        const std::shared_ptr<GameQuest> quest = Make(row.record);
        ASSERT_NE(quest, nullptr);
        // Must be read before Initialize: the "gain stars" row also records its starting total in
        // this call.
        const int32_t atStart = row.atStart();
        quest->Initialize();
        // Progress reads capped at the target, so the expected value is capped the same way. This
        // matters for the stars rows, whose real totals are not fixed in the table.
        EXPECT_EQ(quest->Progress(), std::min(atStart, quest->Total()));
        row.act();
        EXPECT_EQ(quest->Progress(), std::min(row.after(), quest->Total()));
        quest->Clear();
        // The stored value is compared because the capped read could hide a leak: a sector quest
        // at 1 of 1 that was still listening would go on reading 1.
        const int32_t stored = quest->StoredProgress();
        row.act();
        EXPECT_EQ(quest->StoredProgress(), stored) << "Clear drops the subscription";

        // Restored complete: no recount, no subscription.
        const std::shared_ptr<GameQuest> done = Make(row.record);
        // Progress is set before Initialize, so the quest is already complete when activation
        // decides whether to count and subscribe.
        done->SetProgress(done->Total());
        done->Initialize();
        row.act();
        // A quest that still listened would have moved on. In the row that gains 100 coins, for
        // example, the act adds 30 and the stored value would be 130.
        EXPECT_EQ(done->StoredProgress(), done->Total());
        done->Clear();
    }
    // A record of type NONE makes no quest, so callers of Make must be ready for null.
    EXPECT_EQ(Make(Record(QT::NONE)), nullptr);
}

// The types that take the player's state at activation, against the Part's cases.
TEST(QuestTypes, StateKeepingTypesCountWhatIsAlreadyThereAtActivation) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());

    // The town hall stands at level 2: a level-1 quest is done before it starts.
    auto upgrade = Make(Record(QT::UPGRADE_SECTOR, "sector_46", 1));
    upgrade->Initialize();
    EXPECT_TRUE(upgrade->IsComplete());
    auto unlocked = Make(Record(QT::UNLOCK_SECTOR, "sector_46"));
    // A sector that has a level is already unlocked, so this quest also completes without an
    // event.
    unlocked->Initialize();
    EXPECT_TRUE(unlocked->IsComplete());

    // 1200 coins held against 1000: complete at once.
    auto reach = Make(Record(QT::REACH_GENERAL_RESOURCES, {}, 1000, R::MAIN_CURRENCY));
    reach->Initialize();
    // The 1200 coins held read as 1000, since the reading stops at the target.
    EXPECT_EQ(reach->Progress(), 1000);
    EXPECT_TRUE(reach->IsComplete());

    // Three objects owned, five wanted: two more purchases complete it.
    for (const char* id : {"kite_red", "balloon_gold", "zeppelin"}) {
        // These are real purchases, unlike the bare announcements in the table, and they happen
        // before the quest exists. It can learn of them only from what the player owns.
        GameManager::FlyingObjectManager->BuyFlyingObject(id);
    }
    auto own = Make(Record(QT::ACQUIRE_FLYING_OBJECTS, {}, 5));
    own->Initialize();
    EXPECT_EQ(own->Progress(), 3);
    auto buyKite = Make(Record(QT::BUY_FLYING_OBJECT, "kite_red"));
    buyKite->Initialize();
    // A quest for one named object also looks at what is owned, so an earlier purchase of the kite
    // completes it.
    EXPECT_TRUE(buyKite->IsComplete());
    // The quest that counted 3 at activation is still subscribed, so these two purchases reach it
    // as events and bring it to 5.
    GameManager::FlyingObjectManager->BuyFlyingObject("kite_daily");
    GameManager::FlyingObjectManager->BuyFlyingObject("kite_gem");
    EXPECT_EQ(own->Progress(), 5);
    EXPECT_TRUE(own->IsComplete());

    GameManager::MapDecorationManager->BuyStatue("statue_founder");
    auto statues = Make(Record(QT::ACQUIRE_MAP_DECORATIONS, {}, 2));
    statues->Initialize();
    // One statue owned out of two wanted: counted from ownership, but not complete.
    EXPECT_EQ(statues->Progress(), 1);
    auto founder = Make(Record(QT::BUY_MAP_DECORATION, "statue_founder"));
    founder->Initialize();
    EXPECT_TRUE(founder->IsComplete());
}

// Gains only: spending never lowers the count, for a regular and a daily quest.
TEST(QuestTypes, GainQuestsCountOnlyIncreasesOfTheHeldAmount) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    // A known balance that is large enough for the 200 coins taken away below.
    Player().SetResource(R::MAIN_CURRENCY, 500, true, false);
    auto coins = Make(Record(QT::GET_RESOURCES, {}, 100, R::MAIN_CURRENCY));
    coins->Initialize();
    // The balance goes 500, 540, 340, 400. The gains are 40 and 60, together 100, although the
    // player ends 100 poorer. Counting the net change or the highest balance would not reach the
    // target.
    for (int32_t change : {40, -200, 60}) {
        Player().AddResource(R::MAIN_CURRENCY, change, {}, true, false);
    }
    EXPECT_EQ(coins->Progress(), 100);
    EXPECT_TRUE(coins->IsComplete());

    Quest daily = Record(QT::GET_RESOURCES);
    daily.IsDaily = true;
    daily.DailyRequirement.Resources = {{R::WOOD, 10}, {R::HAMMER, 5}};
    auto quest = Make(daily);
    // A daily quest keeps its targets in a list, read through GetTotals, so the single total of a
    // regular quest stays 0.
    EXPECT_EQ(quest->Total(), 0);
    int told = 0;
    engine::Subscription s = quest->OnProgressChanged.Subscribe([&](GameQuest&) { ++told; });
    quest->Initialize();
    Player().AddResource(R::WOOD, 3, {}, true, false);
    // The counts stand in the order of the requirement's resources: wood first, then hammers.
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{3, 0}));
    Player().AddResource(R::WOOD, -2, {}, true, false);
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{3, 0})) << "told, unchanged";
    Player().AddResource(R::WOOD, 22, {}, true, false);
    // 3 and 22 make 25, which reads as 10, the wood target. The surplus does not spill over to the
    // hammers.
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{10, 0}));
    // One report for each of the three wood changes, including the loss that left the counts as
    // they were. Listeners cannot take a report as proof of progress.
    EXPECT_EQ(told, 3);
    // Wood is full but hammers stand at 0 of 5; a daily quest is complete when all its targets are
    // met.
    EXPECT_FALSE(quest->IsComplete());
    Player().AddResource(R::HAMMER, 5, {}, true, false);
    EXPECT_TRUE(quest->IsComplete());
}

TEST(QuestModel, ProgressReadsCappedAndCompletionJudgesTheStoredValue) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());

    Quest daily = Record(QT::GET_RESOURCES);
    daily.IsDaily = true;
    daily.DailyRequirement.Resources = {{R::WOOD, 5}, {R::BRICK, 3}};
    auto quest = Make(daily);
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(quest->GetTotals(), (std::vector<int32_t>{5, 3}));
    quest->SetProgresses({7, 2});
    // 7 is above its target of 5 and is capped; 2 of 3 is returned as it is. Each entry is capped
    // by its own target.
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{5, 2}));
    // A kept list of another length (the content changed) fits the targets.
    quest->SetProgresses({9});
    // The single 9 reads as 5, and the target without a kept value starts at 0.
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{5, 0}));
    quest->SetProgresses({1, 3, 4});
    // The third value has no target to belong to and is dropped.
    EXPECT_EQ(quest->Progresses(), (std::vector<int32_t>{1, 3}));
    daily.DailyRequirement.Resources.clear();
    // With an empty target list there is nothing left to meet, so the quest counts as complete.
    EXPECT_TRUE(Make(daily)->IsComplete()) << "no targets";

    // Counts to 1 with a value of 0: complete, yet reads 0.
    auto zero = Make(Record(QT::UPGRADE_SECTOR, "sector_9", 0));
    EXPECT_EQ(zero->Total(), 1);
    zero->SetProgress(1);
    EXPECT_EQ(zero->Progress(), 0);
    EXPECT_TRUE(zero->IsComplete());

    auto wood = Make(Record(QT::GET_RESOURCES, {}, 20, R::WOOD));
    wood->SetProgress(35);
    EXPECT_EQ(wood->Progress(), 20);
    // The surplus is kept in storage even though readers see 20, so code that needs the true count
    // must ask for the stored value.
    EXPECT_EQ(wood->StoredProgress(), 35);
}

TEST(QuestModel, ASkipNeedsItsWholePriceAndPaysIt) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    Quest record = Record(QT::GET_RESOURCES, {}, 20, R::WOOD);
    record.SkipPrice = {R::SPECIAL_CURRENCY, 50};
    auto quest = Make(record);
    Player().SetResource(R::SPECIAL_CURRENCY, 30, true, false);
    // The second value is what is missing: a price of 50 less the 30 held gives 20. It drops to 0
    // once the price can be paid.
    EXPECT_EQ(quest->CanSkip(), std::make_pair(false, 20));
    Player().SetResource(R::SPECIAL_CURRENCY, 50, true, false);
    EXPECT_EQ(quest->CanSkip(), std::make_pair(true, 0));
    std::vector<bool> ended;
    engine::Subscription s =
        quest->OnComplete.Subscribe([&](GameQuest&, bool skip) { ended.push_back(skip); });
    quest->Skip();
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), 0);
    // One entry means the quest ended once; true marks an end by skipping, where collecting
    // reports false.
    EXPECT_EQ(ended, std::vector<bool>{true});
    // Read back from the save directory, so Skip has to write the payment out and not just change
    // it in memory.
    EXPECT_EQ(shoptest::SavedAmount(Saved(dir.path()), R::SPECIAL_CURRENCY), 0) << "saved";
}

TEST(QuestModel, ABookRewardGrantsBooksInsteadOfResources) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    Quest record = Record(QT::GET_RESOURCES, {}, 20, R::WOOD);
    record.Reward.Book = LootBoxType::SPECIAL_BOX;
    record.Reward.Amount = 2;
    auto quest = Make(record);
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    // Taken before collecting, so the test does not depend on how many books the booted game
    // already holds.
    const int32_t books = GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX);
    std::vector<bool> ended;
    engine::Subscription s =
        quest->OnComplete.Subscribe([&](GameQuest&, bool skip) { ended.push_back(skip); });
    quest->Collect();
    // The reward's Amount is the number of books when a book kind is set.
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX), books + 2);
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins);
    EXPECT_EQ(ended, std::vector<bool>{false});
}

}  // namespace
}  // namespace game
