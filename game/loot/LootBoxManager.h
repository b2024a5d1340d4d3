#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The player's loot books: how many of each kind are unopened, and the
// mastery of each hidden-object location, which decides the book a rise of
// its stars brings (four normal books, then one special book, then none).
// Opening a book draws its rewards from the map's loot rows; the rewards of an
// opened book stay pending, and saved, until the player claims them.
class LootBoxManager final : public engine::Component {
public:
    // The mastery level that earns the special book.
    static constexpr int32_t MAX_LEVEl = 5;
    static constexpr int32_t LAST_NORMAL_LEVEL = 4;
    static constexpr int32_t NORMAL_BOOK_REWARDS = 4;
    static constexpr int32_t SPECIAL_BOOK_REWARDS = 8;

    // A kind's count changed: the kind and its new total.
    engine::Signal<LootBoxType, int32_t> OnLootBoxCountChange;
    engine::Signal<LootBoxType> OnOpenBook;
    // The price of the next redraw of an opened book; not saved.
    int32_t rerollCost = 0;

    // A play raised the location's stars: its mastery goes up by one and the
    // book of that level is given. Does not save; the scene saves right after.
    LootBoxType AddBox(const std::string& HOid);
    // The debug grant: `count` books of each kind.
    void AddBox(int32_t count);
    // The common grant of books: adds, saves, then tells the listeners.
    void BuyLootBox(LootBoxType type, int32_t value);
    // Opens one book of the kind: the count goes down and the drawn rewards
    // become the pending draw, in one save. Nothing (and no book spent) without
    // a book of the kind, while a draw is pending, or when the kind's loot rows
    // cannot fill a book.
    std::optional<std::vector<RewardLoot>> OpenLots(LootBoxType type);
    // A new draw for the pending normal book, paid in main currency; nothing
    // when the player cannot pay or no normal book is open.
    std::optional<std::vector<RewardLoot>> Reroll();
    int32_t GetRerollPrice() const { return rerollCost; }
    // 0 for a kind never added.
    int32_t GetCount(LootBoxType type) const;
    // 0 for a location that never earned a book.
    int32_t GetMasteryLevel(const std::string& HOid) const;

    bool HasPendingRewards() const { return pending_.has_value(); }
    // The kind of the open book; NONE while nothing is pending.
    LootBoxType PendingType() const { return pending_ ? pending_->type : LootBoxType::NONE; }
    std::vector<RewardLoot> PendingRewards() const {
        return pending_ ? pending_->rewards : std::vector<RewardLoot>{};
    }
    // Pays the pending rewards and forgets them in the same save; returns what
    // was paid (empty when nothing was pending).
    std::vector<RewardLoot> GrantPendingRewards();

    // The number of rewards a book of the kind holds.
    static int32_t RewardCount(LootBoxType type);

    void LoadData(const LootBoxElementData& data);
    LootBoxElementData SaveData() const;

protected:
    void Awake() override;

private:
    int32_t& Count(LootBoxType type);
    void Add(LootBoxType type, int32_t value);
    // The map's loot rows of the kind, in content order.
    std::vector<LootBox> Pool(LootBoxType type) const;
    int32_t BaseRerollCost() const;
    // The draw: one row dropped first, then one reward per remaining row picked.
    std::vector<RewardLoot> RewardLots(LootBoxType type, std::vector<LootBox> pool);
    static void Save();

    // In the order entries were made: the save keeps it.
    std::vector<std::pair<LootBoxType, int32_t>> lootBoxCount;
    std::vector<std::pair<std::string, int32_t>> HOMasteryLevels;
    std::optional<LootBoxPendingDraw> pending_;
};

}  // namespace game
