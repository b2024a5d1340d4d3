#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/Payments.h"
#include "game/shop/ProductTable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The one road for real-money purchases: the product table (store product id
// -> sellable item), the store backend it is handed to once per run, and the
// grant of each completed purchase: its rewards, its side effects, and the
// goods of safes and promotions, each through its service's slot. A purchase
// whose goods cannot all be granted now grants nothing and waits.
class PurchasingManager final : public engine::Component {
public:
    // Waiting purchases are offered again this often while the run lasts.
    static constexpr double RETRY_INTERVAL_SECONDS = 1.0;

    engine::Signal<bool> OnRestoreTransaction;
    engine::Signal<const IAPProduct&> OnItemPurchaseCompleted;
    // Null when the store named no product.
    engine::Signal<const IAPProduct*> OnItemPurchaseFailed;
    // Held by the store for an approval; granted when the store delivers it.
    engine::Signal<const IAPProduct&> OnItemPurchaseDeferred;

    PurchasingManager();
    ~PurchasingManager() override;

    // Builds the product table from the catalogue, offers, promotions and safes
    // as they stand now and starts the store; a second call does nothing.
    void Initialize();
    bool IsInitialized() const;
    std::optional<IAPProduct> GetProduct(const std::string& productId) const;
    void BuyProduct(const std::string& productId);
    bool IsPurchaseAvailable() const;

    // A delivered purchase: grants it unless its transaction was granted
    // before, or its goods cannot be granted now; says which.
    void OnPurchaseComplete(const IAPProduct& product, GrantOutcome& outcome);
    void OnPurchaseFail(const IAPProduct* product);
    // Tells the player the purchase waits for the store.
    void OnPurchaseDeferred(const IAPProduct& product);

    // Grant each reward and side effect in order; they use no state of the road.
    static void ApplyRewards(const std::vector<const StoreReward*>& rewards);
    static void ApplyBehaviours(const std::optional<std::vector<StoreBehaviour>>& behaviours);
    // Why the item's goods cannot all be granted now (a reward that names nothing,
    // a service that is not there); empty when they can.
    static std::string WhyNotGrantable(const IStoreItem& item);

    const ProductTable& storeItems() const { return _storeItems; }
    Payments& payments() { return *_payments; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildTable(const std::string& mapId);
    static void GrantOwnGoods(const IStoreItem& item, const std::string& productId);

    ProductTable _storeItems;
    std::unique_ptr<Payments> _payments;
    bool initialized_ = false;
    double retryClock_ = 0.0;
    // The last reason logged for each waiting transaction, so it is said once.
    std::map<std::string, std::string> waitingReasons_;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
