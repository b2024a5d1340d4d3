#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/MapDatabase.h"
#include "game/content/records/LayoutRecords.h"
#include "game/content/records/ResourceRecords.h"
#include "game/core/Config.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Holds the loaded content databases by map id, the resource definitions and
// the layout layers of the locations downloaded so far, and answers lookups.
// Lookups return the stored records (no copies); absent is null.
class ContentManager final : public engine::Component {
public:
    // Folder of the built-in assets; empty means the engine's default.
    static void SetBuiltInRoot(std::filesystem::path root);
    static const std::filesystem::path& BuiltInRoot();

    std::map<std::string, std::vector<Layer>> layers;
    std::map<std::string, std::shared_ptr<MapDatabase>> maps;
    std::map<Config::Resources, Resource> resources;
    bool contentLoaded = false;

    // Loads the built-in resource definitions.
    void Init();
    // Listens for the content and asks the bundle manager for it.
    void LoadContent();
    void OnContentDownloaded(const std::string& mapId, const std::shared_ptr<MapDatabase>& content);

    const MapDatabase* GetMap(const std::string& mapId) const;
    const AdditionalFeature* GetAdditionalFeature(const std::string& mapId) const;
    const std::vector<Sector>* GetSectors(const std::string& mapId) const;
    const std::vector<Collection>* GetCollections(const std::string& mapId) const;
    const std::vector<LootBox>* GetlLootBoxs(const std::string& mapId) const;
    const std::vector<Dialog>* GetDialogs(const std::string& mapId) const;
    const Shop* GetShop(const std::string& mapId) const;
    const MapDecorations* GetMapDecorations(const std::string& mapId) const;
    const FlyingObjects* GetFlyingObjects(const std::string& mapId) const;
    const GameEvents* GetGameEvents(const std::string& mapId) const;
    const std::vector<EffectArgs>* GetEffectsArgs(const std::string& mapId) const;

    int32_t GetSectorsCount(const std::string& mapId) const;
    const Sector* GetSector(const std::string& mapId, const std::string& sectorId) const;
    const Sector* GetSectorForLocation(const std::string& mapId,
                                       const std::string& locationId) const;
    bool IsSectorReadyToPlay(const std::string& mapId, const std::string& sectorId) const;
    const Location* GetLocation(const std::string& mapId, const std::string& sectorId,
                                const std::string& locationId) const;
    bool IsLocationUnlocked(const std::string& mapId, const std::string& sectorId,
                            const std::string& locationId) const;
    static int32_t GetLocationPrestige(const Location& location);
    std::vector<SceneReward> GetLevelRewards(int32_t level) const;
    const Collection* GetCollection(const std::string& mapId,
                                    const std::string& collectionId) const;
    // The rows of one dialog sorted by order; nothing when the map is not stored.
    std::optional<std::vector<Dialog>> GetDialogs(const std::string& mapId,
                                                  const std::string& dialogId) const;
    static std::vector<std::string> GetInventoryItems(const std::vector<std::string>& items);
    const WheelOfFortune* GetWheelOfFortune(const std::string& mapId, const std::string& id) const;
    std::vector<Quest> GetRegularQuests(const std::string& mapId) const;
    std::vector<Quest> GetDailyQuests(const std::string& mapId) const;
    const MonetizationParams* GetMonetizationParams(const std::string& mapId,
                                                    MonetizationParams::Type type) const;
    const Resource* GetResource(Config::Resources type) const;

    // Layout layers under "{id}_v{n}"; the first list stored under a key stays.
    static std::string LayersKey(const std::string& sceneId, int32_t version);
    void AddLayers(const std::string& sceneKey, std::vector<Layer> content);
    // Drops every "{sceneId}_v{n}" key, and only those.
    void RemoveLayers(const std::string& sceneId);
    const std::vector<Layer>* GetAllLayersByScene(const std::string& sceneId,
                                                  int32_t version) const;
    const SlotImage* GetImage(const std::string& sceneId, const std::string& itemId,
                              int32_t version, SlotImage::ImageType type) const;

    // Text assets a location's bundle brings besides its layouts (a puzzle's
    // "<id>_template"), by asset name; RemoveLayers of the location drops them.
    void AddBundleText(const std::string& sceneId, const std::string& name, std::string text);
    std::shared_ptr<const std::string> GetBundleText(const std::string& name) const;

protected:
    void Awake() override;

private:
    struct BundleText {
        std::string sceneId;
        std::shared_ptr<const std::string> text;
    };
    std::map<std::string, BundleText> bundleTexts_;
    engine::Subscription contentSubscription_;
};

}  // namespace game
