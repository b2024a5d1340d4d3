/*
 * Loads the list of promotions once per run, decides which one is showing, and hands out the goods
 * when one is bought. Init starts the Load coroutine, which stores the parsed list and lets Make
 * resume today's saved promotion or start the first in the list. The showing promotion is an index
 * into that list, cleared when its time event ends, while a record in the shop's save data carries
 * it over a restart. The personalised bundle runs beside this: it is built from what the player
 * lacks, cached, priced by its total and granted from a kept copy if there is one.
 */
#include "game/promotions/SpecialPromotionsManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hint/HintManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

using R = Config::Resources;

// Narrows a 64-bit time span for the timer: a negative span becomes 0 and anything above
// 2147483647 becomes that limit, instead of wrapping.
int32_t ClampSeconds(int64_t seconds) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

// Days since 1970 in UTC; equal for two moments of the same UTC calendar date.
int64_t UtcDay(int64_t timestamp) {
    constexpr int64_t kDay = 86400;
    // Integer division cuts toward zero, which would put the last second of 1969 into day 0. The
    // second branch rounds down instead: -1 gives -(86400 / 86400) = -1, and -86400 also gives -1.
    return timestamp >= 0 ? timestamp / kDay : -((-timestamp + kDay - 1) / kDay);
}

// The amount rounded up past the next multiple of 10, and never below the floor.
int32_t RaisedAmount(int32_t amount, int32_t floor) {
    // A multiple of 10 is raised as well: 34 becomes 40 and 40 becomes 50. With a floor of 100
    // both become 100, while 120 becomes 130.
    return std::max(amount / 10 * 10 + 10, floor);
}

}  // namespace

std::string SpecialPromotionsManager::SPECIAL_PROMOTIONS_DATA_URL() {
    return Config::ContentBaseUrl() + "/lanternhall/SpecialPromotions.json";
}

const std::vector<Config::Resources>& SpecialPromotionsManager::FillCandidates() {
    // The order matters: BuildBundle sorts these by owned amount with a stable sort, so resources
    // owned in equal amounts are offered in this order.
    static const std::vector<Config::Resources> kCandidates = {
        R::SECTOR_CURRENCY, R::HAMMER, R::BRICK,  R::WOOD,   R::WIRES,  R::NAILS,
        R::PAINT,           R::GLASS,  R::MARBLE, R::COPPER, R::GRANITE};
    return kCandidates;
}

void SpecialPromotionsManager::Awake() {
    GameManager::Register(GameManager::SpecialPromotionsManager, this);
}

void SpecialPromotionsManager::OnDestroy() {
    // The subscribed callback holds this object's address, so the subscription has to end with the
    // object.
    _timeEnd.Reset();
}

void SpecialPromotionsManager::Init() {
    if (_initStarted) {
        return;
    }
    // Set before the download starts, not after it, so that a second Init during the download
    // cannot start another. The end of loading is told by _inited.
    _initStarted = true;
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // Subscribed before Load runs, because Make may add a time event whose end has to reach
        // OnTimeEnd.
        _timeEnd = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    StartRoutine(Load());
}

// Every way out sets _inited, failures included, so whoever waits for it is not held up by a
// missing network or a bad file. After a failure _data keeps no promotions and GetAll returns an
// empty list.
engine::Routine SpecialPromotionsManager::Load() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Warn("promotions: no network, no special promotion this run");
        _inited = true;
        co_return;
    }
    const std::string url = _editorMode ? "file://" + io->data().Root().generic_string() +
                                              "/Resources/SpecialPromotions/SpecialPromotions.json"
                                        : SPECIAL_PROMOTIONS_DATA_URL();
    // The coroutine's own shared pointer keeps the request alive across the wait, and its result
    // is read only afterwards.
    std::shared_ptr<engine::HttpRequest> request = io->http().Get(url);
    co_await request;
    if (!request->Ok()) {
        engine::Log::Info("promotions: \"{}\" {}, no special promotion this run", request->Url(),
                          engine::HttpErrorName(request->Error()));
        _inited = true;
        co_return;
    }
    // Parsed into a local first, so a file that fails halfway never reaches _data.
    SpecialPromotionsContainer file;
    std::string error;
    if (!SpecialPromotionsContainer::Parse(request->BodyText(), file, error)) {
        engine::Log::Warn("promotions: \"{}\" is not a promotions file ({}), none this run",
                          request->Url(), error);
        _inited = true;
        co_return;
    }
    _data = std::move(file);
    // Needs _data, which it reads through GetAll, and comes before _inited so that the choice is
    // already made when loading counts as finished.
    Make();
    _inited = true;
}

SpecialPromotionSaveData& SpecialPromotionsManager::SavedRecord() {
    ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        GameManager::LogEmptySlot("ShopManager", "specialPromotionSaveData");
        return _unsavedRecord;
    }
    // The reference leads into the shop's save data, so callers change the saved record in place
    // and then call SaveGame. The record is created on first use; without a shop, a member that is
    // not part of the save stands in for it.
    std::optional<SpecialPromotionSaveData>& record = shop->SaveData().specialPromotionSaveData;
    if (!record) {
        record = SpecialPromotionSaveData{};
    }
    return *record;
}

bool SpecialPromotionsManager::InfinityEnergyRunning() const {
    if (const EnergyManager* energy = GameManager::EnergyManager.Get()) {
        return energy->InfinityEnergy();
    }
    // A missing energy manager counts as no infinite energy, so promotions can still start.
    GameManager::LogEmptySlot("EnergyManager", "InfinityEnergy");
    return false;
}

void SpecialPromotionsManager::Make() {
    SpecialPromotionSaveData& saved = SavedRecord();
    const int64_t now = Common::UTCNowTimestamp();
    const std::vector<SpecialPromotionData>& all = GetAll();
    // A saved promotion is taken up only on the UTC date it started. One started at 23:50 for an
    // hour is not resumed at 00:10; the first in the list starts instead.
    if (!saved.CurrentSpecialPromotion.empty() && UtcDay(saved.StartTimestamp) == UtcDay(now)) {
        auto found = std::find_if(all.begin(), all.end(), [&](const SpecialPromotionData& r) {
            return r.Id == saved.CurrentSpecialPromotion;
        });
        // If the saved id is no longer in the loaded list, control falls through to a new
        // promotion.
        if (found != all.end()) {
            const auto index = static_cast<size_t>(found - all.begin());
            if (now < saved.EndTimestamp) {
                // Still running: only the remaining time goes to the timer, and the record stays
                // unchanged because this is the same showing. With an end at 10000 and now at
                // 9400, 600 seconds are left.
                StartSpecialPromotion(index, ClampSeconds(saved.EndTimestamp - now), false, now);
            } else if (saved.FrequencyDisplayCounter < found->FrequencyDisplay) {
                // Run out, but with showings left today: it starts again for its full time and is
                // counted. With FrequencyDisplay 3, counters 1 and 2 allow another start and 3
                // does not.
                StartSpecialPromotion(index, found->Time, true, now);
            }
            // Also reached when the showings are used up, so nothing else starts in its place on
            // that day.
            return;
        }
    }
    StartNewSpecialPromotion(now);
}

// Shows the promotion at the given index for the given seconds. Only a counted start rewrites the
// saved record; a resumed one must leave it alone, or each restart of the game would use up a
// showing and move the end.
void SpecialPromotionsManager::StartSpecialPromotion(size_t record, int32_t time, bool counted,
                                                     int64_t now) {
    // With infinite energy running nothing is shown, and the record is not touched, so no showing
    // is lost.
    if (InfinityEnergyRunning()) {
        return;
    }
    const std::vector<SpecialPromotionData>& all = GetAll();
    if (record >= all.size()) {
        return;
    }
    _currentSpecialPromotion = static_cast<int32_t>(record);
    if (counted) {
        SpecialPromotionSaveData& saved = SavedRecord();
        saved.CurrentSpecialPromotion = all[record].Id;
        saved.StartTimestamp = now;
        saved.EndTimestamp = now + time;
        saved.FrequencyDisplayCounter += 1;
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // OnTimeEnd compares against this same id to clear the index, so the two must stay the
        // same.
        timers->AddTimeEvent(std::string(SPECIAL_PROMOTION_ID), time);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    SaveGame();
}

void SpecialPromotionsManager::StartNewSpecialPromotion(int64_t now) {
    if (InfinityEnergyRunning()) {
        return;
    }
    const std::vector<SpecialPromotionData>& all = GetAll();
    // An empty list shows nothing.
    if (all.empty()) {
        return;
    }
    // A new promotion is taken from the front of the list, so the order in the file decides which
    // one it is.
    _currentSpecialPromotion = 0;
    const SpecialPromotionData& first = all.front();
    SpecialPromotionSaveData& saved = SavedRecord();
    saved.CurrentSpecialPromotion = first.Id;
    saved.StartTimestamp = now;
    saved.EndTimestamp = now + first.Time;
    // Set rather than increased: this showing is the first, and the count of an earlier promotion
    // or day must not carry over.
    saved.FrequencyDisplayCounter = 1;
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->AddTimeEvent(std::string(SPECIAL_PROMOTION_ID), first.Time);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    SaveGame();
}

void SpecialPromotionsManager::OnTimeEnd(const std::string& id) {
    // The event reports the ends of other timers too, so foreign ids are ignored. The saved record
    // stays, as Make needs its counter and dates.
    if (id == SPECIAL_PROMOTION_ID) {
        _currentSpecialPromotion = -1;
    }
}

// Ends the showing at once, index and timer together. The saved record is left as it is.
void SpecialPromotionsManager::DisableSpecialPromotion() {
    _currentSpecialPromotion = -1;
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->RemoveTimeEvent(std::string(SPECIAL_PROMOTION_ID), true);
    } else {
        GameManager::LogEmptySlot("TimeManager", "RemoveTimeEvent");
    }
}

const std::vector<SpecialPromotionData>& SpecialPromotionsManager::GetAll() const {
    // Static because the function returns a reference, which has to outlive the call when nothing
    // is loaded.
    static const std::vector<SpecialPromotionData> kNone;
    return _data ? _data->Promotions : kNone;
}

// Turns the index into a pointer into the loaded list, or null when nothing is showing. The
// pointer is good only as long as _data is not replaced.
const SpecialPromotionData* SpecialPromotionsManager::CurrentSpecialPromotion() const {
    const std::vector<SpecialPromotionData>& all = GetAll();
    if (_currentSpecialPromotion < 0 ||
        static_cast<size_t>(_currentSpecialPromotion) >= all.size()) {
        return nullptr;
    }
    return &all[static_cast<size_t>(_currentSpecialPromotion)];
}

const SpecialPromotionData* SpecialPromotionsManager::GetPlayerSpecialPromotion() const {
    // The first PLAYER entry in file order wins; later ones are not looked at.
    for (const SpecialPromotionData& r : GetAll()) {
        if (r.DataType == SpecialPromotionData::Type::PLAYER) {
            return &r;
        }
    }
    return nullptr;
}

int32_t SpecialPromotionsManager::FloorAmount(const SpecialPromotionData* player) {
    if (player == nullptr || player->PlayerPackages.empty()) {
        return DEFAULT_FLOOR;
    }
    // A bundle has three pairs, so a third of the lowest tier's minimum is the least each should
    // hold. A minimum of 500 gives 166, raised to 170; a minimum of 300 gives exactly 100, which
    // stays.
    int32_t f = player->PlayerPackages.front().MinResources / 3;
    if (f % 10 != 0) {
        // Up to the next multiple of 10 (toward +infinity, also for a negative bound).
        f = f > 0 ? (f / 10 + 1) * 10 : f / 10 * 10;
    }
    return f;
}

std::vector<SpecialPromotionsManager::ResourceAmount> SpecialPromotionsManager::CollectShortfalls()
    const {
    std::vector<ResourceAmount> shortfalls;
    // Adds up the amounts for one resource, so each appears once: 30 wood for one sector and 50
    // for another become a single entry of 80. Entries keep the order in which they were first
    // met, which later settles ties.
    auto add = [&](Config::Resources r, int32_t amount) {
        auto it = std::find_if(shortfalls.begin(), shortfalls.end(),
                               [&](const ResourceAmount& p) { return p.first == r; });
        if (it == shortfalls.end()) {
            shortfalls.emplace_back(r, amount);
        } else {
            it->second += amount;
        }
    };
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const ContentManager* content = GameManager::ContentManager.Get();
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    // Only the player and the content are required. Without the upgrade manager the unlocked
    // sectors are skipped, but the locked ones still count.
    if (player == nullptr || content == nullptr) {
        GameManager::LogEmptySlot(player == nullptr ? "PlayerManager" : "ContentManager",
                                  "GetPromotionalResources");
        return shortfalls;
    }
    const std::string& mapId = GameManager::MapId;
    const std::vector<Sector>* sectors = content->GetSectors(mapId);
    if (sectors == nullptr) {
        return shortfalls;
    }
    const int32_t stars = player->GetAllStars(mapId);
    for (const Sector& sector : *sectors) {
        if (player->IsSectorUnlocked(mapId, sector.id)) {
            if (upgrades == nullptr) {
                GameManager::LogEmptySlot("UpgradeManager", "GetNextUpgradeLevelResources");
                continue;
            }
            // Only a sector whose next upgrade could be started now counts; one being built or
            // upgraded, or at its last level, asks for nothing.
            if (upgrades->IsBuildingUpgrade(mapId, sector.id) ||
                !upgrades->HasNextUpgradeLevel(mapId, sector.id) ||
                upgrades->IsUpgradeInProgress(mapId, sector.id)) {
                continue;
            }
            for (const SectorUpgradeResource& row :
                 upgrades->GetNextUpgradeLevelResources(mapId, sector.id)) {
                if (row.type == R::MAIN_CURRENCY) {
                    continue;
                }
                // The whole stock is set against each row, with nothing put aside for other
                // sectors: with 40 owned, two sectors asking 60 each add 20 + 20 = 40.
                const int32_t owned = player->GetResource(row.type);
                if (owned < row.value) {
                    add(row.type, row.value - owned);
                }
            }
            continue;
        }
        auto first = [&](Config::Resources r) -> const UnlockSectorRequirement* {
            for (const UnlockSectorRequirement& q : sector.requirements) {
                if (q.resource == r) {
                    return &q;
                }
            }
            return nullptr;
        };
        // A locked sector without either requirement has nothing to fall short of.
        const UnlockSectorRequirement* starsNeeded = first(R::STARS);
        // A locked sector counts only once the player has its stars, because resources alone would
        // not open it before then.
        if (starsNeeded == nullptr || stars < starsNeeded->value) {
            continue;
        }
        const UnlockSectorRequirement* coins = first(R::SECTOR_CURRENCY);
        if (coins == nullptr) {
            continue;
        }
        const int32_t owned = player->GetResource(R::SECTOR_CURRENCY);
        if (owned < coins->value) {
            add(R::SECTOR_CURRENCY, coins->value - owned);
        }
    }
    return shortfalls;
}

// Works only on its arguments: the largest shortfalls come first, and what is missing to three
// pairs is filled with the resources owned least. Shortfalls of 120 and 34 with a floor of 50 give
// 130 and 50; their mean is 90, so the third pair gets 100.
std::vector<SpecialPromotionsManager::ResourceAmount> SpecialPromotionsManager::BuildBundle(
    const std::vector<ResourceAmount>& shortfalls, const std::vector<ResourceAmount>& owned,
    int32_t floor) {
    constexpr size_t kPairs = 3;
    std::vector<ResourceAmount> ordered = shortfalls;
    // Stable, so equal shortfalls keep the order in which CollectShortfalls met them and the same
    // state gives the same bundle.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const ResourceAmount& a, const ResourceAmount& b) { return a.second > b.second; });
    std::vector<ResourceAmount> bundle;
    for (const ResourceAmount& s : ordered) {
        if (bundle.size() >= kPairs) {
            break;
        }
        bundle.emplace_back(s.first, RaisedAmount(s.second, floor));
    }
    if (bundle.size() >= kPairs) {
        return bundle;
    }
    std::vector<ResourceAmount> candidates = owned;
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const ResourceAmount& a, const ResourceAmount& b) { return a.second < b.second; });
    // Used when nothing is lacking. It passes through RaisedAmount as well, so each of the three
    // pairs then holds 110, or the floor if that is higher.
    int32_t mean = 100;
    if (!bundle.empty()) {
        // Summed in 64 bits, since three large 32-bit amounts could overflow.
        int64_t sum = 0;
        for (const ResourceAmount& p : bundle) {
            sum += p.second;
        }
        // Halves to even, the rounding mode's default.
        mean = static_cast<int32_t>(
            std::nearbyint(static_cast<double>(sum) / static_cast<double>(bundle.size())));
    }
    const int32_t fill = RaisedAmount(mean, floor);
    for (const ResourceAmount& c : candidates) {
        if (bundle.size() >= kPairs) {
            break;
        }
        // Keeps the resources in the bundle distinct: a resource already there as a shortfall is
        // passed over, and the next one takes the place.
        bool held = std::any_of(bundle.begin(), bundle.end(),
                                [&](const ResourceAmount& p) { return p.first == c.first; });
        if (!held) {
            bundle.emplace_back(c.first, fill);
        }
    }
    return bundle;
}

const std::vector<SpecialPromotionsManager::ResourceAmount>&
SpecialPromotionsManager::GetPromotionalResources() {
    // Once built, the bundle is reused, so the amounts shown, the tier that prices them and the
    // amounts kept for a purchase agree even if the player's stock changes meanwhile.
    if (!_promotionalResources.empty()) {
        return _promotionalResources;
    }
    std::vector<ResourceAmount> owned;
    const PlayerManager* player = GameManager::PlayerManager.Get();
    for (Config::Resources r : FillCandidates()) {
        // Without a player everything counts as 0 owned, so the order of FillCandidates alone
        // decides the filling.
        owned.emplace_back(r, player != nullptr ? player->GetResource(r) : 0);
    }
    _promotionalResources =
        BuildBundle(CollectShortfalls(), owned, FloorAmount(GetPlayerSpecialPromotion()));
    return _promotionalResources;
}

// Picks the price tier by the sum of the bundle's amounts. A bundle of 130, 50 and 100 totals 280
// and takes a tier ranging from 0 to 300.
std::optional<IAPPacket> SpecialPromotionsManager::GetPlayerPacket() {
    const SpecialPromotionData* player = GetPlayerSpecialPromotion();
    if (player == nullptr || player->PlayerPackages.empty()) {
        return std::nullopt;
    }
    int64_t total = 0;
    for (const ResourceAmount& p : GetPromotionalResources()) {
        total += p.second;
    }
    const std::vector<SpecialPromotionData::Packages>& tiers = player->PlayerPackages;
    for (size_t i = 0; i < tiers.size(); ++i) {
        // Both bounds belong to the tier, and the first match wins where ranges overlap.
        if (tiers[i].MinResources <= total && total <= tiers[i].MaxResources) {
            return player->GetPlayerPacket(i);
        }
    }
    // A total outside all ranges, whether above, below or in a gap, takes the last tier. The list
    // was checked not to be empty, so the subtraction cannot wrap.
    return player->GetPlayerPacket(tiers.size() - 1);
}

// Returns an empty string when the goods can be handed out, otherwise the reason. The checks
// follow the branches of ApplyItem and GrantPurchase, so a new kind of good there needs its check
// here.
std::string SpecialPromotionsManager::WhyNotGrantable(const SpecialPromotionData& item) const {
    if (GameManager::PlayerManager.Get() == nullptr) {
        return "the player state (PlayerManager) is not there";
    }
    if (item.DataType == SpecialPromotionData::Type::PLAYER) {
        // CollectShortfalls reads the sectors from the content, so without it the bundle would
        // ignore what the player lacks.
        if (GameManager::ContentManager.Get() == nullptr) {
            return "the content (ContentManager) for the bundle is not there";
        }
        return {};
    }
    for (const SpecialPromotionItemData& good : item.Items) {
        if (good.InfinityEnergy && GameManager::EnergyManager.Get() == nullptr) {
            return "energy (EnergyManager) is not there";
        }
        // Hints matter only when no resource is set, the same precedence as in ApplyItem.
        if (good.Resource == R::NONE && good.Hint != HintManager::HintType::NONE &&
            GameManager::HintManager.Get() == nullptr) {
            return "hints (HintManager) are not there";
        }
    }
    return {};
}

void SpecialPromotionsManager::ApplyItem(const SpecialPromotionItemData& item,
                                         bool ownsPermanentEnergy) {
    // One good gives one thing: energy first, then a resource, then a hint. An owner of permanent
    // energy gains nothing from a timed one, so such a good goes on to its resource or hint, if it
    // has one.
    if (item.InfinityEnergy && !ownsPermanentEnergy) {
        if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
            energy->ApplyInfinityEnergy(item.InfinityEnergyDuration);
        } else {
            GameManager::LogEmptySlot("EnergyManager", "ApplyInfinityEnergy");
        }
        return;
    }
    if (item.Resource != R::NONE) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->AddResource(item.Resource, item.Amount, std::string(), true, false, true);
        } else {
            GameManager::LogEmptySlot("PlayerManager", "AddResource");
        }
    } else if (item.Hint != HintManager::HintType::NONE) {
        if (HintManager* hints = GameManager::HintManager.Get()) {
            hints->AddHint(item.Hint, item.Amount);
        } else {
            GameManager::LogEmptySlot("HintManager", "AddHint");
        }
    }
}

// Stores the current bundle in the save under the product id, so that GrantPurchase gives these
// amounts even in a later run, when a freshly built bundle could differ.
void SpecialPromotionsManager::KeepBundleFor(const std::string& productId) {
    ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        GameManager::LogEmptySlot("ShopManager", "boughtBundles");
        return;
    }
    BoughtBundleData kept;
    kept.productId = productId;
    for (const ResourceAmount& pair : GetPromotionalResources()) {
        // The resource is saved as its enum number and cast back in GrantPurchase, so renumbering
        // Resources would change what a kept bundle grants.
        kept.amounts.push_back({static_cast<int32_t>(pair.first), pair.second, {}});
    }
    auto& bundles = shop->SaveData().boughtBundles;
    // Drops an older bundle of the same product first, leaving one entry per id for GrantPurchase
    // to find.
    std::erase_if(bundles, [&](const BoughtBundleData& b) { return b.productId == productId; });
    bundles.push_back(std::move(kept));
    SaveGame();
}

void SpecialPromotionsManager::GrantPurchase(const SpecialPromotionData& item,
                                             const std::string& productId) {
    if (item.DataType == SpecialPromotionData::Type::PLAYER) {
        PlayerManager* player = GameManager::PlayerManager.Get();
        std::vector<ResourceAmount> bundle;
        ShopManager* shop = GameManager::ShopManager.Get();
        auto* bundles = shop != nullptr ? &shop->SaveData().boughtBundles : nullptr;
        // The empty iterator only gives the expression a value when there is no shop; the test
        // below checks bundles before it looks at kept.
        auto kept = bundles != nullptr
                        ? std::find_if(bundles->begin(), bundles->end(),
                                       [&](const auto& b) { return b.productId == productId; })
                        : std::vector<BoughtBundleData>::iterator{};
        if (bundles != nullptr && kept != bundles->end()) {
            // Copied out before the erase, which invalidates kept and its amounts.
            for (const BundleAmountData& a : kept->amounts) {
                bundle.emplace_back(static_cast<Config::Resources>(a.type), a.value);
            }
            // A kept bundle serves one grant, so it leaves the save together with the SaveGame
            // below that follows the granted resources.
            bundles->erase(kept);
        } else {
            bundle = GetPromotionalResources();
        }
        for (const ResourceAmount& pair : bundle) {
            if (player != nullptr) {
                player->AddResource(pair.first, pair.second, std::string(), true, false, false);
            } else {
                GameManager::LogEmptySlot("PlayerManager", "AddResource");
            }
        }
        SaveGame();
        // A bought bundle does not end the fixed promotion, whose index and timer keep running.
        return;
    }
    bool permanent = false;
    if (const ShopManager* shop = GameManager::ShopManager.Get()) {
        // Read once for all goods. Without a shop it stays false, and timed energy is applied.
        permanent = shop->SaveData().pernamentEnergy;
    } else {
        GameManager::LogEmptySlot("ShopManager", "pernamentEnergy");
    }
    for (const SpecialPromotionItemData& good : item.Items) {
        ApplyItem(good, permanent);
    }
    // Bought: this showing is over; the saved one stays for a later start today.
    DisableSpecialPromotion();
    SaveGame();
}

// The record and the kept bundles are changed in memory first; this call follows to have them
// stored. Without a player manager it only logs, and the changes remain in memory.
void SpecialPromotionsManager::SaveGame() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

}  // namespace game
