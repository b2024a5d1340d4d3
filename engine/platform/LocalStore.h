#pragma once

#include "engine/platform/Store.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class MainThreadQueue;

// Store stand-in: it prices the products of its own list (built-in
// "Store/Products.json"), ends purchases the way a test or a setting says, one
// frame later, and keeps the purchases it still holds in its own file in the
// data folder, so an unfinished one comes again in the next run. Receipts are
// signed with the stand-in's key, kept in that file.
class LocalStore final : public Store {
public:
    static constexpr std::string_view PRODUCTS_RESOURCE = "Store/Products.json";
    static constexpr std::string_view FILE_NAME = "LocalStore.json";

    // `file` empty: nothing is kept between runs (a fresh key each run).
    LocalStore(MainThreadQueue& queue, std::filesystem::path file = {});

    // "completed", "failed", "cancelled", "pending"; false for another word.
    static bool ParseOutcome(std::string_view text, PurchaseOutcome& out);
    // "$0.99" for USD, else "0.99 EUR".
    static std::string FormatPrice(double price, std::string_view isoCurrencyCode);
    // "PRODUCT" or "PRODUCT:TRANSACTION", each of letters, digits, '.', '_' and '-'.
    static bool ParseDelivery(std::string_view text, std::string& productId,
                              std::string& transactionId);
    // The price list's text: {"products": [{"id", "price", "currency", "title"}]};
    // false with the reason for a text that does not read.
    static bool ParseCatalogue(std::string_view text, std::vector<StoreProduct>& out,
                               std::string& error);

    void Initialize(std::vector<StoreProduct> products) override;
    bool IsInitialized() const override { return initialized_; }
    const StoreProduct* GetProduct(std::string_view productId) const override;
    std::vector<StoreProduct> products() const override;
    bool Purchase(std::string_view productId) override;
    void ConfirmPendingPurchase(std::string_view productId,
                                std::string_view transactionId) override;
    void RestoreTransactions() override;
    bool purchaseInProgress() const override { return inProgress_.has_value(); }

    // The key that checks this store's receipts.
    const std::string& ReceiptKey() const { return publicKey_; }

    // Script: the price list (instead of the built-in one), how initialisation,
    // purchases and restores end.
    void SetCatalogue(std::vector<StoreProduct> products);
    void SetInitializeSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    void SetDefaultOutcome(PurchaseOutcome outcome) { defaultOutcome_ = outcome; }
    void SetOutcomeFor(std::string productId, PurchaseOutcome outcome);
    // Used by the next purchase only, before any per-product outcome.
    void QueueOutcome(PurchaseOutcome outcome) { queued_.push_back(outcome); }
    void SetRestoreSucceeds(bool succeeds) { restoreSucceeds_ = succeeds; }
    // Every receipt reported from now on fails the check (signed with another key).
    void SetForgeReceipts(bool forge) { forgeReceipts_ = forge; }
    // A purchase the store holds for the game, delivered after initialisation
    // (at once when already initialised). With a transaction id it is the same
    // purchase every run; without one, a new purchase.
    void DeliverUnfinished(std::string_view productId, std::string_view transactionId = {});
    // Approves every pending purchase: each is delivered as completed.
    void ApprovePending();

    // The purchases the store still holds, unfinished or pending, oldest first.
    struct Held {
        std::string productId;
        std::string transactionId;
        std::string receipt;
        bool pending = false;
    };
    const std::vector<Held>& held() const { return held_; }
    int purchasesStarted() const { return purchasesStarted_; }

private:
    void LoadFile();
    bool WriteFile();
    void LoadBuiltInCatalogue();
    const StoreProduct* Priced(std::string_view productId) const;
    std::string NewTransactionId();
    std::string MakeReceipt(const std::string& productId, const std::string& transactionId) const;
    // The result of a held purchase as it is reported (forged when asked).
    PurchaseResult Report(const Held& h) const;
    void DeliverHeld(const std::string& transactionId);
    void Deliver(const std::string& productId, const std::string& transactionId);

    MainThreadQueue* queue_;
    std::filesystem::path file_;
    std::optional<std::vector<StoreProduct>> catalogue_;
    std::vector<StoreProduct> products_;
    std::map<std::string, PurchaseOutcome, std::less<>> outcomes_;
    std::deque<PurchaseOutcome> queued_;
    std::vector<Held> held_;
    // Asked for before initialisation: delivered once it is done.
    std::vector<std::pair<std::string, std::string>> deliveries_;
    std::optional<std::string> inProgress_;
    std::string privateKey_;
    std::string publicKey_;
    PurchaseOutcome defaultOutcome_ = PurchaseOutcome::Completed;
    bool initSucceeds_ = true;
    bool initialized_ = false;
    bool initializing_ = false;
    bool restoreSucceeds_ = true;
    bool forgeReceipts_ = false;
    int purchasesStarted_ = 0;
};

}  // namespace engine
