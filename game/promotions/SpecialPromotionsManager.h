#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"
#include "game/promotions/SpecialPromotionData.h"
#include "game/save/records/ShopRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The real-money promotions of the remote file: loads it once a run, starts or
// resumes at most one showing of the first record (a few a UTC day, counted in
// the shop's record), runs its countdown, computes the personalised bundle and
// grants what both products deliver when the purchase road hands them over.
class SpecialPromotionsManager final : public engine::Component {
public:
    using ResourceAmount = std::pair<Config::Resources, int32_t>;

    static constexpr std::string_view SPECIAL_PROMOTION_ID = "SPECIAL_PROMOTION_ID";
    // The smallest amount of a bundle pair without a PLAYER record.
    static constexpr int32_t DEFAULT_FLOOR = 100;
    static std::string SPECIAL_PROMOTIONS_DATA_URL();

    // A setting: read the file from the project folder instead of the server.
    bool _editorMode = false;

    // Listens to timer ends and starts the load; a second call does nothing.
    // GameManager.Init calls it after the energy start-up.
    void Init();
    bool Inited() const { return _inited; }

    // The records of the file; empty when none was loaded.
    const std::vector<SpecialPromotionData>& GetAll() const;
    const SpecialPromotionData* CurrentSpecialPromotion() const;
    const SpecialPromotionData* GetPlayerSpecialPromotion() const;
    // The personalised bundle: computed on the first call of the run, kept after.
    const std::vector<ResourceAmount>& GetPromotionalResources();
    // The packet of the PLAYER tier for the bundle's total (first matching, else
    // the last); none without a PLAYER record or tier.
    std::optional<IAPPacket> GetPlayerPacket();
    // Ends the showing now: no current promotion, the timer removed with its end
    // raised. The saved record stays.
    void DisableSpecialPromotion();

    // The purchase road's calls for a bought promotion: why its goods cannot be
    // granted now (empty when they can), and the grant, saved before it returns.
    std::string WhyNotGrantable(const SpecialPromotionData& item) const;
    // `productId`: the product delivered; a personalised tier grants the bundle
    // kept when it was bought, else the bundle of this run.
    void GrantPurchase(const SpecialPromotionData& item, const std::string& productId);
    // Before a personalised tier is bought: keeps this run's bundle with the
    // product in the shop's record and saves, so a delivery at a later start
    // grants what was bought.
    void KeepBundleFor(const std::string& productId);

    // The floor of the bundle's amounts for this PLAYER record (none: 100).
    static int32_t FloorAmount(const SpecialPromotionData* player);
    // Bundle pairs from shortfalls (insertion order) and owned amounts of the fill
    // candidates; the rule without the game's state.
    static std::vector<ResourceAmount> BuildBundle(const std::vector<ResourceAmount>& shortfalls,
                                                   const std::vector<ResourceAmount>& owned,
                                                   int32_t floor);
    // The fill-up candidates, in their order.
    static const std::vector<Config::Resources>& FillCandidates();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Load();
    void Make();
    void StartSpecialPromotion(size_t record, int32_t time, bool counted, int64_t now);
    void StartNewSpecialPromotion(int64_t now);
    void OnTimeEnd(const std::string& id);
    SpecialPromotionSaveData& SavedRecord();
    bool InfinityEnergyRunning() const;
    std::vector<ResourceAmount> CollectShortfalls() const;
    void ApplyItem(const SpecialPromotionItemData& item, bool ownsPermanentEnergy);
    static void SaveGame();

    std::optional<SpecialPromotionsContainer> _data;
    // Index into the records; -1 for none.
    int32_t _currentSpecialPromotion = -1;
    std::vector<ResourceAmount> _promotionalResources;
    bool _inited = false;
    bool _initStarted = false;
    // Stands in for the shop's record when the shop is missing.
    SpecialPromotionSaveData _unsavedRecord;
    engine::Subscription _timeEnd;
};

}  // namespace game
