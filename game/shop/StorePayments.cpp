/*
 * Carries a purchase from the buy button to the store and back. Initialize subscribes to the
 * service's signals and starts it; product calls do nothing until OnInitialized has set the two
 * store pointers. BuyProduct raises _purchaseInProgress, and the completed, failed and deferred
 * callbacks lower it. A delivery goes through Process, which checks the receipt, lets the
 * OnPurchaseComplete listeners set an outcome, and then confirms the purchase, parks it in
 * waiting_ or drops it. RetryWaitingPurchases sends parked purchases down the same path.
 */
#include "game/shop/StorePayments.h"

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/platform/StoreSignature.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/StartUpSaves.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/PurchasingManager.h"
#include "game/social/FacebookController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {
namespace {

// The key is created on first use, so setting it does not depend on the order in which static
// objects are built. Every StorePayments shares it, and it is empty until SetReceiptKey is called.
std::string& Key() {
    static std::string key;
    return key;
}

// The text of a string entry of a JSON object, or none.
std::optional<std::string> StringEntry(const nlohmann::json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Valid JSON that is not an object, such as [1] or "x", also gives none, so callers look names up
// only in an object.
std::optional<nlohmann::json> ParseObject(std::string_view text) {
    nlohmann::json j;
    if (!engine::JsonReader::ParseText(text, j) || !j.is_object()) {
        return std::nullopt;
    }
    return j;
}

}  // namespace

void StorePayments::SetReceiptKey(std::string publicKey) {
    Key() = std::move(publicKey);
}

const std::string& StorePayments::ReceiptKey() {
    return Key();
}

// The receipt is JSON packed in strings: the outer object's "Payload" is text that parses to an
// object with "json" and "signature", and "json" is itself the text of the purchase. Each step
// gives none when the one before it did, so the single test on json and signature covers a failure
// at any level.
bool StorePayments::CheckReceipt(const std::string& receipt, const std::string& productId,
                                 const std::string& transactionId, const std::string& key,
                                 std::string& why) {
    std::optional<nlohmann::json> outer = ParseObject(receipt);
    std::optional<std::string> payloadText = outer ? StringEntry(*outer, "Payload") : std::nullopt;
    std::optional<nlohmann::json> payload = payloadText ? ParseObject(*payloadText) : std::nullopt;
    std::optional<std::string> json = payload ? StringEntry(*payload, "json") : std::nullopt;
    std::optional<std::string> signature =
        payload ? StringEntry(*payload, "signature") : std::nullopt;
    if (!json || !signature) {
        why = "the receipt has no signed purchase";
        return false;
    }
    if (key.empty()) {
        why = "no receipt key is set";
        return false;
    }
    // The signature covers the text of "json" exactly as it came, so that string is verified
    // before it is parsed. Parsing and writing it out again could change spacing or key order and
    // break the match. The product and order ids are read only after this passes.
    if (!engine::StoreSignature::Verify(key, *json, *signature)) {
        why = "its signature does not match";
        return false;
    }
    std::optional<nlohmann::json> purchase = ParseObject(*json);
    // A missing or non-text "productId" comes back as none, which never equals a string, so it is
    // refused like a wrong id.
    if (!purchase || StringEntry(*purchase, "productId") != productId) {
        why = "it is for another product";
        return false;
    }
    // The empty id is refused first; otherwise a purchase with "orderId" set to "" would match an
    // empty transactionId. Later steps also rely on this, because waiting_ tells purchases apart
    // by transaction id alone.
    if (transactionId.empty() || StringEntry(*purchase, "orderId") != transactionId) {
        why = "it is for another transaction";
        return false;
    }
    return true;
}

StorePayments::StorePayments(engine::Store* service) : service_(service) {}

StorePayments::~StorePayments() = default;

// Runs once: a second call would subscribe every handler again and process each delivery twice.
// The started flag is not lowered when initialisation fails, so there is no second attempt on this
// object.
void StorePayments::Initialize(const ProductTable& table) {
    if (IsInitialized() || _initializeStarted) {
        return;
    }
    if (service_ == nullptr) {
        engine::Log::Warn("store: no purchase service here; nothing is sold for money");
        return;
    }
    _initializeStarted = true;
    // A desktop run has no Google Play store.
    _isGooglePlayStoreSelected = false;
    _canMakePayments = true;
    std::vector<engine::StoreProduct> products;
    for (const auto& [productId, item] : table.entries()) {
        engine::StoreProduct p;
        p.id = productId;
        // Every product is consumable: lasting effects are granted on delivery.
        p.type = engine::ProductType::Consumable;
        products.push_back(std::move(p));
    }
    // All handlers are in place before the service is started below, so a result or an old
    // purchase delivered during that call is not missed. They capture this, and subscriptions_
    // keeps their handles for as long as the object lives.
    subscriptions_.push_back(service_->initialized.Subscribe(
        [this](bool ok, const std::string& reason) { OnInitialized(ok, reason); }));
    subscriptions_.push_back(service_->purchaseCompleted.Subscribe(
        [this](const engine::PurchaseResult& r) { ProcessPurchase(r); }));
    subscriptions_.push_back(service_->purchaseFailed.Subscribe(
        [this](const engine::PurchaseResult& r) { OnPurchaseFailed(r); }));
    subscriptions_.push_back(service_->purchasePending.Subscribe(
        [this](const engine::PurchaseResult& r) { OnDeferred(r); }));
    subscriptions_.push_back(
        service_->transactionsRestored.Subscribe([this](bool ok) { OnRestored(ok); }));
    service_->Initialize(std::move(products));
}

// Both pointers are set together on success and stay null until then, so they double as the
// initialised flag and guard every use of _storeController.
bool StorePayments::IsInitialized() const {
    return _storeController != nullptr && _extensionProvider != nullptr;
}

bool StorePayments::IsPurchaseAvailable() const {
    return IsInitialized() && _canMakePayments && !_purchaseInProgress;
}

void StorePayments::OnInitialized(bool success, const std::string& reason) {
    if (!success) {
        engine::Log::Warn("store: initialisation failed ({}); no purchases this run", reason);
        return;
    }
    _storeController = service_;
    _extensionProvider = service_;
}

void StorePayments::BuyProduct(const std::string& productId) {
    if (!IsInitialized()) {
        return;
    }
    const engine::StoreProduct* product = _storeController->GetProduct(productId);
    // Only one purchase runs at a time. A refused request returns silently: no report is sent and
    // OnPurchaseFail is not dispatched, so a caller that needs to know should ask
    // IsPurchaseAvailable first.
    if (product == nullptr || !product->availableToPurchase || !_canMakePayments ||
        _purchaseInProgress) {
        return;
    }
    // Raised before the store is asked, since a callback arriving inside Purchase lowers it.
    // Raised afterwards, it would stay true and block every later purchase.
    _purchaseInProgress = true;
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportAttemptToPurchase(productId);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportAttemptToPurchase");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportAttemptToPurchase(productId);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportAttemptToPurchase");
    }
    if (!_storeController->Purchase(productId)) {
        // Refused after all: no callback will come to end it.
        _purchaseInProgress = false;
    }
}

std::optional<IAPProduct> StorePayments::GetProduct(const std::string& productId) const {
    if (!IsInitialized()) {
        return std::nullopt;
    }
    const engine::StoreProduct* p = _storeController->GetProduct(productId);
    return p != nullptr ? std::optional<IAPProduct>(IAPProduct::From(*p)) : std::nullopt;
}

std::vector<IAPProduct> StorePayments::GetAllProducts() const {
    std::vector<IAPProduct> out;
    if (!IsInitialized()) {
        return out;
    }
    for (const auto& p : _storeController->products()) {
        out.push_back(IAPProduct::From(p));
    }
    return out;
}

void StorePayments::RestoreTransactions() {
    if (!IsInitialized()) {
        return;
    }
    // The Google Play extension when that store is selected, else the Apple one;
    // the stand-in serves both.
    _extensionProvider->RestoreTransactions();
}

// The result leaves through PurchasingManager's signal, not one of this class, so listeners
// subscribe there.
void StorePayments::OnRestored(bool success) {
    if (PurchasingManager* purchasing = GameManager::PurchasingManager.Get()) {
        purchasing->OnRestoreTransaction.Dispatch(success);
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "OnRestoreTransaction");
    }
}

bool StorePayments::IsPurchased(const IAPProduct& product) const {
    return !product.transactionID.empty() && !product.receipt.empty();
}

void StorePayments::ConfirmPendingPurchase(const IAPProduct& product) {
    if (!IsInitialized()) {
        return;
    }
    _storeController->ConfirmPendingPurchase(product.Definition.id, product.transactionID);
}

void StorePayments::OnDeferred(const engine::PurchaseResult& purchase) {
    // Waiting for someone's approval: the store delivers it later (at the
    // latest on the next start), so it no longer blocks the next purchase.
    _purchaseInProgress = false;
    engine::Log::Info("store: purchase of \"{}\" (transaction {}) waits for the store",
                      purchase.product.id, purchase.transactionId);
    // Nothing is added to waiting_ here: that list holds only delivered purchases whose receipts
    // have passed the check.
    IAPProduct product = IAPProduct::From(purchase);
    OnPurchaseDeferred.Dispatch(product);
}

void StorePayments::OnPurchaseFailed(const engine::PurchaseResult& purchase) {
    _purchaseInProgress = false;
    // Without a product id listeners get a null pointer and must test for it. Otherwise the
    // pointer is to a local object, valid only during the dispatch, so a listener that needs the
    // product later has to copy it.
    if (purchase.product.id.empty()) {
        OnPurchaseFail.Dispatch(nullptr);
        return;
    }
    IAPProduct product = IAPProduct::From(purchase.product);
    OnPurchaseFail.Dispatch(&product);
}

// The flag is lowered here and not in Process, because RetryWaitingPurchases also calls Process
// and must not end a purchase that is under way at the time.
void StorePayments::ProcessPurchase(const engine::PurchaseResult& purchase) {
    _purchaseInProgress = false;
    Process(purchase);
}

// Handles new deliveries and retries alike, so the receipt is checked again on each retry with the
// key set at that moment.
void StorePayments::Process(const engine::PurchaseResult& purchase) {
    std::string why;
    if (!CheckReceipt(purchase.receipt, purchase.product.id, purchase.transactionId, ReceiptKey(),
                      why)) {
        // The receipt itself stays out of the log.
        engine::Log::Warn("store: purchase of \"{}\" (transaction {}) not granted: {}",
                          purchase.product.id, purchase.transactionId, why);
        // A purchase refused here is not confirmed to the store, and it leaves waiting_ so that
        // retries no longer offer it.
        Forget(purchase.transactionId);
        return;
    }
    IAPProduct product = IAPProduct::From(purchase);
    // Pending is the starting value, so when no listener sets an outcome the purchase is parked
    // and not confirmed without its goods.
    GrantOutcome outcome = GrantOutcome::Pending;
    OnPurchaseComplete.Dispatch(product, outcome);
    switch (outcome) {
        // Confirmed without ReportAndSave, so a repeated delivery does not count the same payment
        // twice in the reports.
        case GrantOutcome::AlreadyGranted:
            Forget(purchase.transactionId);
            ConfirmPendingPurchase(product);
            return;
        case GrantOutcome::Pending: {
            // The store may deliver a transaction again while it is parked; it is kept once, or
            // one retry would offer it twice.
            bool known = std::any_of(waiting_.begin(), waiting_.end(), [&](const auto& w) {
                return w.transactionId == purchase.transactionId;
            });
            if (!known) {
                waiting_.push_back(purchase);
            }
            return;
        }
        case GrantOutcome::Granted:
            // It leaves waiting_ whether or not the save succeeds. After a failed save it is
            // neither confirmed nor retried from the list; only a new delivery by the store brings
            // it back.
            Forget(purchase.transactionId);
            if (ReportAndSave(purchase)) {
                ConfirmPendingPurchase(product);
            } else {
                engine::Log::Error(
                    "store: the grant of transaction {} is not saved; the store keeps the "
                    "purchase and delivers it again",
                    purchase.transactionId);
            }
            return;
    }
}

// The reports go first and the save last, and only the save decides the result: a missing
// analytics, Orvo or Facebook manager is logged and does not hold back the confirmation.
bool StorePayments::ReportAndSave(const engine::PurchaseResult& purchase) {
    const std::string& productId = purchase.product.id;
    const auto price = static_cast<float>(purchase.product.price);
    const std::string& currency = purchase.product.isoCurrencyCode;
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportPurchaseCompleted(productId);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportPurchaseCompleted");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportPurchaseCompleted(productId);
        orvo->ReportInAppPurchase(price, currency);
        orvo->ReportRealPayment(purchase.transactionId, price, productId, currency);
        orvo->ReportPurchaseToAttribution(purchase);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportPurchaseCompleted");
    }
    if (FacebookController* social = GameManager::FacebookController.Get()) {
        social->LogPurchase(price, currency, productId);
    } else {
        GameManager::LogEmptySlot("FacebookController", "LogPurchase");
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    // With no player there is nothing to save, so false keeps the purchase unconfirmed.
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
        return false;
    }
    return StartUpSaves::SaveNow(*player);
}

// The list is moved out first because Process adds to and erases from waiting_, which would break
// a loop over it. With three parked purchases of which one is now granted, the other two are
// pushed back in their old order and waiting_ ends with two. Each purchase is offered once per
// call.
void StorePayments::RetryWaitingPurchases() {
    std::vector<engine::PurchaseResult> again = std::move(waiting_);
    waiting_.clear();
    for (const auto& purchase : again) {
        Process(purchase);
    }
}

// An unknown id changes nothing. The id must not refer to an element of waiting_ itself, since
// remove_if moves elements while still comparing with it; Process is given purchases that live
// outside the list.
void StorePayments::Forget(const std::string& transactionId) {
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const auto& w) { return w.transactionId == transactionId; }),
                   waiting_.end());
}

}  // namespace game
