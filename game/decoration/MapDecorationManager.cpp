/*
 * Joins the list of bought statue ids with the current map's content, the player's stars and the
 * unlocked sectors to tell what is bought, buyable or placeable. The statue records are fetched
 * and sorted afresh on each query, so a change of GameManager::MapId shows at once, while the list
 * of bought ids is not split by map. Ids enter through BuyStatue, which raises the signal, or
 * through LoadData, which does not.
 */
#include "game/decoration/MapDecorationManager.h"

#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"

#include <algorithm>

namespace game {

void MapDecorationManager::Awake() {
    GameManager::Register(GameManager::MapDecorationManager, this);
}

std::vector<MapDecoration> MapDecorationManager::GetAllMapDecorations() const {
    std::vector<MapDecoration> out;
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetMapDecorations");
        return out;
    }
    if (const MapDecorations* decorations = content->GetMapDecorations(GameManager::MapId)) {
        out = decorations->Data;
    }
    // The order matters beyond display: CanPlaceStatueOnSector decides on the first match, so ties
    // must not change places between calls.
    std::stable_sort(out.begin(), out.end(), [](const MapDecoration& a, const MapDecoration& b) {
        return a.Order < b.Order;
    });
    return out;
}

bool MapDecorationManager::IsStatueBought(const std::string& statueId) const {
    return std::find(_purchasedMonuments.begin(), _purchasedMonuments.end(), statueId) !=
           _purchasedMonuments.end();
}

bool MapDecorationManager::CanPlaceStatueOnSector(const std::string& sectorId) const {
    for (const MapDecoration& d : GetAllMapDecorations()) {
        if (d.SectorId == sectorId) {
            // Returns on the first match, so a bought second statue of the same sector does not
            // count while the first is unbought.
            return IsStatueBought(d.Id);
        }
    }
    return false;
}

void MapDecorationManager::BuyStatue(const std::string& statueId) {
    if (IsStatueBought(statueId)) {
        return;
    }
    // Stored before the signal is raised, so a listener that asks IsStatueBought already gets
    // true.
    _purchasedMonuments.push_back(statueId);
    OnBuyMapDecoration(statueId);
}

int32_t MapDecorationManager::StarsRequired(const MapDecoration& statue) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector =
        content != nullptr ? content->GetSector(GameManager::MapId, statue.SectorId) : nullptr;
    if (sector == nullptr) {
        // Without content or sector no stars are asked for; IsStatueBuyable still needs the sector
        // to be unlocked.
        return 0;
    }
    for (const UnlockSectorRequirement& row : sector->requirements) {
        if (row.resource == Config::Resources::STARS) {
            return row.value;
        }
    }
    return 0;
}

bool MapDecorationManager::IsStatueBuyable(const MapDecoration& statue) const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetAllStars");
        return false;
    }
    return !IsStatueBought(statue.Id) &&
           player->IsSectorUnlocked(GameManager::MapId, statue.SectorId) &&
           player->GetAllStars(GameManager::MapId) >= StarsRequired(statue);
}

bool MapDecorationManager::HasUnseenBuyableStatue() const {
    engine::IoSystem* io = engine::IoSystem::Current();
    for (const MapDecoration& d : GetAllMapDecorations()) {
        // Without an IoSystem no key can be looked up, and a buyable statue then counts as unseen.
        if (IsStatueBuyable(d) && (io == nullptr || !io->prefs().HasKey(d.Id))) {
            return true;
        }
    }
    return false;
}

int32_t MapDecorationManager::BoughtEnergyBonus() const {
    int32_t bonus = 0;
    for (const MapDecoration& d : GetAllMapDecorations()) {
        if (!IsStatueBought(d.Id)) {
            continue;
        }
        for (const MapDecorationData& row : d.Rewards) {
            if (row.Behaviour == MapDecorationData::SpecialBehaviour::IncreaseEnergyLimit) {
                bonus += row.Value;
                // Leaves the rows of this statue, not the loop over statues: rows of 5 and 3 on
                // one statue and 2 on another give 7.
                break;
            }
        }
    }
    return bonus;
}

void MapDecorationManager::LoadData(const MapDecorationSaveData& data) {
    // Replaces the whole list, so purchases made before loading are lost unless the data holds
    // them.
    _purchasedMonuments = data.purchasedMonuments;
    extra_ = data.extra;
}

MapDecorationSaveData MapDecorationManager::SaveData() const {
    MapDecorationSaveData data;
    data.purchasedMonuments = _purchasedMonuments;
    data.extra = extra_;
    return data;
}

}  // namespace game
