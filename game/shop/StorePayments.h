#pragma once

#include "engine/core/Signal.h"
#include "engine/platform/Store.h"
#include "game/shop/Payments.h"

#include <string>
#include <vector>

namespace game {

// The live store backend over the platform's in-app purchase service. A
// delivered purchase is checked (its receipt's signature, its product and
// transaction), offered to the road, reported and saved; only a purchase whose
// grant is in a written save is confirmed to the store, so any other comes
// again.
class StorePayments final : public Payments {
public:
    // The store's public key that receipts are checked with: a setting of the
    // build. Without one no receipt checks.
    static void SetReceiptKey(std::string publicKey);
    static const std::string& ReceiptKey();
    // True when the receipt's "Payload" holds a purchase text signed with `key`
    // that names this product and transaction; false with the reason otherwise.
    static bool CheckReceipt(const std::string& receipt, const std::string& productId,
                             const std::string& transactionId, const std::string& key,
                             std::string& why);

    // `service` null: no purchase service on this platform (never initialises).
    explicit StorePayments(engine::Store* service);
    ~StorePayments() override;

    void Initialize(const ProductTable& table) override;
    void Dispose() override {}
    bool IsInitialized() const override;
    bool IsPurchaseAvailable() const override;
    void BuyProduct(const std::string& productId) override;
    std::optional<IAPProduct> GetProduct(const std::string& productId) const override;
    bool HasWaitingPurchases() const override { return !waiting_.empty(); }
    void RetryWaitingPurchases() override;

    std::vector<IAPProduct> GetAllProducts() const;
    void RestoreTransactions();
    bool IsPurchased(const IAPProduct& product) const;
    void ConfirmPendingPurchase(const IAPProduct& product);
    void OnQueryInventoryCallback() {}

    bool purchaseInProgress() const { return _purchaseInProgress; }

private:
    void OnInitialized(bool success, const std::string& reason);
    // The service's callback for a delivered purchase.
    void ProcessPurchase(const engine::PurchaseResult& purchase);
    void Process(const engine::PurchaseResult& purchase);
    void OnPurchaseFailed(const engine::PurchaseResult& purchase);
    void OnDeferred(const engine::PurchaseResult& purchase);
    void OnRestored(bool success);
    // The reports of a granted purchase and its save; true when the save was written.
    bool ReportAndSave(const engine::PurchaseResult& purchase);
    void Forget(const std::string& transactionId);

    engine::Store* service_;
    // Held once the service says it is initialised.
    engine::Store* _storeController = nullptr;
    engine::Store* _extensionProvider = nullptr;
    bool _isGooglePlayStoreSelected = false;
    bool _canMakePayments = true;
    bool _purchaseInProgress = false;
    bool _initializeStarted = false;
    // Delivered, checked, not granted yet: offered again while the run lasts.
    std::vector<engine::PurchaseResult> waiting_;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
