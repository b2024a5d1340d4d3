#include "engine/platform/LocalStore.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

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
        return false;
    }
    return true;
}

std::string LocalStore::FormatPrice(double price, std::string_view isoCurrencyCode) {
    if (isoCurrencyCode == "USD") {
        return fmt::format("${:.2f}", price);
    }
    return fmt::format("{:.2f} {}", price, isoCurrencyCode);
}

void LocalStore::Initialize(std::vector<StoreProduct> products) {
    if (initialized_ || initializing_) {
        return;
    }
    initializing_ = true;
    for (auto& p : products) {
        if (p.priceString.empty()) {
            p.priceString = FormatPrice(p.price, p.isoCurrencyCode);
        }
    }
    queue_->Post([this, products = std::move(products)]() mutable {
        initializing_ = false;
        if (!initSucceeds_) {
            initialized.Dispatch(false, std::string("store unavailable"));
            return;
        }
        products_ = std::move(products);
        initialized_ = true;
        initialized.Dispatch(true, std::string());
    });
}

const StoreProduct* LocalStore::GetProduct(std::string_view productId) const {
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

PurchaseResult LocalStore::MakeResult(const StoreProduct& p, PurchaseOutcome outcome) {
    PurchaseResult r;
    r.product = p;
    r.outcome = outcome;
    if (outcome == PurchaseOutcome::Completed || outcome == PurchaseOutcome::Pending) {
        r.transactionId = fmt::format("local-{}", nextTransaction_++);
        nlohmann::json inner = {{"orderId", r.transactionId}, {"productId", p.id}};
        nlohmann::json payload = {{"json", inner.dump()}, {"signature", "local-signature"}};
        nlohmann::json receipt = {
            {"Store", "Local"}, {"TransactionID", r.transactionId}, {"Payload", payload.dump()}};
        r.receipt = receipt.dump();
    } else if (outcome == PurchaseOutcome::Failed) {
        r.error = "purchase failed";
    } else {
        r.error = "user cancelled";
    }
    return r;
}

void LocalStore::Finish(PurchaseResult result) {
    switch (result.outcome) {
        case PurchaseOutcome::Completed:
            purchaseCompleted.Dispatch(result);
            break;
        case PurchaseOutcome::Pending:
            pending_[result.product.id] = result;
            purchasePending.Dispatch(result);
            break;
        default:
            purchaseFailed.Dispatch(result);
    }
}

bool LocalStore::Purchase(std::string_view productId) {
    const StoreProduct* p = GetProduct(productId);
    if (p == nullptr || !p->availableToPurchase || inProgress_) {
        return false;
    }
    PurchaseOutcome outcome = defaultOutcome_;
    if (!queued_.empty()) {
        outcome = queued_.front();
        queued_.pop_front();
    } else if (auto it = outcomes_.find(productId); it != outcomes_.end()) {
        outcome = it->second;
    }
    ++purchasesStarted_;
    inProgress_ = p->id;
    PurchaseResult result = MakeResult(*p, outcome);
    queue_->Post([this, result = std::move(result)]() mutable {
        inProgress_.reset();
        Finish(std::move(result));
    });
    return true;
}

void LocalStore::ConfirmPendingPurchase(std::string_view productId) {
    auto it = pending_.find(productId);
    if (it == pending_.end()) {
        return;
    }
    PurchaseResult result = std::move(it->second);
    pending_.erase(it);
    result.outcome = PurchaseOutcome::Completed;
    queue_->Post([this, result = std::move(result)] { purchaseCompleted.Dispatch(result); });
}

void LocalStore::RestoreTransactions() {
    if (!initialized_) {
        return;
    }
    queue_->Post([this, ok = restoreSucceeds_] { transactionsRestored.Dispatch(ok); });
}

void LocalStore::DeliverUnfinished(std::string_view productId) {
    const StoreProduct* p = GetProduct(productId);
    if (p == nullptr) {
        Log::Warn("store: unfinished purchase of unknown product \"{}\"", productId);
        return;
    }
    PurchaseResult result = MakeResult(*p, PurchaseOutcome::Completed);
    queue_->Post([this, result = std::move(result)] { purchaseCompleted.Dispatch(result); });
}

}  // namespace engine
