/*
 * Exercises the local store through its whole purchase cycle, with the main thread queue drained
 * by hand in place of frames. A purchase is written to the store's file, reported on a later
 * drain, and held until it is confirmed with its product and transaction id. Building a second
 * StoreRun over the same file plays a restart, which is how the tests check that unconfirmed
 * purchases return and confirmed ones do not. The rest covers signed receipts, damaged files, and
 * the parsing of price lists and delivery settings.
 */
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/JsonUtil.h"
#include "engine/platform/LocalStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/StoreSignature.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testsupport::TempDir;

namespace {

// Leaves out gems_big, which StoreRun registers, so that one registered product has no price.
std::vector<StoreProduct> Prices() {
    return {{"coins_small", ProductType::Consumable, 1.99, "USD", "", "Coins", true},
            {"energy_double", ProductType::Consumable, 0.99, "EUR", "", "Energy", true}};
}

// Sets nothing but the id; the price and currency the tests read come from the store's own
// catalogue.
std::vector<StoreProduct> Registered(std::vector<std::string> ids) {
    std::vector<StoreProduct> out;
    for (auto& id : ids) {
        StoreProduct p;
        p.id = std::move(id);
        out.push_back(std::move(p));
    }
    return out;
}

// One run of the stand-in on a data folder: a new object over the same file,
// the way each start of the game makes one.
struct StoreRun {
    // Declared before the store that is built on it, so it is destroyed after the store. The
    // subscriptions, declared last, go first.
    MainThreadQueue queue;
    std::unique_ptr<LocalStore> store;
    std::vector<PurchaseResult> completed;
    std::vector<Subscription> subs;

    explicit StoreRun(const std::filesystem::path& file) {
        store = std::make_unique<LocalStore>(queue, file);
        store->SetCatalogue(Prices());
        // Subscribed before Start, so purchases that come back during initialisation are recorded.
        // The handler captures this, so a StoreRun must stay where it was built.
        subs.push_back(store->purchaseCompleted.Subscribe(
            [this](const PurchaseResult& r) { completed.push_back(r); }));
    }
    void Start() {
        store->Initialize(Registered({"coins_small", "energy_double", "gems_big"}));
        // Initialisation answers through the queue; without this drain the store would not be
        // ready when Start returns.
        queue.Drain();
    }
    void Frame() { queue.Drain(); }
};

// The purchase text the receipt signs, or empty.
std::string SignedText(const std::string& receipt) {
    auto outer = JsonUtil::Parse(receipt);
    // A receipt is JSON whose "Payload" is a string holding more JSON, which in turn holds the
    // signed purchase as a string. Indexing a missing key of a mutable object adds a null, so
    // is_string() turns it down without a throw.
    if (!outer.ok || !outer.value.is_object() || !outer.value["Payload"].is_string()) {
        return {};
    }
    auto payload = JsonUtil::Parse(outer.value["Payload"].get<std::string>());
    if (!payload.ok || !payload.value["json"].is_string() ||
        !payload.value["signature"].is_string()) {
        return {};
    }
    std::string text = payload.value["json"].get<std::string>();
    return text;
}

// Expects a well-formed receipt: a missing or non-string field makes get throw. The signature
// covers the exact text of "json", so that string is passed on as it stands, not parsed and
// written out again.
bool Verifies(const std::string& key, const std::string& receipt) {
    auto outer = JsonUtil::Parse(receipt);
    auto payload = JsonUtil::Parse(outer.value["Payload"].get<std::string>());
    return StoreSignature::Verify(key, payload.value["json"].get<std::string>(),
                                  payload.value["signature"].get<std::string>());
}

}  // namespace

TEST(LocalStore, OffersOnlyRegisteredProductsItPrices) {
    TempDir dir;
    StoreRun run(dir.path() / "LocalStore.json");
    run.Start();
    ASSERT_TRUE(run.store->IsInitialized());
    ASSERT_NE(run.store->GetProduct("coins_small"), nullptr);
    EXPECT_EQ(run.store->GetProduct("coins_small")->priceString, "$1.99");
    EXPECT_EQ(run.store->GetProduct("energy_double")->priceString, "0.99 EUR");
    // Registered but not one of its products: the store does not know it.
    EXPECT_EQ(run.store->GetProduct("gems_big"), nullptr);
    EXPECT_FALSE(run.store->Purchase("gems_big"));
    EXPECT_EQ(run.store->products().size(), 2u);
}

TEST(LocalStore, BuiltInPriceListPricesTheSamplePacks) {
    testsupport::TestGame game;
    MainThreadQueue queue;
    LocalStore store(queue);
    // No catalogue is set here, so the prices come from the built-in list; "nope" is the one id it
    // must not know.
    store.Initialize(Registered({"coins_small", "coins_big_sale", "gems_big", "nope"}));
    queue.Drain();
    ASSERT_NE(store.GetProduct("coins_small"), nullptr);
    EXPECT_EQ(store.GetProduct("coins_small")->priceString, "$1.99");
    EXPECT_EQ(store.GetProduct("coins_small")->isoCurrencyCode, "USD");
    EXPECT_NE(store.GetProduct("coins_big_sale"), nullptr);
    EXPECT_NE(store.GetProduct("gems_big"), nullptr);
    EXPECT_EQ(store.GetProduct("nope"), nullptr);
}

TEST(LocalStore, PriceListRowsAreChecked) {
    // The flag tells whether the text is accepted. An empty list is fine, but one bad row refuses
    // the text: a negative price, a lower-case currency, a space in the id or no id at all.
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"({"products":[{"id":"a","price":1.5,"currency":"USD","title":"A"}]})", true},
        {R"({"products":[]})", true},
        {R"({"products":[{"id":"a","price":-1,"currency":"USD"}]})", false},
        {R"({"products":[{"id":"a","price":1,"currency":"usd"}]})", false},
        {R"({"products":[{"id":"a b","price":1,"currency":"USD"}]})", false},
        {R"({"products":[{"price":1,"currency":"USD"}]})", false},
        {R"({"items":[]})", false},
        {R"([1,2])", false},
        {"not json", false},
    };
    for (const auto& [text, ok] : cases) {
        std::vector<StoreProduct> out;
        std::string error;
        EXPECT_EQ(LocalStore::ParseCatalogue(text, out, error), ok) << text;
        // The error is empty exactly when the text is accepted, so a refusal without a reason
        // fails too.
        EXPECT_EQ(error.empty(), ok) << text;
    }
}

TEST(LocalStore, CompletedPurchaseIsKeptUntilConfirmedAndComesBackAfterARestart) {
    TempDir dir;
    const auto file = dir.path() / "LocalStore.json";
    PurchaseResult first;
    {
        StoreRun run(file);
        run.Start();
        // The queue is not drained until the file has been checked, which separates saving the
        // purchase from reporting it.
        ASSERT_TRUE(run.store->Purchase("coins_small"));
        // In its file before it is reported: a run that ends now finds it again.
        ASSERT_TRUE(FileUtil::Exists(file));
        EXPECT_NE(FileUtil::ReadBytes(file).Text().find("coins_small"), std::string::npos);
        EXPECT_TRUE(run.completed.empty());
        run.Frame();
        ASSERT_EQ(run.completed.size(), 1u);
        first = run.completed[0];
        EXPECT_EQ(first.outcome, PurchaseOutcome::Completed);
        EXPECT_FALSE(first.transactionId.empty());
        // Being reported does not finish a purchase; it stays held until it is confirmed.
        EXPECT_EQ(run.store->held().size(), 1u);
    }
    std::string key;
    {
        StoreRun run(file);
        EXPECT_TRUE(run.completed.empty()) << "nothing before its initialisation";
        run.Start();
        ASSERT_EQ(run.completed.size(), 1u);
        EXPECT_EQ(run.completed[0].transactionId, first.transactionId);
        // The same receipt comes back, not a newly signed one, so the game can recognise the
        // purchase by its id or its text.
        EXPECT_EQ(run.completed[0].receipt, first.receipt);
        EXPECT_EQ(run.completed[0].product.id, "coins_small");
        key = run.store->ReceiptKey();
        // Another product or transaction confirms nothing.
        run.store->ConfirmPendingPurchase("energy_double", first.transactionId);
        run.store->ConfirmPendingPurchase("coins_small", "other");
        EXPECT_EQ(run.store->held().size(), 1u);
        run.store->ConfirmPendingPurchase("coins_small", first.transactionId);
        EXPECT_TRUE(run.store->held().empty());
    }
    StoreRun run(file);
    run.Start();
    EXPECT_TRUE(run.completed.empty()) << "a confirmed purchase is finished for good";
    EXPECT_EQ(run.store->ReceiptKey(), key) << "the signing key lasts with its file";
    // Checks the receipt of the first run with the key read in the third, so both must have lasted
    // through two restarts.
    EXPECT_TRUE(Verifies(key, first.receipt));
}

TEST(LocalStore, ReceiptsAreSignedPurchasesInTheShapeTheGameReads) {
    TempDir dir;
    StoreRun run(dir.path() / "LocalStore.json");
    run.Start();
    run.store->Purchase("energy_double");
    run.Frame();
    ASSERT_EQ(run.completed.size(), 1u);
    const PurchaseResult& r = run.completed[0];
    auto purchase = JsonUtil::Parse(SignedText(r.receipt));
    ASSERT_TRUE(purchase.ok) << r.receipt;
    EXPECT_EQ(purchase.value["productId"], "energy_double");
    EXPECT_EQ(purchase.value["orderId"], r.transactionId);
    EXPECT_TRUE(Verifies(run.store->ReceiptKey(), r.receipt));

    // Forged: the same shape, signed with a key the game does not hold.
    run.store->SetForgeReceipts(true);
    // Makes the forged purchase the first entry. The reference r points into this vector, so it
    // must not be used from here on.
    run.completed.clear();
    run.store->DeliverUnfinished("coins_small", "f1");
    run.Frame();
    ASSERT_EQ(run.completed.size(), 1u);
    // The purchase text must still be readable, so that the failed check below comes from the
    // signature and not from a broken shape.
    EXPECT_FALSE(SignedText(run.completed[0].receipt).empty());
    EXPECT_FALSE(Verifies(run.store->ReceiptKey(), run.completed[0].receipt));
}

TEST(LocalStore, HeldDeliveriesWithAnIdAreOnePurchaseEveryRun) {
    TempDir dir;
    const auto file = dir.path() / "LocalStore.json";
    // Start 0 leaves t1 held. Start 1 gets it both from the file and from the new requests, still
    // as one purchase, and confirms it. Start 2 asks for it again, so it is delivered and held
    // once more.
    for (int start = 0; start < 3; ++start) {
        StoreRun run(file);
        // Asked for before initialisation: delivered once it is done.
        run.store->DeliverUnfinished("coins_small", "t1");
        run.store->DeliverUnfinished("coins_small", "t1");
        run.store->DeliverUnfinished("unknown_pack", "t2");
        run.Start();
        ASSERT_EQ(run.completed.size(), 1u) << "start " << start;
        EXPECT_EQ(run.completed[0].transactionId, "t1");
        ASSERT_EQ(run.store->held().size(), 1u);
        if (start == 1) {
            run.store->ConfirmPendingPurchase("coins_small", "t1");
        }
    }
    // Without an id each delivery is a new purchase.
    StoreRun run(file);
    run.Start();
    run.store->DeliverUnfinished("coins_small");
    run.store->DeliverUnfinished("coins_small");
    run.Frame();
    // The first is t1, still held from the last start; the other two are the deliveries without an
    // id.
    ASSERT_EQ(run.completed.size(), 3u);
    EXPECT_NE(run.completed[1].transactionId, run.completed[2].transactionId);
}

TEST(LocalStore, PendingPurchaseIsDeliveredOnceApprovedOrAtTheNextStart) {
    TempDir dir;
    const auto file = dir.path() / "LocalStore.json";
    {
        StoreRun run(file);
        int pending = 0;
        auto sub = run.store->purchasePending.Subscribe([&](const PurchaseResult&) { ++pending; });
        run.Start();
        // Two purchases go pending. The first is approved at once, the second is left waiting when
        // the run ends.
        for (int i = 0; i < 2; ++i) {
            run.store->QueueOutcome(PurchaseOutcome::Pending);
            ASSERT_TRUE(run.store->Purchase("coins_small"));
            run.Frame();
            // A pending purchase no longer blocks the store, or the second round could not buy.
            EXPECT_FALSE(run.store->purchaseInProgress());
            if (i == 0) {
                EXPECT_EQ(pending, 1);
                EXPECT_TRUE(run.completed.empty());
                // Approved while the game runs: delivered as completed.
                run.store->ApprovePending();
                run.Frame();
                EXPECT_EQ(run.completed.size(), 1u);
            }
        }
        EXPECT_EQ(pending, 2);
        EXPECT_EQ(run.completed.size(), 1u);
    }
    // The approved one is still unfinished; the other was approved while the game was away.
    StoreRun run(file);
    run.Start();
    // One was completed but not confirmed, so it comes back; the other completes because the
    // restart approves it.
    EXPECT_EQ(run.completed.size(), 2u);
}

TEST(LocalStore, AnUnreadableFileIsSetAsideNeverWrittenOver) {
    TempDir dir;
    const auto file = dir.path() / "LocalStore.json";
    // The first text is not JSON at all; the second parses, but its signing key is not accepted.
    // Both must take the same path.
    for (const std::string junk : {"{not json", R"({"signingKey":"short","purchases":[]})"}) {
        ASSERT_TRUE(AtomicFile::Write(file, junk));
        StoreRun run(file);
        run.Start();
        ASSERT_TRUE(FileUtil::Exists(dir.path() / "LocalStore.json.unreadable"));
        EXPECT_EQ(FileUtil::ReadBytes(dir.path() / "LocalStore.json.unreadable").Text(), junk);
        // A fresh key; the store works on.
        run.store->Purchase("coins_small");
        run.Frame();
        ASSERT_EQ(run.completed.size(), 1u);
        EXPECT_TRUE(Verifies(run.store->ReceiptKey(), run.completed[0].receipt));
        // Removed so that the second round has to set its own file aside and cannot pass on the
        // one left by the first.
        std::filesystem::remove(dir.path() / "LocalStore.json.unreadable");
    }
}

TEST(LocalStore, DeliveryFlagsAreCheckedWords) {
    // The form is a product, optionally followed by a colon and a transaction. A colon with
    // nothing on either side, a second colon, a space or a slash refuses the whole text.
    const std::vector<std::tuple<std::string, bool, std::string, std::string>> cases = {
        {"coins_small", true, "coins_small", ""},
        {"coins_small:t1", true, "coins_small", "t1"},
        {"a.b-c_d:X-9.z", true, "a.b-c_d", "X-9.z"},
        {"", false, "", ""},
        {":t1", false, "", ""},
        {"coins_small:", false, "", ""},
        {"coins small", false, "", ""},
        {"../x:t1", false, "", ""},
        {"coins:t1:t2", false, "", ""},
    };
    for (const auto& [text, ok, product, transaction] : cases) {
        std::string p;
        std::string t;
        EXPECT_EQ(LocalStore::ParseDelivery(text, p, t), ok) << text;
        // The outputs are checked on success alone; after a refusal their contents are not
        // promised.
        if (ok) {
            EXPECT_EQ(p, product);
            EXPECT_EQ(t, transaction);
        }
    }
    PlatformServices::Options o;
    std::string error;
    o.storeReceipts = "forged";
    o.storeDeliveries = {"coins_small:t1", "coins_big"};
    EXPECT_TRUE(PlatformServices::Validate(o, &error)) << error;
    // The error has to contain the refused word, so that whoever set it can find it.
    o.storeReceipts = "fake";
    EXPECT_FALSE(PlatformServices::Validate(o, &error));
    EXPECT_NE(error.find("fake"), std::string::npos);
    o.storeReceipts = "valid";
    o.storeDeliveries = {"coins_small:t 1"};
    EXPECT_FALSE(PlatformServices::Validate(o, &error));
}
