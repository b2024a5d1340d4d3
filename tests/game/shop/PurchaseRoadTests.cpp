#include "engine/io/AtomicFile.h"
#include "engine/platform/StoreSignature.h"
#include "game/loot/LootBoxManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/shop/SafeStoreItem.h"
#include "game/shop/StorePayments.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/game/shop/ShopWorld.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;
using Json = nlohmann::ordered_json;
using R = Config::Resources;
using engine::ProductType;
using engine::StoreProduct;

// Each tuple is type, behaviour and value. For example {2, 4, 1000} becomes
// {"Type":2,"ItemBehaviour":4,"Value":1000}, which the tests below see arrive as 1000 of the main
// currency.
Json Rewards(std::initializer_list<std::tuple<int, int, int>> rows) {
    // Made an array from the start, so an empty list gives [] and not null.
    Json out = Json::array();
    for (auto [type, behaviour, value] : rows) {
        out.push_back({{"Type", type}, {"ItemBehaviour", behaviour}, {"Value", value}});
    }
    return out;
}

// The assignment replaces any rewards already in the row, so the item grants just the rows passed
// in.
Json Item(const std::string& id, Json rewards) {
    Json r = MoneyRow(id, 0, 1);
    r["rewards"] = std::move(rewards);
    return r;
}

// A remote catalogue with one item of each kind the road grants, and the
// store's prices for it.
Json RoadCatalogue() {
    // A second item with its own id but the store id of p_coins. It comes after p_coins in the
    // catalogue, so delivering p_coins must give 1000 coins and not this item's 5.
    Json copy = Item("p_coins_copy", Rewards({{2, 4, 5}}));
    for (const char* k : {"googlePlayPackageId", "appStorePackageId", "amazonStorePackageId",
                          "steamStorePackageId"}) {
        // The id is set for all four stores, so the clash does not depend on which of these keys
        // is read.
        copy[k] = "p_coins";
    }
    // One item that the store knows under two ids: p_disc for the regular price and p_sale as its
    // bonus id. A purchase under either one gives the same 7 coins.
    Json discounted = Item("p_disc", Rewards({{2, 4, 7}}));
    for (const char* k : {"bonusGooglePlayPackageId", "bonusAppStorePackageId",
                          "bonusAmazonStorePackageId", "bonusSteamStorePackageId"}) {
        discounted[k] = "p_sale";
    }
    // Priced at 20 of an in-game currency instead of money, so it must get no entry in the product
    // table.
    Json crystals = Row("c_energy", 2, 0);
    crystals["price"] = 20;
    crystals["currency"] = 3;
    return Json::array({
        Item("p_coins", Rewards({{2, 4, 1000}})),
        copy,
        Item("p_double", Rewards({{5, 1, 0}})),
        Item("p_mixed", Rewards({{2, 4, 50}, {5, 0, 0}})),
        discounted,
        Item("p_book", Rewards({{19, 3, 2}})),
        Item("p_forever", Rewards({{5, 2, 0}})),
        crystals,
    });
}

// p_ghost is priced here but has no catalogue item, which gives a purchase the store can deliver
// and the game cannot grant. p_coins_copy is left out because it sells under p_coins.
std::vector<StoreProduct> RoadPrices() {
    std::vector<StoreProduct> out;
    for (const char* id : {"p_coins", "p_double", "p_mixed", "p_disc", "p_sale", "p_book",
                           "p_forever", "p_ghost", "coins_small", "safe_small"}) {
        out.push_back({id, ProductType::Consumable, 0.99, "USD", "", id, true});
    }
    return out;
}

// The catalogue is written before the boot, since the game is given its folder as a file URL.
// Content and player data get sibling folders, so the save never mixes with the served files.
std::unique_ptr<testsupport::TestGame> BootRoad(const testsupport::TempDir& dir) {
    ServerWithShop(dir.path() / "server", RoadCatalogue());
    BootOptions o;
    o.contentUrl = "file://" + (dir.path() / "server").string();
    o.prices = RoadPrices();
    return BootShop(dir.path() / "data", o);
}

// A receipt in the store's shape, signed with `key`.
std::string SignedReceipt(const std::string& key, const std::string& product,
                          const std::string& transaction) {
    // The text is serialised once, and that same string is both signed and embedded. The signature
    // covers its exact bytes, so dumping the object again with another spacing or key order would
    // break it.
    std::string text = nlohmann::json({{"orderId", transaction}, {"productId", product}}).dump();
    std::string payload =
        nlohmann::json({{"json", text}, {"signature", engine::StoreSignature::Sign(key, text)}})
            .dump();
    // The payload goes in as a string, so a reader parses three times: the receipt, its payload,
    // then the signed text inside that.
    return nlohmann::json({{"Store", "GooglePlay"}, {"Payload", payload}}).dump();
}

// Follows one purchase through every place it leaves a trace: the balance, the completion event,
// the store, the save, the analytics log and the game server. A second purchase then shows that
// the road is free again.
TEST(PurchaseRoad, ABoughtPackIsGrantedReportedSavedAndOnlyThenConfirmed) {
    testsupport::TempDir dir;
    devserver::GameServer::Options so;
    so.database = dir.path() / "game.sqlite";
    devserver::GameServer server(so);
    std::string error;
    // Port 0 lets the system pick a free port, so the base URL is read only after the start.
    ASSERT_TRUE(server.Start(0, &error)) << error;
    BootOptions o;
    o.serverUrl = server.BaseUrl();
    const auto data = dir.path() / "data";
    auto game = BootShop(data, o);
    SimpleGameServerManager* client = GameManager::SimpleGameServerManager.Get();
    ASSERT_NE(client, nullptr);
    // The server's counts at the end are looked up by player id, so the client must have one
    // before anything is bought.
    ASSERT_TRUE(startup_test::Until(*game, [&] { return !client->PlayerId().empty(); }));
    ASSERT_TRUE(Road().IsPurchaseAvailable());

    std::vector<std::string> completed;
    auto sub = Road().OnItemPurchaseCompleted.Subscribe(
        [&](const IAPProduct& p) { completed.push_back(p.Definition.id); });
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    Road().BuyProduct("coins_small");
    EXPECT_FALSE(Road().IsPurchaseAvailable()) << "one purchase at a time";
    Road().BuyProduct("coins_small");  // a second tap while it runs
    // Neither the repeated tap nor the unknown id may reach the store, which is why the count of
    // started purchases stays at 1.
    Road().BuyProduct("unknown_pack");
    EXPECT_EQ(StandIn(*game).purchasesStarted(), 1);
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000);
    EXPECT_EQ(completed, (std::vector<std::string>{"coins_small"}));
    EXPECT_TRUE(StandIn(*game).held().empty()) << "confirmed once the save held it";
    // Read back from disk, so this shows what a new start would find and not merely what the
    // running game holds.
    SaveData saved = SavedGame(data);
    EXPECT_EQ(SavedAmount(saved, R::MAIN_CURRENCY), coins + 1000);
    EXPECT_EQ(SavedGrants(saved).size(), 1u);

    // The reports, in their order.
    std::vector<std::string> seen;
    for (const Logged& l : AnalyticsLog(data)) {
        // The substring catches attempt_to_purchase, purchase_completed, inapp_purchase_199 and
        // the social event. The other two names do not contain it and have to be listed.
        bool purchase = l.event.find("purchase") != std::string::npos ||
                        l.event == "real_payment" || l.event == "transaction";
        if (purchase) {
            seen.push_back(l.service + " " + l.event);
            if (l.event == "purchase_completed" || l.event == "attempt_to_purchase") {
                EXPECT_EQ(l.params.value("product_id", ""), "coins_small") << l.event;
            }
        }
    }
    // The whole list is compared, so a missing, doubled or reordered report fails. The attempt
    // reaches all three analytics services before any completion, and the payment reports come
    // last.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "engine_analytics attempt_to_purchase",
                        "app_analytics attempt_to_purchase",
                        "game_analytics attempt_to_purchase",
                        "engine_analytics purchase_completed",
                        "app_analytics purchase_completed",
                        "game_analytics purchase_completed",
                        "app_analytics inapp_purchase_199",
                        "game_analytics inapp_purchase_199",
                        "game_analytics real_payment",
                        "attribution transaction",
                        "social purchase",
                    }));
    // Reports travel to the server while frames run. Counting before the queue is empty would race
    // with requests still on their way.
    ASSERT_TRUE(startup_test::Until(*game, [&] { return client->PendingRequests() == 0; }));
    EXPECT_EQ(server.EventCount(client->PlayerId(), 3), 1);
    EXPECT_EQ(server.PurchaseCount(client->PlayerId(), "coins_small"), 1);

    // Once it has ended, a new tap buys again.
    ASSERT_TRUE(Road().IsPurchaseAvailable());
    Road().BuyProduct("coins_small");
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 2000);
    // The second purchase has its own transaction, so the list grows to 2 even though the product
    // is the same.
    EXPECT_EQ(SavedGrants(SavedGame(data)).size(), 2u);
    server.Stop();
}

// A failed or cancelled purchase raises the failure event and frees the road. A pending one does
// neither a grant nor a failure until the store approves it.
TEST(PurchaseRoad, FailedCancelledAndWaitingPurchasesGrantAndReportNothing) {
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    auto game = BootShop(data);
    std::vector<std::string> failed;
    // The event passes a pointer that may be null when there is no product, so the handler checks
    // it before reading the id.
    auto sub = Road().OnItemPurchaseFailed.Subscribe(
        [&](const IAPProduct* p) { failed.push_back(p != nullptr ? p->Definition.id : "none"); });
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    // The full text is kept, so the later comparison notices any change in the save and not only a
    // change in coins.
    const std::string saveBefore =
        engine::FileUtil::ReadBytes(data / std::string(PlayerManager::SaveFileName)).Text();
    for (auto outcome : {engine::PurchaseOutcome::Failed, engine::PurchaseOutcome::Cancelled}) {
        StandIn(*game).QueueOutcome(outcome);
        Road().BuyProduct("coins_small");
        game->StepFrames(3);
        EXPECT_TRUE(Road().IsPurchaseAvailable());
    }
    EXPECT_EQ(failed, (std::vector<std::string>{"coins_small", "coins_small"}));
    // Waiting for someone's approval: nothing yet.
    StandIn(*game).QueueOutcome(engine::PurchaseOutcome::Pending);
    Road().BuyProduct("coins_small");
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins);
    EXPECT_EQ(CountLogged(data, "engine_analytics", "purchase_completed"), 0);
    EXPECT_EQ(engine::FileUtil::ReadBytes(data / std::string(PlayerManager::SaveFileName)).Text(),
              saveBefore);
    // The attempts are still logged, one each for the failed, cancelled and pending purchase; only
    // the completion report is withheld.
    EXPECT_EQ(CountLogged(data, "engine_analytics", "attempt_to_purchase"), 3);
    // Approved: it comes as a completed purchase.
    StandIn(*game).ApprovePending();
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000);
    // Still the two earlier failures, so the wait for approval was never reported as one.
    EXPECT_EQ(failed.size(), 2u);
}

// Delivers one product after another into the same game and checks what each adds. Every
// transaction must end either granted and released by the store, or not granted and still held.
TEST(PurchaseRoad, EachRowGrantsByItsKindAndWhatCannotBeGrantedWaitsWithTheStore) {
    testsupport::TempDir dir;
    auto game = BootRoad(dir);
    Warnings waits("waits, nothing granted");
    struct Case {
        const char* product;
        const char* transaction;
        int32_t main;
        int32_t energy;  // in basic energies
        bool granted;
    };
    // Expected gains follow from the rows in RoadCatalogue. For p_mixed, {2, 4, 50} gives 50 coins
    // and {5, 0, 0} gives one basic energy, while the {5, 1, 0} of p_double gives two.
    const std::vector<Case> cases = {
        {"p_coins", "t_coins", 1000, 0, true},  // the first item of a shared id keeps it
        {"p_double", "t_double", 0, 2, true},   // an energy row grants through its effect only
        {"p_mixed", "t_mixed", 50, 1, true},
        {"p_sale", "t_sale", 7, 0, true},        // a discounted item under its sale id
        {"p_disc", "t_disc", 7, 0, true},        // ... and under its regular id
        {"p_book", "t_book", 0, 0, true},        // two special books, counted below
        {"p_ghost", "t_ghost", 0, 0, false},     // the store sells it, no item of this run does
        {"safe_small", "t_safe", 500, 0, true},  // the safe's caps, its window closed
    };
    // Taken before the loop, as the books are checked once after all deliveries: only p_book adds
    // any, so the total must rise by exactly 2.
    const int32_t books = GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX);
    for (const Case& c : cases) {
        // Read again for each case because the balances build up across the loop; only the
        // difference belongs to this product.
        const int32_t main = Amount(R::MAIN_CURRENCY);
        const int32_t energy = Amount(R::ENERGY);
        StandIn(*game).DeliverUnfinished(c.product, c.transaction);
        game->StepFrames(3);
        EXPECT_EQ(Amount(R::MAIN_CURRENCY) - main, c.main) << c.product;
        EXPECT_EQ(Amount(R::ENERGY) - energy, c.energy * BasicEnergy()) << c.product;
        EXPECT_EQ(ShopService().IsTransactionGranted(c.transaction), c.granted) << c.product;
        EXPECT_EQ(Holds(StandIn(*game), c.transaction), !c.granted) << c.product;
    }
    // The waiting ones are offered again while the game runs; each is logged once.
    const int32_t main = Amount(R::MAIN_CURRENCY);
    game->StepSeconds(3.0);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), main);
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX), books + 2);
    EXPECT_TRUE(Holds(StandIn(*game), "t_ghost"));
    EXPECT_FALSE(Holds(StandIn(*game), "t_safe"));
    EXPECT_EQ(waits.lines.size(), 1u);
    const game::SaveData saved = SavedGame(dir.path() / "data");
    // Transactions are saved in the order they were granted, and t_ghost is missing because
    // nothing was granted for it.
    EXPECT_EQ(SavedGrants(saved),
              (std::vector<std::string>{"t_coins", "t_double", "t_mixed", "t_sale", "t_disc",
                                        "t_book", "t_safe"}));
    ASSERT_TRUE(saved.LootBoxElementData.has_value());
}

TEST(PurchaseRoad, PermanentEnergyBoughtForMoneyIsKeptAndStopsEnergyChanges) {
    testsupport::TempDir dir;
    auto game = BootRoad(dir);
    // The flag must start out false, or the checks after the delivery would prove nothing.
    ASSERT_FALSE(ShopService().SaveData().pernamentEnergy);
    StandIn(*game).DeliverUnfinished("p_forever", "t_forever");
    game->StepFrames(3);
    EXPECT_TRUE(ShopService().SaveData().pernamentEnergy);
    EXPECT_TRUE(SavedGame(dir.path() / "data").shopData->pernamentEnergy);
    const int32_t energy = Amount(R::ENERGY);
    // With the permanent flag set, taking 10 away must leave the amount as it was.
    GameManager::PlayerManager->AddResource(R::ENERGY, -10);
    EXPECT_EQ(Amount(R::ENERGY), energy);
}

// Checks how ids map to items: a shared id keeps its first item, a discounted item appears under
// both of its ids, and an item sold for in-game currency is absent.
TEST(PurchaseRoad, TheProductTableHoldsEachIdOnceForTheFirstItemThatBringsIt) {
    testsupport::TempDir dir;
    auto game = BootRoad(dir);
    const ProductTable& table = Road().storeItems();
    std::vector<std::string> keys;
    for (const auto& [id, item] : table.entries()) {
        keys.push_back(id);
    }
    // Catalogue order, the sale id before the regular one, then the sample special
    // offers in file order, the sample promotions (the daily deal, then each tier
    // of the builder's bundle), then the map's safes.
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "p_coins", "p_double", "p_mixed", "p_sale", "p_disc", "p_book", "p_forever",
                  "offer_lucy_bundle", "offer_henry_pack", "offer_ada_books",
                  "promotion_daily_deal", "promotion_builders_small", "promotion_builders_medium",
                  "promotion_builders_large", "safe_small", "safe_tools"}));
    // Both ids lead to the same object, not to two equal copies.
    EXPECT_EQ(table.Find("p_sale"), table.Find("p_disc"));
    // The item's own id tells the two claimants apart: p_coins_copy under this key would mean that
    // the later item had replaced the first.
    const auto* coins = dynamic_cast<const ShopItem*>(table.Find("p_coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->id, "p_coins");
    EXPECT_NE(dynamic_cast<const SafeStoreItem*>(table.Find("safe_small")), nullptr);
    EXPECT_EQ(table.Find("c_energy"), nullptr);

    // Built once: a second start-up call changes nothing and grants stay single.
    Road().Initialize();
    EXPECT_EQ(Road().storeItems().size(), keys.size());
    // Had the second Initialize subscribed to the store again, this purchase could give 2000 coins
    // or two completion events instead of one of each.
    const int32_t main = Amount(R::MAIN_CURRENCY);
    int completed = 0;
    auto sub = Road().OnItemPurchaseCompleted.Subscribe([&](const IAPProduct&) { ++completed; });
    Road().BuyProduct("p_coins");
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), main + 1000);
    EXPECT_EQ(completed, 1);
}

// The transaction id decides whether a delivery is new, not the product id. A repeat must change
// no balance and send no report.
TEST(PurchaseRoad, AGrantedTransactionDeliveredAgainIsOnlyConfirmed) {
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    auto game = BootShop(data);
    int completed = 0;
    auto sub = Road().OnItemPurchaseCompleted.Subscribe([&](const IAPProduct&) { ++completed; });
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    StandIn(*game).DeliverUnfinished("coins_small", "again_1");
    game->StepFrames(3);
    ASSERT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000);
    const int reports = CountLogged(data, "engine_analytics", "purchase_completed");
    // A repeat still has to be confirmed. If the game merely ignored it, the store would go on
    // holding the purchase.
    for (int i = 0; i < 2; ++i) {
        StandIn(*game).DeliverUnfinished("coins_small", "again_1");
        game->StepFrames(3);
        EXPECT_TRUE(StandIn(*game).held().empty());
    }
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CountLogged(data, "engine_analytics", "purchase_completed"), reports);
}

// Calls the receipt check directly, without a game. Each case departs from the valid one, so a
// refusal can be traced to a single cause.
TEST(PurchaseRoad, ReceiptsMustBeSignedForTheDeliveredProductAndTransaction) {
    auto pair = engine::StoreSignature::Generate();
    auto other = engine::StoreSignature::Generate();
    ASSERT_TRUE(pair && other);
    const std::string good = SignedReceipt(pair->privateKey, "coins_small", "t1");
    struct Case {
        const char* what;
        std::string receipt;
        std::string product;
        std::string transaction;
        std::string key;
        bool ok;
    };
    // With no transaction, the signed text and the argument agree on the empty id, yet the receipt
    // is refused: without an id a repeat could not be recognised. An empty key also refuses
    // instead of skipping the check.
    const std::vector<Case> cases = {
        {"valid", good, "coins_small", "t1", pair->publicKey, true},
        {"another key", SignedReceipt(other->privateKey, "coins_small", "t1"), "coins_small", "t1",
         pair->publicKey, false},
        {"another product", good, "coins_big", "t1", pair->publicKey, false},
        {"another transaction", good, "coins_small", "t2", pair->publicKey, false},
        {"no transaction", SignedReceipt(pair->privateKey, "coins_small", ""), "coins_small", "",
         pair->publicKey, false},
        {"no key set", good, "coins_small", "t1", "", false},
        {"not JSON", "{oops", "coins_small", "t1", pair->publicKey, false},
        {"no payload", R"({"Store":"GooglePlay"})", "coins_small", "t1", pair->publicKey, false},
        {"payload not text", R"({"Payload":{"json":"x","signature":"y"}})", "coins_small", "t1",
         pair->publicKey, false},
        {"signature of junk", R"({"Payload":"{\"json\":\"{}\",\"signature\":\"AAAA\"}"})",
         "coins_small", "t1", pair->publicKey, false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(StorePayments::CheckReceipt(c.receipt, c.product, c.transaction, c.key, why),
                  c.ok)
            << c.what;
        // The reason is filled in exactly when the receipt is refused, so callers can log it
        // without testing for an empty text.
        EXPECT_EQ(why.empty(), c.ok) << c.what;
    }
}

TEST(PurchaseRoad, ForgedReceiptsGrantConfirmAndRecordNothingAndStayOutOfTheLog) {
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    std::vector<std::string> log;
    // Added before the boot so that start-up lines are caught too. The sink refers to the local
    // vector and is removed before that vector is read.
    int sink =
        engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
    int32_t coins = 0;
    {
        BootOptions o;
        o.platform.storeReceipts = "forged";
        // The form is product, colon, transaction.
        o.platform.storeDeliveries = {"coins_small:forged_1"};
        auto game = BootShop(data, o);
        coins = Amount(R::MAIN_CURRENCY);
        game->StepSeconds(2.0);
        EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins);
        EXPECT_FALSE(ShopService().IsTransactionGranted("forged_1"));
        EXPECT_TRUE(Holds(StandIn(*game), "forged_1")) << "not confirmed";
        EXPECT_EQ(CountLogged(data, "engine_analytics", "purchase_completed"), 0);
    }
    engine::Log::RemoveSink(sink);
    bool said = false;
    for (const std::string& line : log) {
        // Both parts must be in one line, so the refusal is logged together with the transaction
        // it concerns.
        said = said || (line.find("forged_1") != std::string::npos &&
                        line.find("not granted") != std::string::npos);
        // These are pieces of the receipt's JSON. The quote after signature limits the match to a
        // key, so a message may still use the plain word.
        EXPECT_EQ(line.find("Payload"), std::string::npos) << line;
        EXPECT_EQ(line.find("signature\""), std::string::npos) << line;
        EXPECT_EQ(line.find("orderId"), std::string::npos) << line;
    }
    EXPECT_TRUE(said);
    EXPECT_TRUE(SavedGrants(SavedGame(data)).empty());

    // The store kept it; with receipts that check it is granted once.
    for (int start = 0; start < 2; ++start) {
        // No delivery is set here, so the purchase can only come from what the store kept in the
        // data folder. The second start must still show 1000 more coins, not 2000.
        auto game = BootShop(data);
        game->StepFrames(3);
        EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000) << "start " << start;
        EXPECT_TRUE(StandIn(*game).held().empty());
    }
}

TEST(PurchaseRoad, ASaveThatFailsLeavesThePurchaseWithTheStoreAndTheNextStartGrantsItOnce) {
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    int32_t coins = 0;
    {
        auto game = BootShop(data);
        coins = Amount(R::MAIN_CURRENCY);
        // Every write fails: the store's file and the save alike.
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Rename);
        StandIn(*game).DeliverUnfinished("coins_small", "lost_save");
        game->StepFrames(3);
        // The failure is set through a static call and does not end with the game, so it is
        // cleared before the later starts need to write.
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
        EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000) << "granted in play";
        EXPECT_TRUE(Holds(StandIn(*game), "lost_save")) << "the store was not told";
        // The run ends here, before any other save.
    }
    // The disk still has the old balance although play showed 1000 more, so granting again at the
    // next start does not double the coins.
    EXPECT_EQ(SavedAmount(SavedGame(data), R::MAIN_CURRENCY), coins);
    EXPECT_TRUE(SavedGrants(SavedGame(data)).empty());
    // The completion was reported even though the save failed. The grant at the next start reports
    // again, which is why the count becomes 2 below.
    EXPECT_EQ(CountLogged(data, "engine_analytics", "purchase_completed"), 1);
    // The store still holds it (delivered again as it is every run) and the save
    // never had it: granted once.
    BootOptions o;
    o.platform.storeDeliveries = {"coins_small:lost_save"};
    // Start 0 grants the purchase. Start 1 gets the same delivery with the transaction already in
    // the save, so it only confirms.
    for (int start = 0; start < 2; ++start) {
        auto game = BootShop(data, o);
        game->StepFrames(3);
        EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000) << "start " << start;
        EXPECT_TRUE(StandIn(*game).held().empty()) << "start " << start;
        EXPECT_EQ(SavedGrants(SavedGame(data)), (std::vector<std::string>{"lost_save"}));
        // Granted and reported by the first of these starts only.
        EXPECT_EQ(CountLogged(data, "engine_analytics", "purchase_completed"), 2);
    }
}

TEST(PurchaseRoad, OverTheDevServerTheRemoteShopServesItsPromotionAndA404KeepsTheContentShops) {
    const Json remote = GeneratedRemoteShop();
    int64_t start = 0;
    // Takes the start time from the sample itself, so the test keeps working when the sample's
    // dates change. If several items had a discount id, the last would count.
    for (const auto& item : remote["items"]) {
        if (!item.value("discountId", std::string()).empty()) {
            start = item["startTimestamp"].get<int64_t>();
        }
    }
    ASSERT_GT(start, 0) << "the sample's timed promotion";
    // The second round passes a null catalogue. RemoteShop() is then null and no promotions are
    // active, but the shops from the content still sell coins_big and energy_double.
    for (bool served : {true, false}) {
        testsupport::TempDir dir;
        ServerWithShop(dir.path() / "server", served ? remote["items"] : Json());
        devserver::DevServer http(dir.path() / "server");
        std::string error;
        ASSERT_TRUE(http.Start(0, &error)) << error;
        BootOptions o;
        o.contentUrl = "http://127.0.0.1:" + std::to_string(http.Port());
        // Sets the game's clock one hour into the promotion; the timestamp is in seconds and the
        // option in milliseconds.
        o.startUnixMs = (start + 3600) * 1000;
        const auto data = dir.path() / "data";
        auto game = BootShop(data, o);
        ASSERT_TRUE(ShopService().Inited());
        EXPECT_EQ(ShopService().RemoteShop() != nullptr, served);
        EXPECT_EQ(Ids(ShopService().ActivePromotionItems()),
                  served ? (std::vector<std::string>{"coins_big", "tools_sale", "energy_sale",
                                                     "book_sale"})
                         : std::vector<std::string>{});
        const ProductTable& table = Road().storeItems();
        // This sale id comes only with the remote shop, unlike the two ids below it, which are
        // found in both rounds.
        EXPECT_EQ(table.Find("coins_big_sale") != nullptr, served);
        EXPECT_NE(table.Find("coins_big"), nullptr);
        EXPECT_NE(table.Find("energy_double"), nullptr);

        const int32_t coins = Amount(R::MAIN_CURRENCY);
        Road().BuyProduct("coins_small");
        game->StepFrames(3);
        EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 1000);
        std::vector<std::string> events;
        for (const Logged& l : AnalyticsLog(data)) {
            if (l.service == "engine_analytics" && l.event.find("purchase") != std::string::npos) {
                events.push_back(l.event + " " + l.params.value("product_id", ""));
            }
        }
        EXPECT_EQ(events, (std::vector<std::string>{"attempt_to_purchase coins_small",
                                                    "purchase_completed coins_small"}));
        // The game goes first, so it is not left running against a stopped server.
        game.reset();
        http.Stop();
    }
}

TEST(PurchaseRoad, DoubleEnergyPackFromTheSampleShopGivesTwiceTheBasicEnergy) {
    testsupport::TempDir dir;
    auto game = BootShop(dir.path() / "data");
    const int32_t energy = Amount(R::ENERGY);
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    Road().BuyProduct("energy_double");
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::ENERGY), energy + 2 * BasicEnergy());
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins);
    // A product the store does not price cannot be bought.
    EXPECT_FALSE(Road().GetProduct("coins_unpriced").has_value());
    // The refused purchase must not leave the road marked as busy, or no later purchase could
    // start.
    Road().BuyProduct("coins_unpriced");
    EXPECT_TRUE(Road().IsPurchaseAvailable());
}

TEST(PurchaseRoad, NoAdsSetsTheFlagAndTellsTheAdsAndAMissingListDoesNothing) {
    testsupport::TempDir dir;
    auto game = BootShop(dir.path() / "data");
    int told = 0;
    GameManager::EventManager->Add(EventManager::NO_INTERSTITIAL_ADS, nullptr, "test",
                                   [&] { ++told; });
    const int32_t energy = Amount(R::ENERGY);
    // A missing list and an empty one are both accepted and have no effect: the flag stays off and
    // no event is sent.
    PurchasingManager::ApplyBehaviours(std::nullopt);
    PurchasingManager::ApplyBehaviours(std::vector<StoreBehaviour>{});
    EXPECT_FALSE(GameManager::PlayerManager->NoAds());
    EXPECT_EQ(told, 0);
    PurchasingManager::ApplyBehaviours(std::vector<StoreBehaviour>{StoreBehaviour::NO_ADS});
    EXPECT_TRUE(GameManager::PlayerManager->NoAds());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Amount(R::ENERGY), energy);
    // The handler refers to a local counter, so it is removed under the same key before that
    // counter goes away.
    GameManager::EventManager->Remove(EventManager::NO_INTERSTITIAL_ADS, nullptr, "test");
}

TEST(PurchaseRoad, TheBackendListsProductsRestoresAndKnowsABoughtOne) {
    testsupport::TempDir dir;
    auto game = BootShop(dir.path() / "data");
    // The road exposes its payments through a general interface; the cast reaches the listing,
    // restore and purchased calls used below.
    auto* backend = dynamic_cast<StorePayments*>(&Road().payments());
    ASSERT_NE(backend, nullptr);
    std::vector<std::string> ids;
    for (const IAPProduct& p : backend->GetAllProducts()) {
        ids.push_back(p.Definition.id);
    }
    // The store prices every id of the table.
    EXPECT_EQ(ids.size(), Road().storeItems().size());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "gems_big"), 1);
    std::optional<IAPProduct> coins = Road().GetProduct("coins_small");
    ASSERT_TRUE(coins.has_value());
    EXPECT_EQ(coins->Metadata.localizedPriceString, "$1.99");
    EXPECT_EQ(coins->Metadata.isoCurrencyCode, "USD");
    // The answer depends on the product object and not on its id: the listed coins_small is not
    // purchased, while the one handed over by the completion event is.
    EXPECT_FALSE(backend->IsPurchased(*coins)) << "a listed product is not a purchase";

    // The product is copied out of the handler, as its reference need not outlive the call.
    std::optional<IAPProduct> bought;
    auto sub = Road().OnItemPurchaseCompleted.Subscribe([&](const IAPProduct& p) { bought = p; });
    Road().BuyProduct("coins_small");
    game->StepFrames(3);
    ASSERT_TRUE(bought.has_value());
    EXPECT_TRUE(backend->IsPurchased(*bought));

    std::vector<bool> restored;
    auto sub2 = Road().OnRestoreTransaction.Subscribe([&](bool ok) { restored.push_back(ok); });
    backend->RestoreTransactions();
    // Changed between the two calls and before any frame is stepped. The results true and false
    // show that each restore keeps the outcome set when it was called.
    StandIn(*game).SetRestoreSucceeds(false);
    backend->RestoreTransactions();
    game->StepFrames(3);
    EXPECT_EQ(restored, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace game
