/*
 * Boots games against hand-built offer files and checks which offers start, sell, end and remain
 * in the save. A table case runs from an offers file and a start time, through a player action, to
 * a save; its later runs boot on the directory the earlier ones left. The manager is reached
 * through GameManager's global slots, so one game has to be gone before the next boots. Further
 * tests swap in a fresh manager, a scripted store or a broken file, and one feeds the parser
 * directly without a game.
 */
#include "tests/game/offers/OfferWorld.h"
#include "tests/game/shop/ShopWorld.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/Common.h"
#include "game/core/TimeManager.h"

#include <chrono>
#include <functional>

namespace game {
namespace {

using namespace offertest;
using Game = testsupport::TestGame;

// One boot of a case. Trailing members can be left out of the braces: {offers, T0 + 10} gives a
// run in which the player does nothing.
struct OfferRun {
    Json offers;
    int64_t now = T0;
    // What the player does in this run; the game is saved after it.
    std::function<void(Game&)> act = [](Game&) {};
};

struct Case {
    const char* name;
    std::vector<OfferRun> runs;
    std::vector<std::string> active;     // running at the end of the last run
    std::vector<std::string> completed;  // in the manager and in the save
    // Can differ from active: an offer with limit 0 runs but is not saved as active, so the case
    // that ends with "other" running expects an empty list here.
    std::vector<std::string> savedActive;
};

TEST(SpecialOffers, TheirLifeFromStartToCompletionFollowsTheirWindowsLimitsAndSave) {
    const int64_t open = T0 - 100;
    const int64_t end = T0 + 3600;
    std::vector<Case> cases = {
        {"a limit of 1 ends at the first purchase and never shows again",
         {{Json::array({Offer("one", 1, open, end)}), T0,
           [](Game& g) {
               BuyOffer(g, "one");
               EXPECT_TRUE(ActiveIds().empty());
           }},
          {Json::array({Offer("one", 1, open, end)}), T0 + 10}},
         {},
         {"one"},
         {}},
        {"no limit sells any number of times and leaves no trace once ended",
         {{Json::array({Offer("free", 0, open, T0 + 60)}), T0,
           [](Game& g) {
               BuyOffer(g, "free");
               BuyOffer(g, "free");
               EXPECT_EQ(ActiveIds(), std::vector<std::string>{"free"});
               EXPECT_TRUE(SavedOffers(g.dataDir().parent_path()).activeSpecialOffers.empty());
               // 70 seconds carry the clock past the end at T0 + 60, with ten left for the ticks
               // that end the offer.
               Pass(g, 70);
           }}},
         {},
         {},
         {}},
        {"a limited offer that ends unbought is completed",
         {{Json::array({Offer("late", 2, open, T0 + 60)}), T0,
           [](Game& g) {
               // Checked before the window closes: a limited offer is saved as running even when
               // nobody has bought it. Its end then moves it to the completed list.
               EXPECT_EQ(SavedActiveIds(Offers().SaveData()), std::vector<std::string>{"late"});
               Pass(g, 70);
           }}},
         {},
         {"late"},
         {}},
        {"equal starts: both start, the first in the file first",
         {{Json::array({Offer("b1", 1, T0 + 60, end), Offer("b2", 1, T0 + 60, end)}), T0,
           [](Game& g) {
               EXPECT_TRUE(ActiveIds().empty());
               EXPECT_EQ(Offers().NextScheduled(), "b1");
               std::vector<std::string> started;
               auto sub = Offers().OnSpecialOfferStart.Subscribe(
                   [&](const SpecialOffer& o) { started.push_back(o.Id()); });
               Pass(g, 70);
               EXPECT_EQ(started, (std::vector<std::string>{"b1", "b2"}));
           }}},
         {"b1", "b2"},
         {},
         {"b1", "b2"}},
        {"equal ends: the first started ends first, the other at the next tick",
         {{Json::array({Offer("e1", 1, open, T0 + 60), Offer("e2", 1, open, T0 + 60)}), T0,
           [](Game& g) {
               std::vector<std::string> ended;
               auto sub = Offers().OnSpecialOfferEnd.Subscribe(
                   [&](const SpecialOffer& o) { ended.push_back(o.Id()); });
               // Ten seconds remain after the common end at T0 + 60, enough for the second offer,
               // which ends one tick later than the first.
               Pass(g, 70);
               EXPECT_EQ(ended, (std::vector<std::string>{"e1", "e2"}));
           }}},
         {},
         {"e1", "e2"},
         {}},
        {"restored after its end it is completed at the next tick",
         {{Json::array({Offer("kept", 1, open, T0 + 30)}), T0},
          {Json::array({Offer("kept", 1, open, T0 + 30)}), T0 + 600,
           [](Game& g) { g.StepSeconds(3); }}},
         {},
         {"kept"},
         {}},
        {"removed from the file: its running entry goes, its completed id stays",
         {{Json::array({Offer("gone", 1, open, end), Offer("done", 1, open, end, "offer_henry_pack")}),
           T0, [](Game& g) { BuyOffer(g, "done"); }},
          {Json::array({Offer("other", 0, open, end)}), T0 + 10}},
         {"other"},
         {"done"},
         {}},
        {"a completed id whose window opens again stays completed",
         {{Json::array({Offer("again", 1, open, end)}), T0, [](Game& g) { BuyOffer(g, "again"); }},
          {Json::array({Offer("again", 1, T0 + 100, T0 + 90000)}), T0 + 200}},
         {},
         {"again"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the game so that it is destroyed after it, and shared by the case's runs
        // so that a later run loads the earlier one's save.
        testsupport::TempDir dir;
        std::unique_ptr<Game> game;
        for (const OfferRun& run : c.runs) {
            // The assignment below builds the new game before it releases the old one. Without
            // this reset two games would be alive at once on the same globals and the same save.
            game.reset();
            game = BootOffers(dir.path(), run.offers, run.now);
            ASSERT_TRUE(Offers().IsInited());
            run.act(*game);
            game->StepFrames(2);
            GameManager::PlayerManager->SaveData();
        }
        EXPECT_EQ(ActiveIds(), c.active);
        EXPECT_EQ(Offers().CompletedSpecialOffers(), c.completed);
        // The outcome is compared in three places: the live manager, the data it hands over for
        // saving, and the file read back from disk.
        SpecialOffersData saved = Offers().SaveData();
        EXPECT_EQ(saved.completeSpecialOffers, c.completed);
        EXPECT_EQ(SavedActiveIds(saved), c.savedActive);
        GameManager::PlayerManager->SaveData();
        EXPECT_EQ(SavedOffers(dir.path()).completeSpecialOffers, c.completed);
    }
}

TEST(SpecialOffers, AnOfferStartingThisSecondIsArmedForZeroSecondsAndStartsAtTheNextTick) {
    testsupport::TempDir dir;
    const int64_t start = T0 + 5000;
    auto game = BootOffers(dir.path(), Json::array({Offer("now", 1, start, start + 100)}));
    // A fresh manager in the slot reads the file at exactly the start second.
    engine::Destroy(GameManager::SpecialOffersManager.Get());
    game->StepFrames(1);
    // The first manager armed this timer for a start 5000 seconds away. It is removed so that the
    // entry read below can only come from the new manager.
    GameManager::TimeManager->RemoveTimeEvent(
        std::string(SpecialOffersManager::SPECIAL_OFFER_SCHEDULE_EVENT_ID), false);
    game->wallClock().SetNowUnixMs(start * 1000);
    auto* fresh = engine::GameObject::Create("Offers")->AddComponent<SpecialOffersManager>();
    ASSERT_EQ(GameManager::SpecialOffersManager.Get(), fresh);
    fresh->Init();
    ASSERT_TRUE(game->RunUntil([&] { return fresh->IsInited(); }, 200, "the offers file"));
    // Loading the file steps the game, so the test makes sure the clock is still in the start
    // second. One second later, zero would no longer be the remaining time to expect.
    ASSERT_EQ(Common::UTCNowTimestamp(), start);
    EXPECT_TRUE(ActiveIds().empty());
    EXPECT_EQ(fresh->NextScheduled(), "now");
    // The start minus the current time is 0. Even an offer that is already due goes through the
    // timer and is not started on the spot.
    EXPECT_EQ(GameManager::TimeManager->GetSeconds(
                  SpecialOffersManager::SPECIAL_OFFER_SCHEDULE_EVENT_ID),
              0);
    game->StepSeconds(1.5);
    EXPECT_EQ(ActiveIds(), std::vector<std::string>{"now"});
    // Both timers outlive a scene switch's clean-up.
    GameManager::TimeManager->Clear();
    EXPECT_GE(GameManager::TimeManager->Exist(SpecialOffersManager::SPECIAL_OFFER_FINISH_EVENT_ID),
              0);
}

TEST(SpecialOffers, APurchaseCountsOnlyForTheOfferInProgress) {
    testsupport::TempDir dir;
    auto game = BootOffers(dir.path(), Json::array({Offer("deal", 2, T0 - 10, T0 + 3600)}));
    auto& store = shoptest::StandIn(*game);
    auto limit = [] { return Offers().GetActiveSpecialOffers().at(0)->Limit; };
    // Another product completing, and this offer's product with no offer in progress.
    shoptest::Road().BuyProduct("coins_small");
    game->StepFrames(3);
    shoptest::Road().BuyProduct("offer_lucy_bundle");
    game->StepFrames(3);
    EXPECT_EQ(limit(), 2);
    // A failed purchase clears the mark: the next completion is not counted.
    store.QueueOutcome(engine::PurchaseOutcome::Failed);
    BuyOffer(*game, "deal");
    EXPECT_EQ(limit(), 2);
    shoptest::Road().BuyProduct("offer_lucy_bundle");
    game->StepFrames(3);
    EXPECT_EQ(limit(), 2);
    // The real thing: counted, rewards granted by the road, saved.
    const int32_t coins = shoptest::Amount(Config::Resources::MAIN_CURRENCY);
    BuyOffer(*game, "deal");
    EXPECT_EQ(limit(), 1);
    EXPECT_EQ(shoptest::Amount(Config::Resources::MAIN_CURRENCY), coins + 500);
    EXPECT_EQ(SavedOffers(dir.path()).activeSpecialOffers.at(0).limit, 1);
}

TEST(SpecialOffers, AFailedFetchKeepsTheSavedOfferStateForTheNextRun) {
    testsupport::TempDir dir;
    const Json offers = Json::array({Offer("done", 1, T0 - 10, T0 + 3600),
                                     Offer("running", 2, T0 - 10, T0 + 3600, "offer_henry_pack")});
    {
        auto game = BootOffers(dir.path(), offers);
        // One purchase uses up the limit of 1 and completes "done", while "running" goes from 2 to
        // 1, so the save holds both kinds of state.
        BuyOffer(*game, "done");
        BuyOffer(*game, "running");
    }
    const SpecialOffersData before = SavedOffers(dir.path());
    ASSERT_EQ(before.completeSpecialOffers, std::vector<std::string>{"done"});
    ASSERT_EQ(before.activeSpecialOffers.at(0).limit, 1);
    for (const char* body : {"", "{ not json"}) {
        SCOPED_TRACE(body);
        std::unique_ptr<Game> game;
        // The empty text selects a boot with a null Json in place of the offer list. The other
        // text is written by hand, because a Json value cannot hold broken JSON.
        if (*body == '\0') {
            game = BootOffers(dir.path(), Json());
        } else {
            ServerWithOffers(dir.path() / "server", Json::array());
            ASSERT_TRUE(engine::AtomicFile::Write(
                dir.path() / "server" / "lanternhall" / "SpecialOffers_Orvo.json", body));
            shoptest::BootOptions o;
            o.contentUrl = "file://" + (dir.path() / "server").string();
            o.startUnixMs = T0 * 1000;
            game = shoptest::BootShop(dir.path() / "data", o);
        }
        EXPECT_TRUE(Offers().IsInited());
        EXPECT_TRUE(ActiveIds().empty());
        // Saving with no offers loaded is the critical step: if the manager wrote its empty lists,
        // "done" would be forgotten and could be sold again.
        EXPECT_EQ(GameManager::PlayerManager->SaveData(), true);
        EXPECT_EQ(SavedOffers(dir.path()), before);
    }
    // The next run with the file finds both again.
    auto game = BootOffers(dir.path(), offers);
    EXPECT_EQ(ActiveIds(), std::vector<std::string>{"running"});
    EXPECT_EQ(Offers().GetActiveSpecialOffers().at(0)->Limit, 1);
}

TEST(SpecialOffers, OffersThatDoNotCheckAreLeftOutWithAContentError) {
    Json bad = Json::array();
    // Entries built here differ only in id and reward. The "collection" one is accepted, which
    // shows that a refusal comes from the reward and not from the rest.
    auto withReward = [](const std::string& id, Json reward) {
        return Offer(id, 1, T0, T0 + 10, "p", Json::array({std::move(reward)}));
    };
    bad.push_back(withReward("resource", Reward(0, "GOLDEN_GOOSE", 5)));
    bad.push_back(withReward("book", Reward(1, "HUGE_BOX", 1)));
    bad.push_back(withReward("zero", Reward(0, "ENERGY", 0)));
    bad.push_back(withReward("category", Reward(7, "ENERGY", 3)));
    bad.push_back(Offer("", 1, T0, T0 + 10));
    bad.push_back(Offer("SPECIAL_OFFER_FINISH_EVENT_ID", 1, T0, T0 + 10));
    Json missing = Offer("missing", 1, T0, T0 + 10);
    missing.erase("EndTimestamp");
    bad.push_back(missing);
    Json file = Json::array({Offer("good", 1, T0, T0 + 10), Offer("good", 0, T0, T0 + 99)});
    for (const Json& b : bad) {
        file.push_back(b);
    }
    file.push_back(withReward("collection", Reward(2, "any_element", 1)));

    shoptest::Warnings errors("content error");
    SpecialOffersSerializable out;
    std::string error;
    // The three leading bytes are the UTF-8 byte order mark, which the parser has to accept in
    // front of the JSON.
    ASSERT_TRUE(SpecialOffersManager::ParseOffers(
        "\xEF\xBB\xBF" + Json({{"SpecialOffers", file}}).dump(), out, error))
        << error;
    ASSERT_EQ(out.SpecialOffers.size(), 2u);
    EXPECT_EQ(out.SpecialOffers[0].Id, "good");
    EXPECT_EQ(out.SpecialOffers[0].BuyLimit, 1);  // the first of a doubled id wins
    EXPECT_EQ(out.SpecialOffers[1].Id, "collection");
    EXPECT_FALSE(out.SpecialOffers[0].GetBehaviours().has_value());
    // Seven bad entries and the second "good" make eight lines, one for each offer left out.
    EXPECT_EQ(errors.lines.size(), bad.size() + 1);

    // A wrong shape of the whole document fails the parse, unlike a bad entry, which is skipped.
    // Here the root is a list, then the offers are a number.
    EXPECT_FALSE(SpecialOffersManager::ParseOffers("\xEF\xBB\xBF[]", out, error));
    EXPECT_FALSE(SpecialOffersManager::ParseOffers("\xEF\xBB\xBF{\"SpecialOffers\": 3}", out, error));
}

TEST(SpecialOffers, TheSampleOffersAreSoldByTheStoreAndShownOnTheMap) {
    testsupport::TempDir dir;
    shoptest::BootOptions o;
    // The sample windows are set around the moment the content was built.
    o.startUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    auto game = shoptest::BootShop(dir.path() / "data", o);
    ASSERT_TRUE(Offers().IsInited());
    // Lower bounds leave room for more sample offers: at least three known, two of them running
    // and one still to come.
    EXPECT_GE(Offers().GetAvailableSpecialOffersArgs().size(), 3u);
    EXPECT_GE(ActiveIds().size(), 2u);
    EXPECT_FALSE(Offers().NextScheduled().empty());
    for (const auto& args : Offers().GetAvailableSpecialOffersArgs()) {
        const std::string& product = args->Packets.GooglePlayStoreId;
        // Compares pointers: the store has to list the very args object that the offers manager
        // holds, not an equal copy.
        EXPECT_EQ(shoptest::Road().storeItems().Find(product), args.get()) << product;
        EXPECT_TRUE(shoptest::Road().GetProduct(product).has_value()) << product;
    }
}

}  // namespace
}  // namespace game
