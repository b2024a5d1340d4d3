/*
 * Holds the game's content in memory and answers queries on it: map databases by map id, layers
 * and texts of scene bundles, and the built-in resource definitions. LoadContent subscribes to the
 * download event and asks the bundle manager for the database; OnContentDownloaded stores it and
 * then starts the patches and effects that read it. Most map queries go through GetMap and give
 * null, or an empty result, for a map that is not stored. The pointers they return lead into the
 * stored data and own nothing, so they must not outlive it.
 */
#include "game/content/ContentManager.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentJson.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/InventoryManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/save/PatchManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {

namespace {

// A static inside a function is built on first use, so the root can be set from other start-up
// code whatever the order of static initialization.
std::filesystem::path& BuiltInRootStorage() {
    static std::filesystem::path root;
    return root;
}

const std::vector<UnlockLocationRequirement> kNoRequirements;

// The flags are tried in a fixed order, so a location with more than one set uses the first that
// matches. One with none set has no requirements and therefore counts as unlocked.
std::vector<UnlockLocationRequirement> RequirementsOf(const Location& location) {
    if (location.isHO) {
        return location.hoLocation.GetUnlockRequirements();
    }
    if (location.isCutscene) {
        return location.cutsceneLocation.GetUnlockRequirements();
    }
    if (location.isMiniGame) {
        return location.miniGameLocation.GetUnlockRequirements();
    }
    return kNoRequirements;
}

// Null means the location is of no known kind, which differs from a known kind with an empty
// reward list: GetLevelRewards passes over the first but accepts the second as its answer.
const std::vector<SceneReward>* LevelUpRewardsOf(const Location& location) {
    if (location.isHO) {
        return &location.hoLocation.levelUpRewards;
    }
    if (location.isCutscene) {
        return &location.cutsceneLocation.levelUpRewards;
    }
    if (location.isMiniGame) {
        return &location.miniGameLocation.levelUpRewards;
    }
    return nullptr;
}

}  // namespace

void ContentManager::SetBuiltInRoot(std::filesystem::path root) {
    BuiltInRootStorage() = std::move(root);
}

const std::filesystem::path& ContentManager::BuiltInRoot() {
    return BuiltInRootStorage();
}

void ContentManager::Awake() {
    GameManager::Register(GameManager::ContentManager, this);
}

// Fills the resource table from the built-in assets, so the root has to be set before this runs. A
// missing or unreadable file is logged and leaves the table as it was.
void ContentManager::Init() {
    engine::Resources builtIn =
        BuiltInRoot().empty() ? engine::Resources() : engine::Resources(BuiltInRoot());
    std::string path = std::string(Config::RESOURCES_PATH_ORVO) + ".json";
    engine::ReadResult read = builtIn.LoadText(path);
    if (!read.ok) {
        engine::Log::Error("content: resource definitions \"{}\" missing", path);
        return;
    }
    Materials materials;
    std::string error;
    if (!ReadRecord(read.Text(), materials, &error)) {
        engine::Log::Error("content: resource definitions \"{}\" unreadable: {}", path, error);
        return;
    }
    for (const Resource& r : materials.resources) {
        // When a type is listed twice, the later row replaces the earlier one.
        resources[r.type] = r;
    }
}

void ContentManager::LoadContent() {
    EventManager* events = GameManager::EventManager.Get();
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (events == nullptr || bundles == nullptr) {
        engine::Log::Debug("content: no event bus or bundle manager, content not requested");
        return;
    }
    // The subscription comes before the request, so an answer raised while GetContent is still
    // running is not missed.
    contentSubscription_ = events->OnContentDownloaded.Subscribe(
        [this](const std::string& mapId, const std::shared_ptr<MapDatabase>& content) {
            OnContentDownloaded(mapId, content);
        });
    bundles->GetContent();
}

void ContentManager::OnContentDownloaded(const std::string& mapId,
                                         const std::shared_ptr<MapDatabase>& content) {
    // One answer is taken per LoadContent; further content events are ignored until it is called
    // again.
    contentSubscription_.Reset();
    // A map already stored keeps its database, since getters have handed out plain pointers into
    // it that a replacement could leave dangling. The patches and effects are not started a second
    // time either.
    if (maps.find(mapId) == maps.end() && content != nullptr) {
        // Stored first: the migrations and the effects read this very database.
        maps[mapId] = content;
        if (PatchManager* patches = GameManager::PatchManager.Get()) {
            patches->Init();
        } else {
            GameManager::LogEmptySlot("PatchManager", "Init");
        }
        if (EffectsManager* effects = GameManager::EffectsManager.Get()) {
            effects->Init();
        } else {
            GameManager::LogEmptySlot("EffectsManager", "Init");
        }
    }
    // Set for any answer, even one with null content or a map already held. It tells that the
    // request has been answered, so callers still have to check the result of GetMap.
    contentLoaded = true;
}

// The raw pointer does not share ownership; it stays valid while the map's entry, or another
// holder, keeps the database alive.
const MapDatabase* ContentManager::GetMap(const std::string& mapId) const {
    auto it = maps.find(mapId);
    return it == maps.end() ? nullptr : it->second.get();
}

const AdditionalFeature* ContentManager::GetAdditionalFeature(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->additionalFeature : nullptr;
}
const std::vector<Sector>* ContentManager::GetSectors(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->sectors : nullptr;
}
const std::vector<Collection>* ContentManager::GetCollections(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->collections : nullptr;
}
const std::vector<LootBox>* ContentManager::GetlLootBoxs(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->lootBoxs : nullptr;
}
const std::vector<Dialog>* ContentManager::GetDialogs(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->dialogs : nullptr;
}
// The shop is optional in the database, so null can mean either an unknown map or a map without
// one. GetFlyingObjects behaves the same way.
const Shop* ContentManager::GetShop(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return (m && m->shop) ? &*m->shop : nullptr;
}
const MapDecorations* ContentManager::GetMapDecorations(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->mapDecorations : nullptr;
}
const FlyingObjects* ContentManager::GetFlyingObjects(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return (m && m->flyingObjects) ? &*m->flyingObjects : nullptr;
}
const GameEvents* ContentManager::GetGameEvents(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->gameEvents : nullptr;
}
const std::vector<EffectArgs>* ContentManager::GetEffectsArgs(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? &m->effects : nullptr;
}

// -1 marks an unknown map, to tell it apart from a stored map with 0 sectors.
int32_t ContentManager::GetSectorsCount(const std::string& mapId) const {
    const MapDatabase* m = GetMap(mapId);
    return m ? static_cast<int32_t>(m->sectors.size()) : -1;
}

const Sector* ContentManager::GetSector(const std::string& mapId,
                                        const std::string& sectorId) const {
    const MapDatabase* m = GetMap(mapId);
    if (m == nullptr) {
        return nullptr;
    }
    for (const Sector& s : m->sectors) {
        if (s.id == sectorId) {
            return &s;
        }
    }
    return nullptr;
}

// Finds the owner by searching the sectors in database order; if two sectors held the same
// location id, the first would be returned.
const Sector* ContentManager::GetSectorForLocation(const std::string& mapId,
                                                   const std::string& locationId) const {
    const MapDatabase* m = GetMap(mapId);
    if (m == nullptr) {
        return nullptr;
    }
    for (const Sector& s : m->sectors) {
        if (s.FindLocation(locationId) != nullptr) {
            return &s;
        }
    }
    return nullptr;
}

bool ContentManager::IsSectorReadyToPlay(const std::string& mapId,
                                         const std::string& sectorId) const {
    const Sector* s = GetSector(mapId, sectorId);
    // A single upgrade is not enough by itself: a sector with no locations and 1 upgrade is not
    // ready, while one with no locations and 2 upgrades is.
    return s != nullptr && (!s->locations.empty() || s->upgrades.size() > 1);
}

const Location* ContentManager::GetLocation(const std::string& mapId, const std::string& sectorId,
                                            const std::string& locationId) const {
    const Sector* s = GetSector(mapId, sectorId);
    return s ? s->FindLocation(locationId) : nullptr;
}

// Every requirement row has to pass, and the first that falls short ends the check. An unknown
// location is locked, while a known one without rows is open. For a counted resource, a row asking
// for 5 passes with 5 owned and fails with 4.
bool ContentManager::IsLocationUnlocked(const std::string& mapId, const std::string& sectorId,
                                        const std::string& locationId) const {
    const Location* location = GetLocation(mapId, sectorId, locationId);
    if (location == nullptr) {
        return false;
    }
    const std::vector<UnlockLocationRequirement> rows = RequirementsOf(*location);
    if (rows.empty()) {
        return true;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        // Without player state nothing is owned: only rows asking for 0 or less pass.
        GameManager::LogEmptySlot("PlayerManager", "IsLocationUnlocked");
    }
    for (const UnlockLocationRequirement& row : rows) {
        int32_t have = 0;
        if (player != nullptr) {
            switch (row.resource) {
                // Special items and cutscenes are yes-or-no conditions expressed as 1 or 0, so
                // that they go through the same comparison as counted resources. A row value of 1
                // thus means the item or viewing is required.
                case Config::Resources::SPECIAL_ITEM:
                    have = player->Inventory().IsItemInInventory(mapId, sectorId, location->id,
                                                                 row.specialObjectId, true)
                               ? 1
                               : 0;
                    break;
                case Config::Resources::CUTSCENE:
                    // The id in a cutscene row may also name a mini-game, so having played it
                    // satisfies the row as well.
                    have = (player->IsCutsceneWatched(row.cutsceneId) ||
                            player->IsMiniGamePlayed(row.cutsceneId))
                               ? 1
                               : 0;
                    break;
                default:
                    have = player->GetResource(row.resource);
                    break;
            }
        }
        if (have < row.value) {
            return false;
        }
    }
    return true;
}

// Takes the value of the first prestige row; 0 means that the location asks for none.
int32_t ContentManager::GetLocationPrestige(const Location& location) {
    for (const UnlockLocationRequirement& row : RequirementsOf(location)) {
        if (row.resource == Config::Resources::PRESTIGE) {
            return row.value;
        }
    }
    return 0;
}

// Searches the current map only, sector by sector. The first location of a known kind whose
// prestige level equals the given level decides the result, even if its reward list is empty.
std::vector<SceneReward> ContentManager::GetLevelRewards(int32_t level) const {
    const MapDatabase* m = GetMap(GameManager::MapId);
    if (m == nullptr) {
        return {};
    }
    for (const Sector& s : m->sectors) {
        for (const Location& location : s.locations) {
            const std::vector<SceneReward>* rewards = LevelUpRewardsOf(location);
            if (rewards != nullptr && location.prestigeLevel == level) {
                return *rewards;
            }
        }
    }
    return {};
}

const Collection* ContentManager::GetCollection(const std::string& mapId,
                                                const std::string& collectionId) const {
    const MapDatabase* m = GetMap(mapId);
    if (m == nullptr) {
        return nullptr;
    }
    for (const Collection& c : m->collections) {
        if (c.id == collectionId) {
            return &c;
        }
    }
    return nullptr;
}

// Gathers copies of all rows sharing the dialog id. An unknown map gives an empty optional, while
// an unknown id in a stored map gives an empty vector.
std::optional<std::vector<Dialog>> ContentManager::GetDialogs(const std::string& mapId,
                                                              const std::string& dialogId) const {
    const MapDatabase* m = GetMap(mapId);
    if (m == nullptr) {
        return std::nullopt;
    }
    std::vector<Dialog> rows;
    for (const Dialog& d : m->dialogs) {
        if (d.id == dialogId) {
            rows.push_back(d);
        }
    }
    // The stable sort keeps database order among equal values: rows A, B and C with orders 2, 1
    // and 1 come out as B, C, A.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Dialog& a, const Dialog& b) { return a.order < b.order; });
    return rows;
}

// Drops empty ids and keeps the order and any duplicates of the rest.
std::vector<std::string> ContentManager::GetInventoryItems(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    for (const std::string& item : items) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

const WheelOfFortune* ContentManager::GetWheelOfFortune(const std::string& mapId,
                                                        const std::string& wheelId) const {
    const MapDatabase* m = GetMap(mapId);
    if (m == nullptr) {
        return nullptr;
    }
    for (const WheelOfFortune& w : m->wheelsOfFortune) {
        if (w.Id == wheelId) {
            return &w;
        }
    }
    return nullptr;
}

// The result holds copies, so changing a returned quest does not touch the database. Together with
// GetDailyQuests it splits the quests by one flag, so each quest is in exactly one of the two
// lists.
std::vector<Quest> ContentManager::GetRegularQuests(const std::string& mapId) const {
    std::vector<Quest> out;
    if (const MapDatabase* m = GetMap(mapId)) {
        for (const Quest& q : m->quests) {
            if (!q.IsDaily) {
                out.push_back(q);
            }
        }
    }
    return out;
}

std::vector<Quest> ContentManager::GetDailyQuests(const std::string& mapId) const {
    std::vector<Quest> out;
    if (const MapDatabase* m = GetMap(mapId)) {
        for (const Quest& q : m->quests) {
            if (q.IsDaily) {
                out.push_back(q);
            }
        }
    }
    return out;
}

const MonetizationParams* ContentManager::GetMonetizationParams(
    const std::string& mapId, MonetizationParams::Type type) const {
    const AdditionalFeature* feature = GetAdditionalFeature(mapId);
    if (feature == nullptr) {
        return nullptr;
    }
    for (const MonetizationParams& p : feature->monetization.data) {
        // Rows for other platforms are passed over, and the first Android row of the wanted type
        // is used.
        if (p.Platform == MonetizationParams::PlatformType::ANDROID && p.ParamType == type) {
            return &p;
        }
    }
    return nullptr;
}

const Resource* ContentManager::GetResource(Config::Resources type) const {
    auto it = resources.find(type);
    return it == resources.end() ? nullptr : &it->second;
}

// Scene "hall" with version 2 gives "hall_v2". RemoveLayers relies on this form to find every
// version of a scene, so the two must change together.
std::string ContentManager::LayersKey(const std::string& sceneId, int32_t version) {
    return sceneId + "_v" + std::to_string(version);
}

// The first layers under a key stay; new ones are taken only after RemoveLayers has erased the old
// entry.
void ContentManager::AddLayers(const std::string& sceneKey, std::vector<Layer> content) {
    layers.emplace(sceneKey, std::move(content));
}

void ContentManager::AddBundleText(const std::string& sceneId, const std::string& name,
                                   std::string text) {
    // Texts are keyed by name alone, across all scenes. A second text of the same name replaces
    // the first and its scene id, so it is then removed together with the later scene.
    bundleTexts_[name] = {sceneId, std::make_shared<const std::string>(std::move(text))};
}

// The shared pointer lets a caller go on reading the text after RemoveLayers has dropped the
// entry.
std::shared_ptr<const std::string> ContentManager::GetBundleText(const std::string& name) const {
    auto it = bundleTexts_.find(name);
    return it == bundleTexts_.end() ? nullptr : it->second.text;
}

// Forgets everything stored for one scene: its bundle texts and its layers in all versions. Layer
// pointers obtained for this scene earlier are invalid afterwards.
void ContentManager::RemoveLayers(const std::string& sceneId) {
    std::erase_if(bundleTexts_, [&](const auto& entry) { return entry.second.sceneId == sceneId; });
    // Only keys made of the id, "_v" and digits: "light_tower" keeps "light_tower_activated_v0".
    const std::string prefix = sceneId + "_v";
    // The map is sorted, so the keys starting with the prefix stand next to each other. The walk
    // begins at the first possible one and stops at the first key without the prefix.
    for (auto it = layers.lower_bound(prefix); it != layers.end();) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        // For "hall" the prefix is "hall_v": "hall_v0" and "hall_v12" are erased, while
        // "hall_vault_v0" stays. The size check is needed because all_of is true for an empty
        // range, which would let a bare "hall_v" through.
        bool digits = key.size() > prefix.size() &&
                      std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                                  key.end(), [](char c) { return c >= '0' && c <= '9'; });
        // erase returns the iterator after the removed entry, so the loop never steps from an
        // erased one.
        it = digits ? layers.erase(it) : std::next(it);
    }
}

const std::vector<Layer>* ContentManager::GetAllLayersByScene(const std::string& sceneId,
                                                              int32_t version) const {
    auto it = layers.find(LayersKey(sceneId, version));
    return it == layers.end() ? nullptr : &it->second;
}

// Finds an item's picture of one type in the layers of one scene version. Null covers layers that
// are not loaded, an unknown item and an item without that type.
const SlotImage* ContentManager::GetImage(const std::string& sceneId, const std::string& itemId,
                                          int32_t version, SlotImage::ImageType type) const {
    const std::vector<Layer>* list = GetAllLayersByScene(sceneId, version);
    if (list == nullptr) {
        return nullptr;
    }
    for (const Layer& layer : *list) {
        // A matching layer that lacks the wanted type does not end the search, so a later layer of
        // the same name can still supply the image.
        if (layer.name != itemId) {
            continue;
        }
        for (const SlotImage& image : layer.images) {
            if (image.type == static_cast<int32_t>(type)) {
                return &image;
            }
        }
    }
    return nullptr;
}

}  // namespace game
