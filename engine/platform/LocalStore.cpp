/*
 * Simulates an app store with a price catalogue, scripted purchase outcomes and signed receipts
 * that survive a restart in a JSON file. held_ is at the centre: a completed or pending purchase
 * is added there and written to the file before it is reported, and stays until
 * ConfirmPendingPurchase removes it. Initialize reports what is still held from earlier runs.
 * Signals are raised from tasks posted to the queue. Products can be looked up or bought only
 * after Initialize has succeeded; deliveries asked for earlier wait in deliveries_.
 */
#include "engine/platform/LocalStore.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonReader.h"
#include "engine/io/Resources.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/StoreSignature.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Plain ASCII ranges, so the locale plays no part. The colon is left out, which lets ParseDelivery
// use it as a separator.
bool IsIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool IsId(std::string_view s) {
    return !s.empty() && s.size() <= 128 && std::all_of(s.begin(), s.end(), IsIdChar);
}

bool IsCurrencyCode(std::string_view s) {
    return s.size() == 3 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The purchase is embedded as text inside the payload, and the payload as text inside the receipt,
// because the signature covers the exact bytes of the inner text. Nesting it as an object could
// change those bytes when it is written out again.
std::string Receipt(std::string_view signingKey, const std::string& productId,
                    const std::string& transactionId) {
    Json purchase = {{"orderId", transactionId}, {"productId", productId}, {"purchaseState", 0}};
    std::string text = JsonReader::Dump(purchase);
    Json payload = {{"json", text}, {"signature", StoreSignature::Sign(signingKey, text)}};
    Json receipt = {{"Store", "GooglePlay"},
                    {"TransactionID", transactionId},
                    {"Payload", JsonReader::Dump(payload)}};
    return JsonReader::Dump(receipt);
}

}  // namespace

LocalStore::LocalStore(MainThreadQueue& queue, std::filesystem::path file)
    : queue_(&queue), file_(std::move(file)) {
    // Must run before the key check: a key from the file is reused so that the receipts stored
    // with it still match publicKey_. A new pair is made only when the file gave none.
    LoadFile();
    if (publicKey_.empty()) {
        if (auto pair = StoreSignature::Generate()) {
            privateKey_ = pair->privateKey;
            publicKey_ = pair->publicKey;
        } else {
            Log::Error("store: no signing key could be made; its receipts will not check");
        }
    }
}

bool LocalStore::ParseOutcome(std::string_view text, PurchaseOutcome& out) {
    if (text == "completed") {
        out = PurchaseOutcome::Completed;
    } else if (text == "failed") {
        out = PurchaseOutcome::Failed;
    } else if (text == "cancelled") {
        out = PurchaseOutcome::Cancelled;
    } else if (text == "pending") {
        out = PurchaseOutcome::Pending;
    } else {
        // An unknown word leaves out unchanged.
        return false;
    }
    return true;
}

// A price of 1.5 gives "$1.50" for USD and "1.50 EUR" for EUR.
std::string LocalStore::FormatPrice(double price, std::string_view isoCurrencyCode) {
    if (isoCurrencyCode == "USD") {
        return fmt::format("${:.2f}", price);
    }
    return fmt::format("{:.2f} {}", price, isoCurrencyCode);
}

bool LocalStore::ParseDelivery(std::string_view text, std::string& productId,
                               std::string& transactionId) {
    // With no colon, substr takes the whole text as the product. "gems:t1" gives both ids, "gems"
    // gives an empty transaction id, for which Deliver makes a new one, and "gems:" is refused
    // because IsId rejects an empty part.
    size_t colon = text.find(':');
    std::string_view product = text.substr(0, colon);
    std::string_view transaction =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    if (!IsId(product) || (colon != std::string_view::npos && !IsId(transaction))) {
        return false;
    }
    productId = std::string(product);
    transactionId = std::string(transaction);
    return true;
}

bool LocalStore::ParseCatalogue(std::string_view text, std::vector<StoreProduct>& out,
                                std::string& error) {
    Json j;
    if (!JsonReader::ParseText(text, j, &error)) {
        return false;
    }
    // For anything but an object this is only a filler value, so the check below tests is_object
    // before it touches list.
    auto list = j.is_object() ? j.find("products") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        error = "no \"products\" list";
        return false;
    }
    // Collected aside, so one bad row rejects the whole list and leaves out as it was.
    std::vector<StoreProduct> products;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& row = (*list)[i];
        StoreProduct p;
        // Each key is checked for presence and type before it is read: operator[] on a const
        // object needs an existing key, and get throws on the wrong type.
        bool ok = row.is_object() && row.contains("id") && row["id"].is_string() &&
                  row.contains("price") && row["price"].is_number() && row.contains("currency") &&
                  row["currency"].is_string();
        if (ok) {
            p.id = row["id"].get<std::string>();
            p.price = row["price"].get<double>();
            p.isoCurrencyCode = row["currency"].get<std::string>();
            p.title = row.contains("title") && row["title"].is_string()
                          ? row["title"].get<std::string>()
                          : std::string();
            // Reached only when the types are right. A currency such as "usd" fails here, as three
            // capitals are required.
            ok = IsId(p.id) && p.price >= 0.0 && IsCurrencyCode(p.isoCurrencyCode);
        }
        if (!ok) {
            error =
                fmt::format("product row {} needs an id, a price of 0 or more and a currency", i);
            return false;
        }
        p.priceString = FormatPrice(p.price, p.isoCurrencyCode);
        products.push_back(std::move(p));
    }
    out = std::move(products);
    return true;
}

void LocalStore::SetCatalogue(std::vector<StoreProduct> products) {
    for (auto& p : products) {
        // A price text the caller supplied is kept.
        if (p.priceString.empty()) {
            p.priceString = FormatPrice(p.price, p.isoCurrencyCode);
        }
    }
    catalogue_ = std::move(products);
}

void LocalStore::LoadBuiltInCatalogue() {
    // A catalogue given through SetCatalogue takes precedence, even an empty one.
    if (catalogue_) {
        return;
    }
    // Starts as an empty list, so a failure below leaves a store without products, and Initialize
    // still succeeds.
    catalogue_.emplace();
    IoSystem* io = IoSystem::Current();
    if (io == nullptr) {
        Log::Warn("store: no built-in assets, no product has a price");
        return;
    }
    ReadResult r = io->resources().LoadText(PRODUCTS_RESOURCE);
    std::string error;
    if (!r.ok) {
        Log::Warn("store: price list \"{}\" not read: {}", PRODUCTS_RESOURCE, r.error);
    } else if (!ParseCatalogue(r.Text(), *catalogue_, error)) {
        Log::Warn("store: price list \"{}\" not used: {}", PRODUCTS_RESOURCE, error);
    }
}

// The pointer leads into catalogue_ and is good only until that list is replaced. Null means
// either an unknown id or no catalogue yet.
const StoreProduct* LocalStore::Priced(std::string_view productId) const {
    if (!catalogue_) {
        return nullptr;
    }
    for (const auto& p : *catalogue_) {
        if (p.id == productId) {
            return &p;
        }
    }
    return nullptr;
}

void LocalStore::LoadFile() {
    // No path or no file is a normal first run; the constructor then makes the keys.
    if (file_.empty() || !FileUtil::Exists(file_)) {
        return;
    }
    ReadResult r = FileUtil::ReadBytes(file_);
    Json j;
    std::string error = r.ok ? std::string() : r.error;
    bool ok = r.ok && JsonReader::ParseText(r.Text(), j, &error) && j.is_object();
    std::string key = ok && j.contains("signingKey") && j["signingKey"].is_string()
                          ? j["signingKey"].get<std::string>()
                          : std::string();
    std::string publicKey = StoreSignature::PublicKeyOf(key);
    // A file that parses but yields no public key is treated like a broken one, because its
    // receipts could not be matched to a key.
    if (!ok || publicKey.empty()) {
        // The purchases in it are the store's to keep: it is set aside, never written over.
        std::filesystem::path aside = file_;
        // += extends the file name itself: "store.json" becomes "store.json.unreadable".
        aside += ".unreadable";
        FileUtil::Rename(file_, aside);
        Log::Error("store: its file is unreadable ({}), set aside as {}",
                   error.empty() ? "no key" : error, aside.filename().string());
        // publicKey_ is still empty here, which makes the constructor generate a new pair.
        return;
    }
    privateKey_ = key;
    publicKey_ = publicKey;
    auto list = j.find("purchases");
    // The key is already taken over, so a file without a purchase list still keeps its signing
    // key.
    if (list == j.end() || !list->is_array()) {
        return;
    }
    for (const Json& row : *list) {
        if (!row.is_object()) {
            continue;
        }
        Held h;
        h.productId = row.value("productId", "");
        h.transactionId = row.value("transactionId", "");
        h.receipt = row.value("receipt", "");
        h.pending = row.value("pending", false);
        // A row with an invalid product id or an empty transaction id is left out; the other rows
        // still load.
        if (IsId(h.productId) && !h.transactionId.empty()) {
            held_.push_back(std::move(h));
        }
    }
}

bool LocalStore::WriteFile() {
    // Without a path the store lives in memory only, and that counts as success.
    if (file_.empty()) {
        return true;
    }
    Json purchases = Json::array();
    // The file is rewritten whole from held_, so whatever was erased there disappears from the
    // disk as well.
    for (const Held& h : held_) {
        purchases.push_back({{"productId", h.productId},
                             {"transactionId", h.transactionId},
                             {"receipt", h.receipt},
                             {"pending", h.pending}});
    }
    Json j = {{"signingKey", privateKey_}, {"purchases", std::move(purchases)}};
    IoResult w = AtomicFile::Write(file_, JsonReader::Dump(j, 1));
    if (!w) {
        Log::Error("store: its file was not written: {}", w.error);
        return false;
    }
    std::error_code ec;
    // The file contains the private key, hence access for the owner only. Passing ec keeps a
    // failure from throwing.
    std::filesystem::permissions(
        file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
    return true;
}

std::string LocalStore::NewTransactionId() {
    std::random_device rd;
    std::uniform_int_distribution<uint64_t> dist;
    for (;;) {
        // Padded to 16 hex digits: 255 gives "local-00000000000000ff". The id must differ from
        // those held, since DeliverHeld and the task in Purchase find an entry by its transaction
        // id alone.
        std::string id = fmt::format("local-{:016x}", dist(rd));
        bool taken = std::any_of(held_.begin(), held_.end(),
                                 [&](const Held& h) { return h.transactionId == id; });
        if (!taken) {
            return id;
        }
    }
}

std::string LocalStore::MakeReceipt(const std::string& productId,
                                    const std::string& transactionId) const {
    return Receipt(privateKey_, productId, transactionId);
}

PurchaseResult LocalStore::Report(const Held& h) const {
    PurchaseResult r;
    if (const StoreProduct* p = Priced(h.productId)) {
        r.product = *p;
    } else {
        // A held purchase may name a product that the catalogue no longer lists; then only its id
        // is filled in.
        r.product.id = h.productId;
    }
    r.outcome = h.pending ? PurchaseOutcome::Pending : PurchaseOutcome::Completed;
    r.transactionId = h.transactionId;
    r.receipt = h.receipt;
    // Only the reported copy is replaced; the receipt in held_ stays as it was first signed.
    if (forgeReceipts_) {
        // Signed by someone else: the same shape, a key the game does not trust.
        auto other = StoreSignature::Generate();
        r.receipt =
            Receipt(other ? other->privateKey : std::string(), h.productId, h.transactionId);
    }
    return r;
}

void LocalStore::Initialize(std::vector<StoreProduct> products) {
    // A call while one is running or after success is ignored and raises no second signal.
    if (initialized_ || initializing_) {
        return;
    }
    initializing_ = true;
    queue_->Post([this, products = std::move(products)]() mutable {
        // Cleared before the failure return, so Initialize can be called again after an
        // unsuccessful try.
        initializing_ = false;
        if (!initSucceeds_) {
            initialized.Dispatch(false, std::string("store unavailable"));
            return;
        }
        LoadBuiltInCatalogue();
        products_.clear();
        // Price and title come from the catalogue, the type from the registration. Registered ids
        // the catalogue lacks are skipped, so GetProduct returns null for them.
        for (const auto& registered : products) {
            const StoreProduct* priced = Priced(registered.id);
            if (priced == nullptr) {
                Log::Debug("store: \"{}\" is not one of its products", registered.id);
                continue;
            }
            StoreProduct p = *priced;
            p.type = registered.type;
            products_.push_back(std::move(p));
        }
        // Set before the signal, so that a handler can already call GetProduct or Purchase.
        initialized_ = true;
        initialized.Dispatch(true, std::string());
        // What was approved while the game was away comes as completed now.
        bool approved = false;
        for (Held& h : held_) {
            approved = approved || h.pending;
            h.pending = false;
        }
        if (approved) {
            WriteFile();
        }
        // The ids are copied first because a handler may confirm a purchase, which erases it from
        // held_ and would break a loop over that list. DeliverHeld looks each one up again and
        // passes over those that are gone.
        std::vector<std::string> unfinished;
        for (const Held& h : held_) {
            unfinished.push_back(h.transactionId);
        }
        for (const auto& id : unfinished) {
            DeliverHeld(id);
        }
        // A request whose transaction id is still held is skipped by Deliver, as the loop above
        // has reported it.
        auto asked = std::move(deliveries_);
        deliveries_.clear();
        for (const auto& [product, transaction] : asked) {
            Deliver(product, transaction);
        }
    });
}

const StoreProduct* LocalStore::GetProduct(std::string_view productId) const {
    // Null until initialisation succeeds, which also makes Purchase return false until then.
    if (!initialized_) {
        return nullptr;
    }
    for (const auto& p : products_) {
        if (p.id == productId) {
            return &p;
        }
    }
    return nullptr;
}

std::vector<StoreProduct> LocalStore::products() const {
    return initialized_ ? products_ : std::vector<StoreProduct>{};
}

void LocalStore::SetOutcomeFor(std::string productId, PurchaseOutcome outcome) {
    outcomes_[std::move(productId)] = outcome;
}

bool LocalStore::Purchase(std::string_view productId) {
    const StoreProduct* p = GetProduct(productId);
    // One purchase at a time: inProgress_ stays set until the posted task runs. A true result
    // means only that the purchase was started.
    if (p == nullptr || !p->availableToPurchase || inProgress_) {
        return false;
    }
    // A queued outcome comes first, then the one set for the product, then the default. With
    // Failed queued once and Completed set for the product, the first purchase fails and the
    // second completes.
    PurchaseOutcome outcome = defaultOutcome_;
    if (!queued_.empty()) {
        outcome = queued_.front();
        queued_.pop_front();
    } else if (auto it = outcomes_.find(productId); it != outcomes_.end()) {
        outcome = it->second;
    }
    ++purchasesStarted_;
    inProgress_ = p->id;
    if (outcome == PurchaseOutcome::Completed || outcome == PurchaseOutcome::Pending) {
        Held h;
        h.productId = p->id;
        h.transactionId = NewTransactionId();
        h.receipt = MakeReceipt(h.productId, h.transactionId);
        h.pending = outcome == PurchaseOutcome::Pending;
        held_.push_back(h);
        // Kept before it is reported: a run that ends now finds it again next time.
        WriteFile();
        // Captures the id instead of a position, because held_ can change before the task runs. If
        // the purchase is gone by then, nothing is reported.
        queue_->Post([this, id = h.transactionId] {
            // Released before the signal, so a handler can start the next purchase.
            inProgress_.reset();
            auto it = std::find_if(held_.begin(), held_.end(),
                                   [&](const Held& x) { return x.transactionId == id; });
            if (it == held_.end()) {
                return;
            }
            PurchaseResult r = Report(*it);
            if (r.outcome == PurchaseOutcome::Pending) {
                purchasePending.Dispatch(r);
            } else {
                purchaseCompleted.Dispatch(r);
            }
        });
        return true;
    }
    // Failed and cancelled purchases never enter held_: they have no transaction id or receipt,
    // and nothing to confirm.
    PurchaseResult r;
    r.product = *p;
    r.outcome = outcome;
    r.error = outcome == PurchaseOutcome::Failed ? "purchase failed" : "user cancelled";
    queue_->Post([this, r = std::move(r)] {
        inProgress_.reset();
        purchaseFailed.Dispatch(r);
    });
    return true;
}

void LocalStore::ConfirmPendingPurchase(std::string_view productId,
                                        std::string_view transactionId) {
    // Both ids have to match, and a purchase that is still pending cannot be confirmed.
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
        return h.transactionId == transactionId && h.productId == productId && !h.pending;
    });
    if (it == held_.end()) {
        return;
    }
    held_.erase(it);
    WriteFile();
}

void LocalStore::RestoreTransactions() {
    if (!initialized_) {
        return;
    }
    // Raises just the result signal; held purchases are not delivered again here.
    queue_->Post([this, ok = restoreSucceeds_] { transactionsRestored.Dispatch(ok); });
}

void LocalStore::DeliverUnfinished(std::string_view productId, std::string_view transactionId) {
    // Before initialisation the catalogue may not be loaded, and Deliver would drop the purchase
    // as an unknown product.
    if (!initialized_) {
        deliveries_.emplace_back(productId, transactionId);
        return;
    }
    // The views are copied to strings because the caller's text may be gone when the task runs.
    queue_->Post(
        [this, p = std::string(productId), t = std::string(transactionId)] { Deliver(p, t); });
}

// Collects only the purchases that change here, so ones completed earlier are not reported again.
// The new state is saved before the reports are posted.
void LocalStore::ApprovePending() {
    std::vector<std::string> approved;
    for (Held& h : held_) {
        if (h.pending) {
            h.pending = false;
            approved.push_back(h.transactionId);
        }
    }
    if (approved.empty()) {
        return;
    }
    WriteFile();
    queue_->Post([this, approved] {
        for (const auto& id : approved) {
            DeliverHeld(id);
        }
    });
}

void LocalStore::DeliverHeld(const std::string& transactionId) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const Held& h) { return h.transactionId == transactionId; });
    if (it != held_.end() && !it->pending) {
        // Report returns a copy, so a handler that confirms the purchase, and so erases the entry,
        // does not affect the result it was given.
        purchaseCompleted.Dispatch(Report(*it));
    }
}

void LocalStore::Deliver(const std::string& productId, const std::string& transactionId) {
    // Checked against the whole catalogue, not products_, so a product the game did not register
    // is still delivered.
    if (Priced(productId) == nullptr) {
        Log::Warn("store: a held purchase of \"{}\", which is not one of its products, is dropped",
                  productId);
        return;
    }
    if (!transactionId.empty()) {
        bool held = std::any_of(held_.begin(), held_.end(),
                                [&](const Held& h) { return h.transactionId == transactionId; });
        if (held) {
            return;  // delivered with the other unfinished ones
        }
    }
    Held h;
    h.productId = productId;
    h.transactionId = transactionId.empty() ? NewTransactionId() : transactionId;
    h.receipt = MakeReceipt(h.productId, h.transactionId);
    // Held and written before the report, as in Purchase, so an unconfirmed delivery is found
    // again by the next run.
    held_.push_back(h);
    WriteFile();
    DeliverHeld(h.transactionId);
}

}  // namespace engine
