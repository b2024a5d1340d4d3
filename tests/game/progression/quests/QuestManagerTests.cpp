/*
 * Boots the game at chosen times of a fixed day over one temporary directory and checks the quest
 * manager through its live lists, its events and what it has written to disk. A test acts on
 * quests by adding resources or by calling Collect and Skip, while a Heard object gathers the
 * events from that point on. Restarts reuse the directory, and the old game is reset before the
 * next boot so that two never run over the same files.
 */
#include "game/core/TimeManager.h"
#include "tests/game/progression/quests/QuestsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// The quest manager as the app runs it: which quests a map start takes, how a
// finished quest is replaced, what is saved, and the daily quest's day.
namespace game {
namespace {

using namespace queststest;

// The quests the reporters were told of as completed.
std::set<std::string> ReportedQuests(const std::filesystem::path& data) {
    // A set, so it tells which quests were reported but not how often.
    std::set<std::string> ids;
    for (const shoptest::Logged& l : shoptest::AnalyticsLog(data)) {
        if (l.event == "quest_completed") {
            // A report without an id enters as "?", which makes the comparison fail instead of
            // passing unseen.
            ids.insert(l.params.value("quest_id", std::string("?")));
        }
    }
    return ids;
}

TEST(QuestManager, AMapStartTakesTheFirstThreeQuestsAndCollectingOneAppendsTheNext) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    ASSERT_TRUE(Quests().IsInitialized());
    EXPECT_EQ(ActiveIds(),
              (std::vector<std::string>{"get_coins", "upgrade_town_hall", "unlock_port"}));
    // The fixture's town hall stands at level 2: that quest is done at once.
    ASSERT_TRUE(Active("upgrade_town_hall")->IsComplete());
    EXPECT_FALSE(Active("get_coins")->IsComplete());
    const NewQuestData& record = Quests().SaveQuestData();
    EXPECT_EQ(RecordIds(record.Active), ActiveIds());
    // Progress already stands in the record although nobody has collected the quest: being
    // complete and being collected are separate steps.
    EXPECT_EQ(record.Active[1].Progress, 1);

    // Created after the boot, so that the quests taken at the start do not count as added.
    Heard heard;
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    Active("upgrade_town_hall")->Collect();
    // The finished quest leaves from the middle, the ones behind it move up and the next quest of
    // the list joins at the end, so the order on screen stays steady.
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"get_coins", "unlock_port", "collect_wood"}));
    EXPECT_EQ(heard.completed, std::vector<std::string>{"upgrade_town_hall"});
    EXPECT_EQ(heard.added, std::vector<std::string>{"collect_wood"});
    EXPECT_EQ(heard.last, 0);
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100);
    EXPECT_EQ(ReportedQuests(dir.path()), std::set<std::string>{"upgrade_town_hall"});

    // Saved at once: the finished record, the replacement's, and the reward.
    const SaveData after = Saved(dir.path());
    ASSERT_EQ(after.newQuestData->Completed.size(), 1u);
    EXPECT_EQ(after.newQuestData->Completed[0].QuestId, "upgrade_town_hall");
    EXPECT_EQ(after.newQuestData->Completed[0].MapId, "orvo");
    EXPECT_EQ(RecordIds(after.newQuestData->Active),
              (std::vector<std::string>{"get_coins", "unlock_port", "collect_wood"}));
    EXPECT_EQ(shoptest::SavedAmount(after, R::MAIN_CURRENCY), coins + 100);

    // A restart keeps the list and never offers the finished quest again.
    game.reset();
    // One minute later on the same day. The town hall still meets the finished quest's condition,
    // so only the completed record keeps it from coming back.
    game = BootAt(dir.path(), kTen + 60);
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"get_coins", "unlock_port", "collect_wood"}));
}

// Every quest finished: the list runs dry, and "no further quest" comes from
// whichever of the regular list and the daily quest ends last.
TEST(QuestManager, WithEveryQuestFinishedTheLastOfThemTellsThatNoneCanFollow) {
    for (const bool dailyFirst : {false, true}) {
        SCOPED_TRACE(dailyFirst ? "the daily quest first" : "the daily quest last");
        testsupport::TempDir dir;
        auto game = BootAt(dir.path());
        ASSERT_TRUE(Quests().IsAnyDailyQuestActive());
        Heard heard;
        // Pays for the skips further down.
        Player().AddResource(R::SPECIAL_CURRENCY, 100, {}, false, false);
        auto finishDaily = [] {
            // The daily quest has two targets, 10 wood and 8 brick, and is complete only when both
            // are reached.
            Player().AddResource(R::WOOD, 10, {}, true, false);
            Player().AddResource(R::BRICK, 8, {}, true, false);
            ASSERT_TRUE(Quests().ActiveDailyQuest()->IsComplete());
            Quests().ActiveDailyQuest()->Collect();
        };
        if (dailyFirst) {
            finishDaily();
            EXPECT_EQ(heard.last, 0) << "regular quests still follow";
        }
        std::vector<std::string> finished;
        // "No further quest" after each regular quest, counted.
        std::vector<int> lastAfter;
        while (Quests().IsAnyRegularQuestActive()) {
            // Holds its own reference, because Skip and Collect take the quest out of the
            // manager's list.
            const std::shared_ptr<GameQuest> first = Quests().ActiveRegularQuests().front();
            finished.push_back(first->Id());
            // The one without a skip price is collected.
            if (first->SkipPrice().Resource == R::NONE) {
                // Collecting needs a complete quest, so the progress is set to its target first.
                first->SetProgress(first->Total());
                first->Collect();
            } else {
                first->Skip();
            }
            // Heard counts up over the whole run, so each entry is a running total rather than the
            // events of one step.
            lastAfter.push_back(heard.last);
        }
        EXPECT_EQ(finished, kRegular);
        EXPECT_TRUE(Quests().GetAvailableQuests().empty());
        if (dailyFirst) {
            // Each replacement that finds nothing tells it: the fifth quest's on.
            EXPECT_EQ(lastAfter, (std::vector<int>{0, 0, 0, 0, 1, 2, 3}));
        } else {
            EXPECT_EQ(lastAfter, (std::vector<int>(kRegular.size(), 0)))
                << "the daily quest may still follow";
            finishDaily();
            // With the regular list already empty, the daily quest is the one that tells it,
            // exactly once.
            EXPECT_EQ(heard.last, 1);
        }
        EXPECT_FALSE(Quests().IsAnyDailyQuestActive());
        // Skipped quests are not reported; the two collected ones are.
        EXPECT_EQ(ReportedQuests(dir.path()), (std::set<std::string>{kDaily, "open_books"}));
        // The daily quest has no entry among the completed records; these hold the regular quests
        // alone.
        EXPECT_EQ(Saved(dir.path()).newQuestData->Completed.size(), kRegular.size());
        game.reset();
        // The next round boots a new game in this same process, so the statics must be cleared
        // here.
        startup_test::ResetStatics();
    }
}

TEST(QuestManager, SavedActiveQuestsComeBackInTheirOrderAndTheListIsToppedUp) {
    testsupport::TempDir dir;
    NewQuestData record;
    // Four kinds of record: a normal one, a quest the content no longer has, one of another map,
    // and one whose progress is beyond its target. Only the first and the last become active on
    // this map.
    record.Active = {{"orvo", "collect_wood", 7, {}},
                     {"orvo", "quest_the_content_lost", 3, {}},
                     {"other_map", "get_coins", 9, {}},
                     {"orvo", "get_coins", 250, {}}};
    record.Completed = {{"orvo", "upgrade_town_hall", {}}};
    // The older record stays in the layout, read by nothing and written as none.
    PlaceQuests(dir.path(), record, QuestData{{"old_quest"}, {}, {}});
    auto game = BootAt(dir.path());
    // Saved quests come first in their saved order. The free third place goes to unlock_port,
    // because get_coins is already active and upgrade_town_hall is completed.
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"collect_wood", "get_coins", "unlock_port"}));
    EXPECT_EQ(Active("collect_wood")->Progress(), 7);
    // A saved value past the target reads capped and is written back capped.
    EXPECT_EQ(Active("get_coins")->Progress(), 200);
    EXPECT_TRUE(Active("get_coins")->IsComplete());
    const NewQuestData& now = Quests().SaveQuestData();
    // The record is wider than the active list: the unknown quest and the other map's quest keep
    // their places, and the new quest goes to the end.
    EXPECT_EQ(RecordIds(now.Active),
              (std::vector<std::string>{"collect_wood", "quest_the_content_lost", "get_coins",
                                        "get_coins", "unlock_port"}));
    EXPECT_EQ(now.Active[3].Progress, 200);
    EXPECT_EQ(now.Active[2].MapId, "other_map") << "another map's record stays as it was";
    EXPECT_EQ(now.Active[2].Progress, 9);
    // Comparing the file with the live record shows that the entries which are not active survive
    // a save as well.
    ASSERT_TRUE(Player().SaveData());
    const SaveData saved = Saved(dir.path());
    EXPECT_EQ(saved.newQuestData, now);
    EXPECT_FALSE(saved.questData.has_value());
}

TEST(QuestManager, ADailyQuestCollectedInTheMorningIsTheDaysOnlyOneAndTheNextDayDrawsAnew) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    ASSERT_TRUE(Quests().IsAnyDailyQuestActive());
    EXPECT_EQ(Quests().ActiveDailyQuest()->Id(), kDaily);
    DailyQuestData day = SavedDaily(dir.path());
    EXPECT_EQ(day.QuestId, kDaily);
    EXPECT_EQ(day.Progresses, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(day.Counter, 0);
    EXPECT_EQ(DayOf(day.Date), "01.01.2026");
    // Four characters of the time accept 10:00 to 10:09, which leaves room for the seconds the
    // start-up takes.
    EXPECT_EQ(day.Date.substr(11, 4), "10:0") << day.Date;
    // The countdown runs to 23:59:59 (the start-up took a few seconds).
    const int32_t left = GameManager::TimeManager->GetSeconds(QuestManager::DAILY_QUEST_TIME_ID);
    // 23:59:59 is second 86399 of the day and 10:00 is second 36000, which leaves 50399 at most.
    // The lower bound allows two minutes for the start-up.
    EXPECT_LE(left, 86399 - 10 * 3600);
    EXPECT_GT(left, 86399 - 10 * 3600 - 120);

    Player().AddResource(R::WOOD, 4, {}, true, false);
    // Read from the prefs after a single change, so progress is written as it happens and not only
    // when the quest ends.
    EXPECT_EQ(SavedDaily(dir.path()).Progresses, (std::vector<int32_t>{4, 0})) << "written at once";
    Player().AddResource(R::WOOD, 6, {}, true, false);
    Player().AddResource(R::BRICK, 8, {}, true, false);
    Heard heard;
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    Quests().ActiveDailyQuest()->Collect();
    EXPECT_FALSE(Quests().IsAnyDailyQuestActive());
    EXPECT_EQ(heard.completed, std::vector<std::string>{kDaily});
    EXPECT_TRUE(heard.added.empty()) << "one daily quest a day";
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100);
    // A negative index means that there is no such timer: the countdown ends with the quest.
    EXPECT_LT(GameManager::TimeManager->Exist(QuestManager::DAILY_QUEST_TIME_ID), 0);
    day = SavedDaily(dir.path());
    // The counter is what marks the day as used. It is 1 after the collection, it blocks a new
    // quest at 15:00, and the next day's draw sets it back to 0.
    EXPECT_EQ(day.Counter, 1);
    EXPECT_TRUE(day.QuestId.empty());
    EXPECT_EQ(day.Progresses, (std::vector<int32_t>{0, 0}));

    game.reset();
    game = BootAt(dir.path(), kTen + 5 * kHour);
    EXPECT_FALSE(Quests().IsAnyDailyQuestActive()) << "15:00 the same day";
    EXPECT_EQ(SavedDaily(dir.path()).Counter, 1);

    game.reset();
    game = BootAt(dir.path(), kTen + kDay);
    ASSERT_TRUE(Quests().IsAnyDailyQuestActive()) << "the next day";
    // The same quest can be drawn again; what shows a new draw is the empty progress and the new
    // date.
    EXPECT_EQ(Quests().ActiveDailyQuest()->Progresses(), (std::vector<int32_t>{0, 0}));
    day = SavedDaily(dir.path());
    EXPECT_EQ(day.Counter, 0);
    EXPECT_EQ(day.QuestId, kDaily);
    EXPECT_EQ(DayOf(day.Date), "02.01.2026");
}

TEST(QuestManager, TheSameDaysRestartKeepsTheDailyProgressAndAnotherDayDropsIt) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    Player().AddResource(R::BRICK, 5, {}, true, false);
    game.reset();
    game = BootAt(dir.path(), kTen + 2 * kHour);
    ASSERT_TRUE(Quests().IsAnyDailyQuestActive());
    EXPECT_EQ(Quests().ActiveDailyQuest()->Progresses(), (std::vector<int32_t>{0, 5}));
    // Thirteen characters cover the date and the hour, here 10 + 2 = 12.
    EXPECT_EQ(SavedDaily(dir.path()).Date.substr(0, 13), "01.01.2026 12")
        << "restored today, the date moves on";
    game.reset();
    // Eleven o'clock on the next day: the saved progress belongs to an earlier date, so it is
    // dropped although the quest was never finished.
    game = BootAt(dir.path(), kTen + kDay + kHour);
    EXPECT_EQ(Quests().ActiveDailyQuest()->Progresses(), (std::vector<int32_t>{0, 0}));
}

TEST(QuestManager, AtMidnightTheDailyQuestExpiresWithoutRewardOrReport) {
    testsupport::TempDir dir;
    // Ten o'clock plus 14 hours is midnight, less 120 seconds.
    auto game = BootAt(dir.path(), kTen + 14 * kHour - 120);  // 23:58
    ASSERT_TRUE(Quests().IsAnyDailyQuestActive());
    Player().AddResource(R::WOOD, 3, {}, true, false);
    Heard heard;
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    const int32_t left = GameManager::TimeManager->GetSeconds(QuestManager::DAILY_QUEST_TIME_ID);
    ASSERT_GT(left, 0);
    // Stops one second before the end and then steps three more, so both sides of the limit are
    // seen without relying on the exact frame.
    game->StepSeconds(left - 1);
    EXPECT_TRUE(Quests().IsAnyDailyQuestActive()) << "still 23:59:5x";
    game->StepSeconds(3);
    EXPECT_FALSE(Quests().IsAnyDailyQuestActive());
    // Expiry raises the same completed event as a collection, so listeners can clear the quest,
    // but it pays nothing and reports nothing.
    EXPECT_EQ(heard.completed, std::vector<std::string>{kDaily});
    EXPECT_TRUE(heard.added.empty());
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins);
    EXPECT_TRUE(ReportedQuests(dir.path()).empty());
    const DailyQuestData day = SavedDaily(dir.path());
    // An expired quest uses up its day just as a collected one does.
    EXPECT_EQ(day.Counter, 1);
    EXPECT_TRUE(day.QuestId.empty());
}

// The countdown to 23:59:59 from a start time; none from the day's last second.
TEST(QuestManager, TheDailyCountdownEndsAtTheDaysLastSecond) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    TimeManager& timers = *GameManager::TimeManager;
    struct Case {
        int hour, minute, second;
        int32_t seconds;
    };
    // From 10:00:00 it is 86399 - 36000 = 50399 seconds, and from 23:59:58 just 1. At 23:59:59
    // nothing is left, so no timer is made and the time reads 0.
    for (const Case& c :
         {Case{10, 0, 0, 50399}, Case{23, 59, 58, 1}, Case{23, 59, 59, 0}, Case{0, 0, 0, 86399}}) {
        SCOPED_TRACE(c.seconds);
        // The boot, or the case before, may have left a timer under this id; it is removed so that
        // each case sees only its own.
        timers.RemoveTimeEvent(std::string(QuestManager::DAILY_QUEST_TIME_ID), false);
        engine::CivilTime at;
        at.year = 2026;
        at.hour = c.hour;
        at.minute = c.minute;
        at.second = c.second;
        EXPECT_EQ(Quests().StartDailyTimer(at), c.seconds);
        EXPECT_EQ(timers.GetSeconds(QuestManager::DAILY_QUEST_TIME_ID), c.seconds);
        EXPECT_EQ(timers.Exist(QuestManager::DAILY_QUEST_TIME_ID) >= 0, c.seconds > 0);
    }
}

TEST(QuestManager, AnUnreadableDailyStateIsReplacedByAFreshOne) {
    // One text that is not JSON, one that is JSON but no object, and one object whose field has
    // the wrong type: each fails at a different stage of reading.
    for (const char* text : {"not json", "[1, 2]", "{\"Progresses\": \"x\", \"Counter\": 1}"}) {
        SCOPED_TRACE(text);
        testsupport::TempDir dir;
        {
            auto game = BootAt(dir.path());
            // Written after the boot, which has stored a good state of its own by then. The block
            // ends this game before the next one reads the prefs.
            game->io().prefs().SetString(QuestManager::DAILY_QUEST_PLAYER_PREFS_KEY, text);
            ASSERT_TRUE(game->io().prefs().Save().ok);
        }
        startup_test::ResetStatics();
        auto game = BootAt(dir.path(), kTen + kHour);
        ASSERT_TRUE(Quests().IsAnyDailyQuestActive());
        EXPECT_EQ(Quests().ActiveDailyQuest()->Progresses(), (std::vector<int32_t>{0, 0}));
        // The fresh state carries the time of the second start, 10 + 1 = 11 o'clock, so it was
        // written then and is not left over from the first.
        EXPECT_EQ(SavedDaily(dir.path()).Date.substr(0, 13), "01.01.2026 11");
        game.reset();
        startup_test::ResetStatics();
    }
}

TEST(QuestManager, TheDailyBackgroundIsChosenOnceAndKeptAcrossRuns) {
    testsupport::TempDir dir;
    {
        auto game = BootAt(dir.path());
        EXPECT_FALSE(Quests().HasDailyBackground());
        Quests().SetDailyBackground("daily_bg_2");
        // A second call changes nothing: the first background chosen stays.
        Quests().SetDailyBackground("daily_bg_1");
        EXPECT_EQ(Quests().GetDailyBackground(), "daily_bg_2");
    }
    startup_test::ResetStatics();
    // A new day resets the progress and the counter, but the background is stored beside them and
    // has to outlive that reset.
    auto game = BootAt(dir.path(), kTen + kDay);
    EXPECT_EQ(Quests().GetDailyBackground(), "daily_bg_2") << "a new day keeps it too";
    EXPECT_EQ(SavedDaily(dir.path()).Background, "daily_bg_2");
}

}  // namespace
}  // namespace game
