/*
 * Checks how the shop's catalogue is read, filtered, sorted and promoted, and what its saved
 * record keeps. Most tests build JSON rows, place them as the remote file or as a map's content
 * shop, and call LoadCatalogue before they query the shop, so the rows have to be in place before
 * the load. The first test hands text straight to ParseCatalogue, and the last one works on the
 * save record without loading a catalogue. Promotion windows are written relative to kNow, and
 * stepping the game moves time through them. A new ShopWorld is built for each test or case that
 * needs one, so timers and active promotions don't carry over.
 */
#include "tests/game/shop/ShopWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;
using Json = nlohmann::ordered_json;

TEST(ShopCatalogue, RowsAreReadByNameAndBadRowsAreLeftOutWithAContentError) {
    Json good = MoneyRow("coins_small", 0, 1000);
    good["unknownKey"] = "ignored";
    // Has rewards but not even an id, so the checks below can see the start value of each field
    // they read.
    Json sparse = {{"rewards", Json::array({{{"Type", 3}, {"ItemBehaviour", 4}, {"Value", 5}}})}};
    struct Bad {
        const char* what;
        Json row;
    };
    std::vector<Bad> bad = {
        {"category", Row("cat", 0, 1)},        {"currency", Row("cur", 0, 1)},
        {"bonus currency", Row("bcur", 0, 1)}, {"reward type", Row("type", 0, 1)},
        {"behaviour", Row("beh", 0, 1)},       {"negative", Row("neg", 0, -5)},
        {"no rewards", Row("none", 0, 1)},
    };
    // The indexes follow the table above, and each row gets a single fault so that its rejection
    // has one cause. Row 5 is not touched here because its -5 already makes it bad. Reordering the
    // table means renumbering these lines.
    bad[0].row["category"] = 9;
    bad[1].row["currency"] = 25;
    bad[2].row["bonusCurrency"] = -1;
    bad[3].row["rewards"][0]["Type"] = 30;
    bad[4].row["rewards"][0]["ItemBehaviour"] = 7;
    bad[6].row["rewards"] = Json::array();
    Json items = Json::array({good, sparse});
    for (const auto& b : bad) {
        items.push_back(b.row);
    }

    // Has to exist before the parse, since the messages counted below are logged during it.
    Warnings errors("content error");
    Shop shop;
    std::string error;
    ASSERT_TRUE(
        ShopManager::ParseCatalogue("\xEF\xBB\xBF" + Json({{"items", items}}).dump(), shop, error))
        << error;
    ASSERT_EQ(shop.items.size(), 2u);
    EXPECT_EQ(shop.items[0].id, "coins_small");
    EXPECT_EQ(shop.items[0].googlePlayPackageId, "coins_small");
    EXPECT_EQ(shop.items[0].rewards[0].Value, 1000);
    // Missing keys keep the start values.
    const ShopItem& s = shop.items[1];
    EXPECT_EQ(s.id, "New Shop Item");
    EXPECT_EQ(s.category, ShopItem::Category::NONE);
    EXPECT_EQ(s.order, -1);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.currency, Config::Resources::NONE);
    EXPECT_EQ(s.startTimestamp, -1);
    // One message per rejected row, seven in all. The unknown key in the good row and the missing
    // keys in the sparse one therefore raise none.
    EXPECT_EQ(errors.lines.size(), bad.size());
    for (const auto& b : bad) {
        bool named = std::any_of(errors.lines.begin(), errors.lines.end(), [&](const auto& l) {
            // The id is searched for with its quotes, because a bare cur would also be found
            // inside bcur and hide a missing message.
            return l.find('"' + b.row.value("id", std::string()) + '"') != std::string::npos;
        });
        EXPECT_TRUE(named) << b.what;
    }

    // Covers text shorter than the three-byte mark, the mark alone, valid JSON that is an array
    // instead of an object, and JSON that is cut off. Each must return false.
    for (const std::string text : {"", "ab", "\xEF\xBB\xBF", "\xEF\xBB\xBF[1]", "{\"items\":"}) {
        Shop none;
        EXPECT_FALSE(ShopManager::ParseCatalogue(text, none, error)) << text;
    }
}

TEST(ShopCatalogue, PaymentItemsNeedEveryStoreIdOfOneKind) {
    ShopWorld w;
    Json regular = MoneyRow("regular", 0, 1);
    Json noSteam = MoneyRow("no_steam", 0, 1);
    noSteam["steamStorePackageId"] = "";
    // Copied from the row without a Steam id, so its regular set stays incomplete and only the
    // full bonus set can qualify it.
    Json bonusOnly = noSteam;
    bonusOnly["id"] = "bonus_only";
    for (const char* k : {"bonusGooglePlayPackageId", "bonusAppStorePackageId",
                          "bonusAmazonStorePackageId", "bonusSteamStorePackageId"}) {
        bonusOnly[k] = "bonus_only_sale";
    }
    Json bonusPartly = bonusOnly;
    bonusPartly["id"] = "bonus_partly";
    // Regular and bonus ids together still cover all four stores here: Steam by its bonus id,
    // Amazon by its regular one. The row is left out all the same, since a mix of the two kinds
    // does not count.
    bonusPartly["bonusAmazonStorePackageId"] = "";
    Json ingame = Row("ingame", 0, 1);
    w.ServeShop(Json::array({regular, noSteam, bonusOnly, bonusPartly, ingame}));
    w.LoadCatalogue();
    EXPECT_EQ(Ids(w.shop->GetPaymentItems("orvo")),
              (std::vector<std::string>{"regular", "bonus_only"}));
    // One remote catalogue for every map.
    EXPECT_EQ(Ids(w.shop->GetPaymentItems("another_map")), Ids(w.shop->GetPaymentItems("orvo")));
}

TEST(ShopCatalogue, CategoriesAreSortedByOrderKeepingCatalogueOrderForTies) {
    ShopWorld w;
    Json items = Json::array();
    const std::vector<std::pair<std::string, int>> rows = {{"c", 2},     {"a", 1},  {"b", 1},
                                                           {"other", 0}, {"d", -1}, {"e", 1}};
    for (const auto& [id, order] : rows) {
        Json r = Row(id, id == "other" ? 1 : 0, 1);
        r["order"] = order;
        // Hidden on purpose: b is still expected in the result, so GetItemsByCategory does not
        // filter on visibility.
        r["visible"] = id != "b";
        items.push_back(r);
    }
    w.ServeShop(items);
    w.LoadCatalogue();
    // The orders are d -1, then a, b and e at 1, then c at 2. The three ties stay as they were
    // served, and "other" is missing because it belongs to another category.
    EXPECT_EQ(Ids(w.shop->GetItemsByCategory("orvo", ShopItem::Category::MAIN_CURRENCY)),
              (std::vector<std::string>{"d", "a", "b", "e", "c"}));
    EXPECT_TRUE(w.shop->GetItemsByCategory("orvo", ShopItem::Category::BOOKS).empty());
}

TEST(ShopCatalogue, PromotionsRunFromTheirStartUpToButNotIncludingTheirEnd) {
    ShopWorld w;
    int started = 0;
    std::vector<std::string> ended;
    // Subscribed before the load, because promotions already running announce their start during
    // it: started is 3 right afterwards.
    auto s1 = w.shop->OnPromotionStart.Subscribe([&](const ShopItem&) { ++started; });
    auto s2 =
        w.shop->OnPromotionEnd.Subscribe([&](const ShopItem& item) { ended.push_back(item.id); });
    w.ServeShop(Json::array({
        Promoted(Row("at_start", 0, 1), "d_start", kNow, kNow + 100),
        Promoted(Row("at_end", 0, 1), "d_end", kNow - 100, kNow),
        Promoted(Row("shared_a", 0, 1), "shared", kNow - 10, kNow + 4),
        Promoted(Row("shared_b", 0, 1), "shared", kNow - 10, kNow + 50),
        Promoted(Row("later", 0, 1), "d_later", kNow + 3, kNow + 1000),
        Row("plain", 0, 1),
    }));
    w.LoadCatalogue();
    EXPECT_EQ(Ids(w.shop->AllPromotionItems()),
              (std::vector<std::string>{"at_start", "at_end", "shared_a", "shared_b", "later"}));
    // A start equal to kNow counts as running, while an end equal to kNow counts as over, so
    // at_end never becomes active and raises no end event either.
    EXPECT_EQ(w.Active(), (std::vector<std::string>{"at_start", "shared_a", "shared_b"}));
    EXPECT_EQ(started, 3);
    EXPECT_EQ(w.timers->GetSeconds("d_start"), 100);
    // The shared timer is the first item's.
    EXPECT_EQ(w.timers->GetSeconds("shared"), 4);
    EXPECT_FALSE(w.HasTimer("d_end"));
    EXPECT_TRUE(w.HasTimer(std::string(ShopManager::INFINITY_PROMOTIONS)));

    // The heartbeat starts the later one once its time has come.
    w.game->StepSeconds(2.5);
    EXPECT_EQ(w.Active().size(), 3u);
    w.game->StepSeconds(1.6);
    EXPECT_EQ(w.Active(), (std::vector<std::string>{"at_start", "shared_a", "shared_b", "later"}));
    EXPECT_EQ(started, 4);

    EXPECT_TRUE(ended.empty());
    // "shared" ends on its fifth tick: only the first of its items leaves.
    w.game->StepSeconds(2.0);
    EXPECT_EQ(ended, (std::vector<std::string>{"shared_a"}));
    // shared_b stays active after the timer it shared has run out, as its own window lasts until
    // kNow + 50.
    EXPECT_EQ(w.Active(), (std::vector<std::string>{"at_start", "shared_b", "later"}));
    w.game->StepSeconds(3.0);
    EXPECT_EQ(started, 4) << "an ended promotion does not start again";
}

TEST(ShopCatalogue, PromotionTimersLastAcrossSceneSwitches) {
    ShopWorld w;
    w.ServeShop(Json::array({Promoted(Row("a", 0, 1), "d_a", kNow - 5, kNow + 500),
                             Promoted(Row("future", 0, 1), "d_future", kNow + 50, kNow + 500)}));
    w.LoadCatalogue();
    // Added by hand because this promotion starts only in 50 seconds. The window timer next to it
    // is the contrast that Clear must remove.
    w.timers->AddTimeEvent("d_future", 60);
    w.timers->AddTimeEvent("some_window_timer", 60);
    w.timers->Clear();
    EXPECT_TRUE(w.HasTimer("d_a"));
    EXPECT_TRUE(w.HasTimer("d_future")) << "any promotion item's id, active or not";
    EXPECT_TRUE(w.HasTimer(std::string(ShopManager::INFINITY_PROMOTIONS)));
    EXPECT_FALSE(w.HasTimer("some_window_timer"));
}

TEST(ShopCatalogue, WithoutTheRemoteFileTheContentShopsServeAndAreNeverPromoted) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing", ""},
        {"not a catalogue", "\xEF\xBB\xBF{\"items\": [oops"},
        {"too short", "ab"},
    };
    for (const auto& [what, text] : cases) {
        ShopWorld w;
        if (!text.empty()) {
            w.ServeText(text);
        }
        // The window is open at kNow, so the item stays inactive only because it comes from a
        // content shop, not because of its dates.
        w.ContentShop(Json::array(
            {Promoted(MoneyRow("content_coins", 0, 10), "d_content", kNow - 5, kNow + 500)}));
        w.LoadCatalogue();
        EXPECT_TRUE(w.shop->Inited()) << what;
        EXPECT_EQ(w.shop->RemoteShop(), nullptr) << what;
        EXPECT_EQ(Ids(w.shop->GetPaymentItems("orvo")), (std::vector<std::string>{"content_coins"}))
            << what;
        // Content shops belong to a map, so an unknown map gets nothing, unlike the remote
        // catalogue, which answers for any map name.
        EXPECT_TRUE(w.shop->GetPaymentItems("no_such_map").empty()) << what;
        EXPECT_TRUE(w.shop->AllPromotionItems().empty()) << what;
        w.game->StepSeconds(2.0);
        EXPECT_TRUE(w.Active().empty()) << what;
        EXPECT_FALSE(w.HasTimer("d_content")) << what;
        EXPECT_FALSE(w.HasTimer(std::string(ShopManager::INFINITY_PROMOTIONS))) << what;
    }
}

TEST(ShopCatalogue, BestOfferIsTheCheapestUnitAmongActivePromotions) {
    ShopWorld w;
    // Store prices: 1.99 for 1000 and 9.99 for 6000 coins; 5 crystals for 5000.
    w.platform->store().SetCatalogue(
        {{"m_small", engine::ProductType::Consumable, 1.99, "USD", "", "Small", true},
         {"m_big", engine::ProductType::Consumable, 9.99, "USD", "", "Big", true}});
    Json ingame = Promoted(Row("g_crystals", 0, 5000), "d_g", kNow - 5, kNow + 500);
    ingame["bonusPrice"] = 5;
    ingame["bonusCurrency"] = 3;
    Json tieA = Promoted(Row("tie_a", 1, 100), "d_ta", kNow - 5, kNow + 500);
    tieA["bonusPrice"] = 10;
    Json tieB = tieA;
    tieB["id"] = "tie_b";
    // Its own discount id keeps tie_b from sharing a timer with tie_a, leaving two separate
    // promotions with the same price of 10 for 100.
    tieB["discountId"] = "d_tb";
    w.ServeShop(Json::array({
        Promoted(MoneyRow("m_small", 0, 1000), "d_s", kNow - 5, kNow + 500),
        Promoted(MoneyRow("m_big", 0, 6000), "d_b", kNow - 5, kNow + 500),
        Promoted(MoneyRow("m_idle", 2, 6000), "d_idle", kNow + 100, kNow + 500),
        ingame,
        tieA,
        tieB,
    }));
    w.LoadCatalogue();
    const auto main = ShopItem::Category::MAIN_CURRENCY;
    // The store is not ready: its money items cannot be priced.
    EXPECT_EQ(w.shop->GetBestOfferShopItemInCategory("orvo", main), nullptr);
    w.purchasing->Initialize();
    // The store does not answer within the Initialize call, so frames are stepped before its state
    // is checked.
    w.game->StepFrames(2);
    ASSERT_TRUE(w.purchasing->IsInitialized());
    const ShopItem* best = w.shop->GetBestOfferShopItemInCategory("orvo", main);
    ASSERT_NE(best, nullptr);
    // Price divided by amount is 0.00199 for m_small, about 0.00167 for m_big and 0.001 for
    // g_crystals, which is the lowest.
    EXPECT_EQ(best->id, "g_crystals");
    const ShopItem* tie =
        w.shop->GetBestOfferShopItemInCategory("orvo", ShopItem::Category::SPECIAL_CURRENCY);
    ASSERT_NE(tie, nullptr);
    // With equal unit prices the item that comes first in the catalogue wins.
    EXPECT_EQ(tie->id, "tie_a");
    // A category whose promotion has not started has no best offer.
    EXPECT_EQ(w.shop->GetBestOfferShopItemInCategory("orvo", ShopItem::Category::ENERGY), nullptr);
}

TEST(ShopCatalogue, ALoadedRecordLosesItsLegacyListAndKeepsTheNewestGrantedIds) {
    ShopWorld w;
    ShopData loaded;
    loaded.pernamentEnergy = true;
    loaded.promotions = std::vector<PromotionData>{PromotionData{}};
    // Five ids over the limit. The literals below assume a limit of 200: t0 to t204 are loaded, t0
    // to t4 are dropped, and t5 becomes the oldest. Changing the limit means changing them too.
    for (size_t i = 0; i < ShopData::MAX_GRANTED_TRANSACTIONS + 5; ++i) {
        loaded.grantedTransactions.push_back(fmt::format("t{}", i));
    }
    w.shop->SetSaveData(loaded);
    const ShopData& kept = w.shop->SaveData();
    EXPECT_TRUE(kept.pernamentEnergy);
    EXPECT_FALSE(kept.promotions.has_value());
    ASSERT_EQ(kept.grantedTransactions.size(), ShopData::MAX_GRANTED_TRANSACTIONS);
    EXPECT_EQ(kept.grantedTransactions.front(), "t5");
    EXPECT_FALSE(w.shop->IsTransactionGranted("t4"));
    EXPECT_TRUE(w.shop->IsTransactionGranted("t204"));
    w.shop->AddGrantedTransaction("t204");
    // The list is already full, so the new id pushes out the oldest one, t5, and the size stays at
    // the limit.
    w.shop->AddGrantedTransaction("new");
    EXPECT_EQ(w.shop->SaveData().grantedTransactions.size(), ShopData::MAX_GRANTED_TRANSACTIONS);
    EXPECT_EQ(w.shop->SaveData().grantedTransactions.back(), "new");
    EXPECT_FALSE(w.shop->IsTransactionGranted("t5"));
}

}  // namespace
}  // namespace game
