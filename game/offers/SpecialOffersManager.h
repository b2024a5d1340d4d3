#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/offers/SpecialOffer.h"
#include "game/save/records/ShopRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct IAPProduct;

// Timed real-money bundles from the content server: loads the offers file once
// a run, restores the saved offer state, starts each offer when its window
// opens, ends it when the window closes or its purchases are used up, counts
// purchases and hands its state to the save.
class SpecialOffersManager final : public engine::Component {
public:
    static constexpr std::string_view SPECIAL_OFFER_FINISH_EVENT_ID =
        "SPECIAL_OFFER_FINISH_EVENT_ID";
    static constexpr std::string_view SPECIAL_OFFER_SCHEDULE_EVENT_ID =
        "SPECIAL_OFFER_SCHEDULE_EVENT_ID";
    // The file fetched; the older name beside it is never asked for.
    static std::string SPECIAL_OFFERS_PACKAGE_URL_ORVO();
    static std::string SPECIAL_OFFERS_PACKAGE_URL();

    engine::Signal<const SpecialOffer&> OnSpecialOfferStart;
    engine::Signal<const SpecialOffer&> OnSpecialOfferEnd;
    engine::Signal<bool, bool> OnBookIsBought;

    // Starts the load; once per run, from GameManager.Init after the save is read.
    void Init();
    // The record from the save file.
    void LoadData(SpecialOffersData data);
    SpecialOffersData SaveData() const;

    // Starts a purchase of the offer while the store can take one.
    void Buy(const SpecialOffer& offer);

    // By end time, earliest first; equal ends keep the order they started in.
    std::vector<std::shared_ptr<SpecialOffer>> GetActiveSpecialOffers() const;
    std::shared_ptr<SpecialOffer> GetShortestActiveSpecialOffer() const;
    const std::vector<std::shared_ptr<const SpecialOfferArgs>>& GetAvailableSpecialOffersArgs()
        const {
        return _allSpecialOffersArgs;
    }
    bool IsInited() const { return _isInited; }
    const std::vector<std::string>& CompletedSpecialOffers() const {
        return _completedSpecialOffers;
    }
    const std::string& NextToFinish() const { return _nextToFinish; }
    const std::string& NextScheduled() const { return _nextScheduled; }

    static void DebugLog(std::string_view message);

    // Reads the offers file's text (its mark dropped): the offers that check,
    // in file order; each one left out is logged as a content error. False
    // with the reason for a text that is not an offers file.
    static bool ParseOffers(std::string_view text, SpecialOffersSerializable& out,
                            std::string& error);
    // An offer the game can show and sell; false with the reason otherwise.
    static bool CheckOffer(const SpecialOfferArgs& offer, std::string& why);

    // The road's events, as it raises them.
    void OnPurchaseCompleted(const IAPProduct& product);
    void OnPurchaseFailed(const IAPProduct* product);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Load();
    void Recreate();
    bool CanTrigger(const std::string& id) const;
    void Schedule();
    void OnTriggerSpecialOffer(const std::string& eventId);
    void Trigger(const std::string& id);
    void UpdateSpecialOffers();
    void UpdateParams();
    void UpdateFinish();
    void OnFinishSpecialOffer(const std::string& eventId);
    void Finish(const std::string& id);
    std::shared_ptr<SpecialOffer> FindActive(const std::string& id) const;
    static void SaveGame();

    std::vector<std::shared_ptr<const SpecialOfferArgs>> _allSpecialOffersArgs;
    // In the order the offers started.
    std::vector<std::shared_ptr<SpecialOffer>> _activeSpecialOffers;
    std::vector<std::string> _completedSpecialOffers;
    std::shared_ptr<SpecialOffer> _iapOfferInProgress;
    std::optional<SpecialOffersData> _specialOffersData;
    std::string _nextToFinish;
    std::string _nextScheduled;
    bool _isInited = false;
    bool _initStarted = false;
    // True once the file was read and the saved state taken over; until then
    // the save gets the loaded record back unchanged.
    bool _restored = false;

    engine::Subscription _scheduleListener;
    engine::Subscription _finishListener;
    engine::Subscription _completedListener;
    engine::Subscription _failedListener;
};

}  // namespace game
