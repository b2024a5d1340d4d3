/*
 * Keeps the unopened book counts, the mastery ladder of each location and at most one pending
 * draw, and moves a book from count to draw to payment. AddBox, BuyLootBox and LoadData raise the
 * counts; OpenLots turns one book into a pending draw, Reroll can replace that draw, and
 * GrantPendingRewards pays it and clears it. The pending draw is the lock between these steps:
 * while it is set no other book opens, and once it is cleared there is nothing left to pay. Both
 * draws check the loot rows before they take a book or currency, so a refusal costs the player
 * nothing.
 */
#include "game/loot/LootBoxManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/OrvoManager.h"

#include <algorithm>

namespace game {

namespace {

// NONE passes here, so a saved count of that kind is kept on load. A pending draw needs the
// stricter test in LoadData, since NONE there would read as no open book.
bool IsBookKind(LootBoxType type) {
    return type == LootBoxType::NORMAL_BOX || type == LootBoxType::SPECIAL_BOX ||
           type == LootBoxType::NONE;
}

}  // namespace

void LootBoxManager::Awake() {
    // The newest manager takes the slot.
    GameManager::RegisterNewest(GameManager::LootBoxManager, this);
}

// Finds the kind's counter or appends one at 0, so a write never needs a check first. The
// reference points into a vector: it holds until the next kind is appended, so don't keep it
// across a call that may add one.
int32_t& LootBoxManager::Count(LootBoxType type) {
    auto it = std::find_if(lootBoxCount.begin(), lootBoxCount.end(),
                           [type](const auto& e) { return e.first == type; });
    if (it == lootBoxCount.end()) {
        lootBoxCount.emplace_back(type, 0);
        return lootBoxCount.back().second;
    }
    return it->second;
}

// Changes the count and tells the listeners without saving, which lets AddBox(HOid) finish its
// mastery step before its caller saves.
void LootBoxManager::Add(LootBoxType type, int32_t value) {
    int32_t& count = Count(type);
    count += value;
    OnLootBoxCountChange.Dispatch(type, count);
}

// A plain search instead of Count, because reading must not append an entry that the next save
// would then carry.
int32_t LootBoxManager::GetCount(LootBoxType type) const {
    for (const auto& [kind, count] : lootBoxCount) {
        if (kind == type) {
            return count;
        }
    }
    return 0;
}

int32_t LootBoxManager::GetMasteryLevel(const std::string& HOid) const {
    for (const auto& [id, level] : HOMasteryLevels) {
        if (id == HOid) {
            return level;
        }
    }
    return 0;
}

// Traced for one location: the first call stores level 1 and gives a normal book, calls two to
// four reach levels 2 to 4 and give normal books, and the fifth reaches 5 and gives the special
// one. Later calls still raise the level but return NONE.
LootBoxType LootBoxManager::AddBox(const std::string& HOid) {
    // Seeds both kinds before the first grant, special first; this order is the one SaveData
    // writes out.
    if (lootBoxCount.empty()) {
        lootBoxCount.emplace_back(LootBoxType::SPECIAL_BOX, 0);
        lootBoxCount.emplace_back(LootBoxType::NORMAL_BOX, 0);
    }
    auto it = std::find_if(HOMasteryLevels.begin(), HOMasteryLevels.end(),
                           [&](const auto& e) { return e.first == HOid; });
    if (it == HOMasteryLevels.end()) {
        HOMasteryLevels.emplace_back(HOid, 1);
        Add(LootBoxType::NORMAL_BOX, 1);
        return LootBoxType::NORMAL_BOX;
    }
    int32_t& level = it->second;
    ++level;
    if (level <= LAST_NORMAL_LEVEL) {
        Add(LootBoxType::NORMAL_BOX, 1);
        return LootBoxType::NORMAL_BOX;
    }
    // The level is stored as 6 after the special book, so the next rise makes it 7 and matches
    // neither this test nor the one above. The five-star reports sit in this branch and so go out
    // with the special book alone. Listeners told by Add still read mastery 5, as the extra step
    // comes after it.
    if (level == MAX_LEVEl) {
        Add(LootBoxType::SPECIAL_BOX, 1);
        // One step past the ladder, so the special book is given once.
        ++level;
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportFiveStars(HOid);
        } else {
            GameManager::LogEmptySlot("AnalyticsManager", "ReportFiveStars");
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportFiveStars(HOid);
        } else {
            GameManager::LogEmptySlot("OrvoManager", "ReportFiveStars");
        }
        return LootBoxType::SPECIAL_BOX;
    }
    return LootBoxType::NONE;
}

// The total is copied before SaveData runs, so the signal does not depend on a reference held
// across that outside call.
void LootBoxManager::BuyLootBox(LootBoxType type, int32_t value) {
    int32_t& count = Count(type);
    count += value;
    const int32_t total = count;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
    OnLootBoxCountChange.Dispatch(type, total);
}

// Every kind except the normal one counts as special here, NONE included, and gives 8.
int32_t LootBoxManager::RewardCount(LootBoxType type) {
    return type == LootBoxType::NORMAL_BOX ? NORMAL_BOOK_REWARDS : SPECIAL_BOOK_REWARDS;
}

void LootBoxManager::Save() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

void LootBoxManager::AddBox(int32_t count) {
    if (lootBoxCount.empty()) {
        lootBoxCount.emplace_back(LootBoxType::SPECIAL_BOX, count);
        lootBoxCount.emplace_back(LootBoxType::NORMAL_BOX, count);
        return;
    }
    // Both counts rise before either signal goes out, so a listener that reads the other kind's
    // count already sees its new value.
    Count(LootBoxType::NORMAL_BOX) += count;
    Count(LootBoxType::SPECIAL_BOX) += count;
    OnLootBoxCountChange.Dispatch(LootBoxType::SPECIAL_BOX, GetCount(LootBoxType::SPECIAL_BOX));
    OnLootBoxCountChange.Dispatch(LootBoxType::NORMAL_BOX, GetCount(LootBoxType::NORMAL_BOX));
    Save();
}

// Returns copies, which RewardLots may erase freely without touching the content. A missing
// content manager or a map without rows gives an empty pool, and the callers' size check then
// refuses the draw.
std::vector<LootBox> LootBoxManager::Pool(LootBoxType type) const {
    std::vector<LootBox> pool;
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetlLootBoxs");
        return pool;
    }
    if (const std::vector<LootBox>* rows = content->GetlLootBoxs(GameManager::MapId)) {
        for (const LootBox& row : *rows) {
            if (row.type == type) {
                pool.push_back(row);
            }
        }
    }
    return pool;
}

// Both the starting price and the amount each redraw adds to it. It is 0 when the map's feature
// record can't be found.
int32_t LootBoxManager::BaseRerollCost() const {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? feature->gameParameters.newBookRewardsCost : 0;
}

// Draws without replacement from its own copy of the rows, so one row pays at most once in a book.
// The pool must not be empty, as the first erase needs a row to drop; both callers make sure of
// one row more than the book holds. The use is reported for a redraw as well as for an opening.
std::vector<RewardLoot> LootBoxManager::RewardLots(LootBoxType type, std::vector<LootBox> pool) {
    const std::string kind(LootBoxTypeName(type));
    MapServices::ReportToBoth("ReportUseBook",
                              [&](AnalyticsReporter& r) { r.ReportUseBook(kind); });
    // A stream of its own, so a seeded run draws the same books whatever else it draws.
    engine::Random random = engine::Random::Stream("loot_book");
    // One row pays nothing in this book.
    pool.erase(pool.begin() + random.Range(0, static_cast<int>(pool.size())));
    std::vector<RewardLoot> rewards;
    const int32_t n = RewardCount(type);
    // With 5 normal rows, one is dropped and the other 4 are all paid, in random order. With more
    // rows, some stay undrawn.
    for (int32_t i = 0; i < n && !pool.empty(); ++i) {
        const auto at = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
        const LootBox row = pool[at];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        RewardLoot reward;
        reward.type = row.rewardType;
        reward.value = random.Range(row.min, row.max);
        rewards.push_back(reward);
    }
    return rewards;
}

// The checks run from the cheapest to the most specific, and each refusal returns before the count
// or the pending draw is touched.
std::optional<std::vector<RewardLoot>> LootBoxManager::OpenLots(LootBoxType type) {
    if (pending_) {
        // Opening now would replace rewards the player has not claimed.
        engine::Log::Warn("books: a {} is still open; its rewards are claimed first",
                          LootBoxTypeName(pending_->type));
        return std::nullopt;
    }
    // A new book starts again at the base price, whatever the last one had climbed to. This comes
    // before the count check, so a request without a book resets the price too.
    rerollCost = BaseRerollCost();
    if (GetCount(type) <= 0) {
        return std::nullopt;
    }
    std::vector<LootBox> pool = Pool(type);
    const int32_t n = RewardCount(type);
    // One row more than the rewards, because RewardLots throws one away: a normal book needs 5
    // rows and a special one 9.
    if (static_cast<int32_t>(pool.size()) < n + 1) {
        engine::Log::Error("content: {} loot rows of {} cannot fill a book of {} rewards (need {})",
                           pool.size(), LootBoxTypeName(type), n, n + 1);
        return std::nullopt;
    }
    int32_t& count = Count(type);
    --count;
    const int32_t total = count;
    LootBoxPendingDraw draw;
    draw.type = type;
    draw.rewards = RewardLots(type, std::move(pool));
    // Set before the signals and the save: listeners then find the book open, and the save holds
    // the lowered count together with the rewards it was spent on.
    pending_ = draw;
    OnLootBoxCountChange.Dispatch(type, total);
    OnOpenBook.Dispatch(type);
    Save();
    return draw.rewards;
}

// Special books are refused here, so the pool and the size check below can be fixed to the normal
// kind.
std::optional<std::vector<RewardLoot>> LootBoxManager::Reroll() {
    if (!pending_ || pending_->type != LootBoxType::NORMAL_BOX) {
        engine::Log::Warn("books: no open normal book to draw again");
        return std::nullopt;
    }
    const int32_t price = rerollCost;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return std::nullopt;
    }
    // An exact balance is enough: 30 held against a price of 30 leaves 0 and passes, while 29 is
    // refused.
    if (player->GetResource(Config::Resources::MAIN_CURRENCY) - price < 0) {
        return std::nullopt;
    }
    std::vector<LootBox> pool = Pool(LootBoxType::NORMAL_BOX);
    if (static_cast<int32_t>(pool.size()) < NORMAL_BOOK_REWARDS + 1) {
        engine::Log::Error("content: {} normal loot rows cannot fill a new draw", pool.size());
        return std::nullopt;
    }
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportBookReroll(price);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportBookReroll");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportChangeBookReward(price);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportChangeBookReward");
    }
    player->AddResource(Config::Resources::MAIN_CURRENCY, -price, std::string(), true, false,
                        false);
    // The price climbs by the base after each paid redraw: with a base of 10 the redraws cost 10,
    // 20, then 30. The reports and the payment above use the copy taken before this rise.
    rerollCost += BaseRerollCost();
    // The new draw replaces the old one in the save that pays for it.
    pending_->rewards = RewardLots(LootBoxType::NORMAL_BOX, std::move(pool));
    Save();
    return pending_->rewards;
}

std::vector<RewardLoot> LootBoxManager::GrantPendingRewards() {
    if (!pending_) {
        return {};
    }
    // The draw is taken out and cleared before anything is paid, so a call that comes back in
    // while resources are added finds nothing pending and can't pay twice.
    std::vector<RewardLoot> rewards = std::move(pending_->rewards);
    pending_.reset();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        for (const RewardLoot& reward : rewards) {
            const auto code = static_cast<int32_t>(reward.type);
            // The code comes from content or a save, so a value outside the resource range is
            // skipped with a warning and the remaining rewards are still paid.
            if (code < 0 || reward.type >= Config::Resources::NONE) {
                engine::Log::Warn("books: a reward of resource {} is not paid", code);
                continue;
            }
            player->AddResource(reward.type, reward.value, std::string(), true, false, false);
        }
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    return rewards;
}

// Adds to what is already held instead of replacing it: two saved entries of 2 and 3 normal books
// give 5. No signal goes out, so a listener present by now has to read the counts itself.
void LootBoxManager::LoadData(const LootBoxElementData& data) {
    for (const LootBoxItem& item : data.LootBoxItems) {
        if (!IsBookKind(item.type)) {
            engine::Log::Warn("save: a book count of kind {} is not a book kind; dropped",
                              static_cast<int32_t>(item.type));
            continue;
        }
        Count(item.type) += item.count;
    }
    for (const HOMasteryLevel& m : data.HoMastery) {
        auto it = std::find_if(HOMasteryLevels.begin(), HOMasteryLevels.end(),
                               [&](const auto& e) { return e.first == m.id; });
        if (it != HOMasteryLevels.end()) {
            engine::Log::Warn("save: the mastery of \"{}\" is listed twice; the first is kept",
                              m.id);
            continue;
        }
        HOMasteryLevels.emplace_back(m.id, m.level);
    }
    // The list stands for an optional value, so its first entry is the one used.
    if (!data.PendingDraw.empty()) {
        const LootBoxPendingDraw& draw = data.PendingDraw.front();
        if (IsBookKind(draw.type) && draw.type != LootBoxType::NONE) {
            pending_ = draw;
        } else {
            engine::Log::Warn("save: a pending draw of kind {} is not a book kind; dropped",
                              static_cast<int32_t>(draw.type));
        }
    }
}

// Entries go out in the order they are held, so loading and saving again keeps that order. An
// empty PendingDraw list means no book is open.
LootBoxElementData LootBoxManager::SaveData() const {
    LootBoxElementData data;
    for (const auto& [type, count] : lootBoxCount) {
        data.LootBoxItems.push_back({type, count, {}});
    }
    for (const auto& [id, level] : HOMasteryLevels) {
        data.HoMastery.push_back({id, level, {}});
    }
    if (pending_) {
        data.PendingDraw.push_back(*pending_);
    }
    return data;
}

}  // namespace game
