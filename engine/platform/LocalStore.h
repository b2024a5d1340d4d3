#pragma once

#include "engine/platform/Store.h"

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace engine {

class MainThreadQueue;

// Store stand-in: purchases end the way a test or a setting says, one frame later.
class LocalStore final : public Store {
public:
    explicit LocalStore(MainThreadQueue& queue) : queue_(&queue) {}

    // "completed", "failed", "cancelled", "pending"; false for another word.
    static bool ParseOutcome(std::string_view text, PurchaseOutcome& out);
    // "$0.99" for USD, else "0.99 EUR".
    static std::string FormatPrice(double price, std::string_view isoCurrencyCode);

    void Initialize(std::vector<StoreProduct> products) override;
    bool IsInitialized() const override { return initialized_; }
    const StoreProduct* GetProduct(std::string_view productId) const override;
    std::vector<StoreProduct> products() const override;
    bool Purchase(std::string_view productId) override;
    void ConfirmPendingPurchase(std::string_view productId) override;
    void RestoreTransactions() override;
    bool purchaseInProgress() const override { return inProgress_.has_value(); }

    // Script: how initialisation, purchases and restores end.
    void SetInitializeSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    void SetDefaultOutcome(PurchaseOutcome outcome) { defaultOutcome_ = outcome; }
    void SetOutcomeFor(std::string productId, PurchaseOutcome outcome);
    // Used by the next purchase only, before any per-product outcome.
    void QueueOutcome(PurchaseOutcome outcome) { queued_.push_back(outcome); }
    void SetRestoreSucceeds(bool succeeds) { restoreSucceeds_ = succeeds; }
    // A purchase left unfinished in an earlier run, delivered without a request.
    void DeliverUnfinished(std::string_view productId);

    int purchasesStarted() const { return purchasesStarted_; }

private:
    PurchaseResult MakeResult(const StoreProduct& p, PurchaseOutcome outcome);
    void Finish(PurchaseResult result);

    MainThreadQueue* queue_;
    std::vector<StoreProduct> products_;
    std::map<std::string, PurchaseOutcome, std::less<>> outcomes_;
    std::deque<PurchaseOutcome> queued_;
    std::map<std::string, PurchaseResult, std::less<>> pending_;
    std::optional<std::string> inProgress_;
    PurchaseOutcome defaultOutcome_ = PurchaseOutcome::Completed;
    bool initSucceeds_ = true;
    bool initialized_ = false;
    bool initializing_ = false;
    bool restoreSucceeds_ = true;
    int purchasesStarted_ = 0;
    int nextTransaction_ = 1;
};

}  // namespace engine
