#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/MapDecorationRecords.h"
#include "game/save/records/RewardRecords.h"

#include <string>
#include <vector>

namespace game {

// Which statues the player bought, in the order of purchase, and the current
// map's statue records. Lives for the whole run; the save takes its list.
class MapDecorationManager final : public engine::Component {
public:
    // A statue was bought (its id).
    engine::Signal<const std::string&> OnBuyMapDecoration;

    // The current map's statues by Order; ties keep the content's order.
    std::vector<MapDecoration> GetAllMapDecorations() const;
    bool IsStatueBought(const std::string& statueId) const;
    // Whether the sector's first statue (by Order) is bought; false without one.
    bool CanPlaceStatueOnSector(const std::string& sectorId) const;
    // Records the id once; the caller saves.
    void BuyStatue(const std::string& statueId);
    // The value of the first STARS row of the statue sector's unlock; 0 without one.
    static int32_t StarsRequired(const MapDecoration& statue);
    // Not bought, its sector unlocked and the sector's stars met.
    bool IsStatueBuyable(const MapDecoration& statue) const;
    // A buyable statue whose row the player has not seen yet (no preference key of its id).
    bool HasUnseenBuyableStatue() const;

    // The sum of the first IncreaseEnergyLimit row of every bought statue of the map.
    int32_t BoughtEnergyBonus() const;

    void LoadData(const MapDecorationSaveData& data);
    MapDecorationSaveData SaveData() const;
    const std::vector<std::string>& PurchasedMonuments() const { return _purchasedMonuments; }

protected:
    void Awake() override;

private:
    std::vector<std::string> _purchasedMonuments;
    // Fields of a newer save that this build does not know go back as they came.
    RawJson extra_;
};

}  // namespace game
