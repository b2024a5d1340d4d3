/*
 * Boots the game on a temporary data folder at a chosen clock time, then checks which timed offer
 * shows, how long it has left and what the save holds. The folder carries the save from one boot
 * to the next, so in tests with several starts the expected values build on the earlier ones.
 * Managers are reached through statics of GameManager, so a game is released before another boots.
 * The bundle and parser rules are also called directly with hand-made input, where exact numbers
 * can be worked out.
 */
#include "game/promotions/SpecialPromotionData.h"
#include "game/shop/EnergyManager.h"
#include "tests/game/promotions/PromotionWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using namespace promotest;
using R = Config::Resources;

// One boot of the game and what it must leave behind. Times are in Unix seconds, and the expected
// counter and start include what earlier runs in the same folder did.
struct AppStart {
    int64_t now;
    std::string current;  // empty: no showing in this run
    int32_t counter;      // saved after the run
    int64_t savedStart;
    int32_t secondsLeft;  // when shown
    // Null makes the run use the list of its DayCase; an empty array is not null and would count
    // as a real list without records.
    Json promotions = Json();
};

// The runs share one data folder and are listed in time order, because each continues from the
// save of the one before.
struct DayCase {
    const char* name;
    Json promotions;
    std::vector<AppStart> runs;
};

// In the first case a start at 03:00 counts 1. At 03:30 the same showing has 1800 of its 3600
// seconds left and the count stays 1. At 05:00 it is over, so a new one counts 2, and 07:00 counts
// 3. At 09:00 the day's three are used up: nothing shows and the saved start stays at 07:00.
TEST(SpecialPromotions, ShowingsStartResumeAndCountPerUtcDay) {
    const Json three = Json::array({Fixed("deal", 3, 3600)});
    const Json never = Json::array({Fixed("deal", 0, 3600)});
    // 03:00 UTC leaves room for starts up to six hours later without crossing into the next UTC
    // day, which would begin a new count.
    const int64_t t3 = MIDNIGHT + 3 * HOUR;
    std::vector<DayCase> cases = {
        {"three showings a day; a start during one resumes it uncounted",
         three,
         {{t3, "deal", 1, t3, 3600},
          {t3 + 1800, "deal", 1, t3, 1800},
          {t3 + 2 * HOUR, "deal", 2, t3 + 2 * HOUR, 3600},
          {t3 + 4 * HOUR, "deal", 3, t3 + 4 * HOUR, 3600},
          {t3 + 6 * HOUR, "", 3, t3 + 4 * HOUR, 0}}},
        {"a showing from 23:50 and a start at 00:05 the next day: a new day, full length",
         three,
         {{MIDNIGHT - 600, "deal", 1, MIDNIGHT - 600, 3600},
          {MIDNIGHT + 300, "deal", 1, MIDNIGHT + 300, 3600}}},
        {"FrequencyDisplay 0 still shows once on each new UTC day",
         never,
         {{t3, "deal", 1, t3, 3600},
          {t3 + 2 * HOUR, "", 1, t3, 0},
          {t3 + 24 * HOUR, "deal", 1, t3 + 24 * HOUR, 3600}}},
        {"the saved id names a record that moved: that record is resumed",
         Json::array({Fixed("first", 3, 3600), Fixed("second", 3, 7200)}),
         {{t3, "first", 1, t3, 3600},
          {t3 + 600, "first", 1, t3, 3000,
           Json::array({Fixed("second", 3, 7200), Fixed("first", 3, 3600)})}}},
        {"an empty list shows nothing and leaves the record alone",
         Json::array(),
         {{t3, "", 0, 0, 0}}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made once per case, outside the loop over the runs; a folder per run would lose the
        // record that resuming and counting depend on.
        testsupport::TempDir root;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const AppStart& run = c.runs[i];
            SCOPED_TRACE("run " + std::to_string(i));
            auto game = Boot(root.path(), run.promotions.is_null() ? c.promotions : run.promotions,
                             run.now);
            ASSERT_TRUE(Promotions().Inited());
            EXPECT_EQ(CurrentId(), run.current);
            // The timer and the current promotion have to agree: a run without a showing must not
            // leave a timer going.
            EXPECT_EQ(TimerRuns(), !run.current.empty());
            if (!run.current.empty()) {
                EXPECT_NEAR(SecondsLeft(), run.secondsLeft, 5);
            }
            // Read while the game is still up, so the record has to be on disk from the start of
            // the showing and not from shutdown.
            SpecialPromotionSaveData saved = Saved(root.path());
            EXPECT_EQ(saved.FrequencyDisplayCounter, run.counter);
            EXPECT_NEAR(static_cast<double>(saved.StartTimestamp),
                        static_cast<double>(run.savedStart), 5.0);
            game.reset();
        }
    }
}

TEST(SpecialPromotions, NoFileOrNoShowingWhileTimedInfiniteEnergyRuns) {
    {
        // The block releases this game and its folder before the second half boots its own.
        testsupport::TempDir root;
        auto game = Boot(root.path(), Json(), MIDNIGHT + 3 * HOUR);
        EXPECT_TRUE(Promotions().Inited());
        EXPECT_TRUE(Promotions().GetAll().empty());
        EXPECT_EQ(Promotions().CurrentSpecialPromotion(), nullptr);
    }
    testsupport::TempDir root;
    const Json file = Json::array({Fixed("deal", 3, 3600)});
    const int64_t t3 = MIDNIGHT + 3 * HOUR;
    auto game = Boot(root.path(), file, t3);
    ASSERT_EQ(CurrentId(), "deal");
    // Ten hours outlast the two until the next boot, so the energy is still running when the
    // second showing of the day would be due.
    GameManager::EnergyManager->ApplyInfinityEnergy(10 * HOUR);
    GameManager::PlayerManager->SaveData();
    const SpecialPromotionSaveData before = Saved(root.path());
    game.reset();

    // Two hours on the showing is over and another would start.
    game = Boot(root.path(), file, t3 + 2 * HOUR);
    ASSERT_TRUE(GameManager::EnergyManager->InfinityEnergy());
    EXPECT_EQ(Promotions().CurrentSpecialPromotion(), nullptr);
    EXPECT_FALSE(TimerRuns());
    // A showing that is held back neither counts nor moves the saved start.
    EXPECT_EQ(Saved(root.path()), before);
}

TEST(SpecialPromotions, TheTimerEndsTheShowingAndASceneSwitchKeepsIt) {
    testsupport::TempDir root;
    auto game = Boot(root.path(), Json::array({Fixed("deal", 3, 30)}), MIDNIGHT + HOUR);
    ASSERT_EQ(CurrentId(), "deal");
    // Plays the part of the scene switch: the promotion's timer has to survive this call.
    GameManager::TimeManager->Clear();
    EXPECT_TRUE(TimerRuns());
    const SpecialPromotionSaveData saved = Saved(root.path());
    // Two seconds more than the 30 the showing lasts, so the timer is surely past its end.
    Pass(*game, 32);
    EXPECT_EQ(Promotions().CurrentSpecialPromotion(), nullptr);
    EXPECT_EQ(Saved(root.path()), saved);
}

// The bundle rule on its own: shortfalls in the order they were met, owned
// amounts of the fill candidates, the floor.
TEST(SpecialPromotions, TheBundleRaisesShortfallsAndFillsUpFromTheLeastOwned) {
    std::vector<SpecialPromotionsManager::ResourceAmount> owned;
    // Candidates get 500, 490, 480 and so on in list order, which makes the last one in the list
    // the least owned.
    int32_t amount = 500;
    for (R r : SpecialPromotionsManager::FillCandidates()) {
        owned.emplace_back(r, amount);
        amount -= 10;
    }
    // GRANITE is owned least (400), then COPPER (410), then MARBLE (420).
    using Bundle = std::vector<SpecialPromotionsManager::ResourceAmount>;
    struct Case {
        const char* name;
        Bundle shortfalls;
        // Lower bound for a raised shortfall. With no shortfalls it is also the base of the fill
        // amount, so 100 gives 110.
        int32_t floor;
        Bundle expected;
    };
    // Amounts go past their next ten, then up to the floor. In the first case BRICK 130 becomes
    // 140, and WOOD 25 becomes 30 and is lifted to 100. BRICK leads because its shortfall is
    // larger, although WOOD was met first. The mean of 140 and 100 is 120, which makes the GRANITE
    // fill 130.
    std::vector<Case> cases = {
        {"130 BRICK and 25 WOOD", {{R::WOOD, 25}, {R::BRICK, 130}}, 100,
         {{R::BRICK, 140}, {R::WOOD, 100}, {R::GRANITE, 130}}},
        {"no shortfall: the three least owned at 110", {}, 100,
         {{R::GRANITE, 110}, {R::COPPER, 110}, {R::MARBLE, 110}}},
        {"a fill candidate already in the bundle is passed over",
         {{R::GRANITE, 30}}, 90, {{R::GRANITE, 90}, {R::COPPER, 100}, {R::MARBLE, 100}}},
        {"equal shortfalls keep the order met; only three are taken",
         {{R::PAINT, 50}, {R::NAILS, 50}, {R::HAMMER, 300}, {R::GLASS, 10}}, 0,
         {{R::HAMMER, 310}, {R::PAINT, 60}, {R::NAILS, 60}}},
        {"the fill amount is the mean raised past its next ten: 125 gives 130",
         {{R::BRICK, 135}, {R::WOOD, 105}}, 0,
         {{R::BRICK, 140}, {R::WOOD, 110}, {R::GRANITE, 130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpecialPromotionsManager::BuildBundle(c.shortfalls, owned, c.floor), c.expected);
    }

    SpecialPromotionData player;
    player.DataType = SpecialPromotionData::Type::PLAYER;
    EXPECT_EQ(SpecialPromotionsManager::FloorAmount(nullptr), 100);
    EXPECT_EQ(SpecialPromotionsManager::FloorAmount(&player), 100) << "a record without tiers";
    // The expected floors fit a third of the first tier's minimum, rounded up to a ten: 250 / 3 is
    // 83.3 and gives 90, while 300 / 3 is already 100 and stays. Three entries at the floor then
    // reach the minimum, as 3 * 90 is 270.
    for (auto [min, floor] : std::vector<std::pair<int, int>>{{250, 90}, {300, 100}, {29, 10}}) {
        player.PlayerPackages = {SpecialPromotionData::Packages{min, 1000, "p", "", "", ""}};
        EXPECT_EQ(SpecialPromotionsManager::FloorAmount(&player), floor) << min;
    }
}

TEST(SpecialPromotions, TheBundleIsKeptForTheRunAndPricedByTheFirstMatchingTier) {
    testsupport::TempDir root;
    auto game = Boot(root.path(),
                     Json::array({Fixed("deal", 3, 3600), Player("builders", SampleTiers())}),
                     MIDNIGHT + HOUR);
    const auto bundle = Promotions().GetPromotionalResources();
    ASSERT_EQ(bundle.size(), 3u);
    int32_t total = 0;
    for (const auto& [resource, amount] : bundle) {
        EXPECT_GE(amount, 90) << "the floor of a first tier from 250";
        EXPECT_EQ(amount % 10, 0);
        total += amount;
    }
    // With this much more the resource no longer ranks among the least owned, so a bundle worked
    // out again could differ.
    GameManager::PlayerManager->AddResource(bundle[0].first, 5000);
    EXPECT_EQ(Promotions().GetPromotionalResources(), bundle) << "computed once per run";
    game.reset();

    // Tiers around this run's total (the first tier keeps the floor, so the
    // total stays): the first that holds it, else the last.
    struct Case {
        const char* name;
        Json tiers;
        std::string product;
    };
    // The first tier ends one below the total, and the second starts and ends on it, so both
    // bounds must be inclusive. In the second case no tier can match: three amounts of at least 10
    // always exceed 3.
    std::vector<Case> cases = {
        {"first of two matching tiers",
         Json::array({Tier(250, total - 1, "below"), Tier(total, total, "exact"),
                      Tier(250, 100000, "wide")}),
         "exact"},
        {"no tier matches: the last", Json::array({Tier(0, 1, "a"), Tier(2, 3, "b")}), "b"},
        {"no tier: no packet", Json::array(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder keeps the 5000 added above out of this boot, so the total measured earlier
        // still applies.
        testsupport::TempDir again;
        auto g = Boot(again.path(), Json::array({Fixed("deal", 3, 3600), Player("p", c.tiers)}),
                      MIDNIGHT + HOUR);
        std::optional<IAPPacket> packet = Promotions().GetPlayerPacket();
        EXPECT_EQ(packet ? packet->DefaultGooglePlayStoreId : std::string(), c.product);
        g.reset();
    }
}

TEST(SpecialPromotions, BadRecordsAreNeitherShownNorSold) {
    const int coins = static_cast<int>(R::MAIN_CURRENCY);
    Json wrongType = Fixed("wrong_type", 3, 3600);
    wrongType["Time"] = "an hour";
    Json noId = Fixed("", 3, 3600);
    Json none = Fixed("none", 3, 3600);
    none["DataType"] = 2;
    Json unknownKind = Fixed("kind_7", 3, 3600);
    unknownKind["DataType"] = 7;
    // The eleven records to be dropped come first, so reading has to go on past each of them to
    // reach the two that stay. A player record without tiers is kept.
    Json file = Json::array({
        wrongType, noId, none, unknownKind,
        Fixed("no_time", 3, 0),
        Fixed("bad_resource", 3, 3600, 0.3, Json::array({Item(0, 25, 3, 10)})),
        Fixed("bad_hint", 3, 3600, 0.3, Json::array({Item(0, 19, 9, 10)})),
        Fixed("no_amount", 3, 3600, 0.3, Json::array({Item(0, coins, 3, 0)})),
        Fixed("no_duration", 3, 3600, 0.3, Json::array({Item(0, 19, 3, -1, true, 0)})),
        Fixed("grants_nothing", 3, 3600, 0.3, Json::array({Item(1, 19, 3, 5)})),
        Fixed("no_slot", 3, 3600, 0.3, Json::array({Item(3, coins, 3, 5)})),
        Fixed("good", 3, 3600),
        Player("player", Json::array()),
    });
    testsupport::TempDir root;
    auto game = Boot(root.path(), file, MIDNIGHT + HOUR);
    std::vector<std::string> kept;
    for (const SpecialPromotionData& r : Promotions().GetAll()) {
        kept.push_back(r.Id);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"good", "player"}));
    EXPECT_EQ(CurrentId(), "good");
    EXPECT_NE(shoptest::Road().storeItems().Find("promotion_daily_deal"), nullptr);

    // Missing keys keep their defaults.
    SpecialPromotionsContainer parsed;
    std::string error;
    ASSERT_TRUE(SpecialPromotionsContainer::Parse(
        R"({"Promotions": [{"DataType": 1, "Id": "p", "PlayerPackages": [{}]}]})", parsed, error));
    ASSERT_EQ(parsed.Promotions.size(), 1u);
    const SpecialPromotionData& p = parsed.Promotions[0];
    EXPECT_EQ(p.FrequencyDisplay, 0);
    EXPECT_EQ(p.Time, 0);
    EXPECT_EQ(p.PlayerPackages[0].MinResources, -1);
    EXPECT_EQ(p.PlayerPackages[0].MaxResources, -1);
    EXPECT_TRUE(p.GetPlayerPacket(0).DefaultGooglePlayStoreId.empty());
    SpecialPromotionItemData item;
    EXPECT_EQ(item.ItemPosition, SpecialPromotionItemData::Position::NONE);
    EXPECT_EQ(item.Resource, R::NONE);
    EXPECT_EQ(item.Amount, -1);
    // An array at the top, a list of the wrong type and text that is no JSON must each return
    // false and not throw.
    for (const char* text : {"[1, 2]", "{\"Promotions\": 3}", "not json"}) {
        EXPECT_FALSE(SpecialPromotionsContainer::Parse(text, parsed, error)) << text;
    }
}

TEST(SpecialPromotions, BothProductsAreInTheProductTable) {
    testsupport::TempDir root;
    auto game = Boot(root.path(),
                     Json::array({Fixed("deal", 3, 3600), Player("builders", SampleTiers())}),
                     MIDNIGHT + HOUR);
    const ProductTable& table = shoptest::Road().storeItems();
    for (const char* id : {"promotion_daily_deal", "promotion_builders_small",
                           "promotion_builders_medium", "promotion_builders_large"}) {
        // The cast of a null pointer is null, so a missing product and one of another type both
        // fail the assertion below.
        const auto* item = dynamic_cast<const SpecialPromotionData*>(table.Find(id));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->GetRewards().empty());
    }
    EXPECT_TRUE(GameManager::PurchasingManager->GetProduct("promotion_daily_deal").has_value());
}

}  // namespace
}  // namespace game
