#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventSystem;
class GameObject;
class Image;
class Selectable;
class Selector;
}  // namespace engine

namespace game {

class DropController;
class MapCamera;
class MapSector;
class SceneLoader;
struct Sector;

// The hub of the town map (scene 2): its start-up each time the map is
// entered, the registry of the map's sectors with their states, taps and
// camera flights, the reactions to resources, upgrades and building timers,
// the location unlocks and their announcement, and the reload of the map.
class MapController final : public engine::Component {
public:
    enum class SceneType { HO = 0, Cutscene = 1, Puzzle = 2, None = 3 };

    // A pending fly-to request.
    struct AnimationData {
        std::string SectorId;
        std::string LocationId;
        bool DisplayUpgradeWindow = false;
        bool DisplayChangingWindow = false;
        bool DisplayUnlockWindow = false;
        bool RemoveCurrentWindow = false;
    };

    static constexpr const char* DefaultPort = "sector_3";
    static constexpr const char* BuildingTimerPrefix = "building_";
    static constexpr double ChangingWindowDelay = 0.8;
    static constexpr double ChallengeWindowDelay = 1.0;
    static constexpr double PromotionDelay = 0.2;
    static constexpr double BlurSnapshotTime = 2.0;
    static constexpr double AnnouncementWait = 2.0;
    static constexpr float NeighbourCloudsAlpha = 0.6f;

    // Sectors by id; filled as they start, emptied when the controller goes.
    static inline std::map<std::string, engine::Ref<MapSector>> sectors;
    static inline bool computeMaxEnergyLimitOneTime = true;
    static inline bool toBeContinuedWindowShowed = false;
    // The run's first values again (tests run many games in one process).
    static void ResetRunState();

    // Set by the scene builder before the object wakes.
    engine::Ref<SceneLoader> sceneLoader;
    engine::Ref<DropController> dropController;
    engine::Ref<engine::GameObject> sectorParticle;
    engine::Ref<engine::Image> notificationImage;
    engine::Ref<engine::Selector> tapSelect;
    engine::Ref<::game::MapCamera> mapCamera;

    bool onTargetSector = false;
    std::vector<std::string> buildingSectors;
    bool loadMinigameInProgress = false;
    std::string locationToDownload;
    SceneType locationTypeToDownload = SceneType::None;
    std::string lastSelectedSectorId;
    bool useCutsceneLoaderProgress = false;
    int32_t cutsceneLoadingSteps = 0;
    engine::Ref<MapSector> mapSector;
    bool loadVideo = false;
    AnimationData animationData;

    ::game::MapCamera* MapCamera() const { return mapCamera.Get(); }
    engine::EventSystem* GetCurrentEventSystem();
    bool startedUp() const { return startedUp_; }

    void StartMapMusic(bool changeMusic);
    void MakeDropAnimation(Config::Resources resource, int32_t count, engine::Vec3 startPos,
                           bool showWithDelay, std::optional<engine::Vec3> finishPos = std::nullopt,
                           bool isWindow = false, bool useMyDropFactor = false,
                           float myDropFactor = 0.0f);
    void MakeDropAnimation(engine::Vec3 finishPos, int32_t count);
    void MakeBoughtResourceAnimation(engine::Vec3 startPos, Config::Resources resource,
                                     int32_t count, bool dispatchEvent);
    void HideIconAfterMonetizrShopOpened();

    // Sectors.
    void AddSector(MapSector* sector);
    // The registered sector; null, with a logged content error, for an unknown id.
    MapSector* GetSector(const std::string& sectorId) const;
    void PrepareSector(MapSector* sector);
    void SetColliderEnabledForAllSectors(bool enable);
    void Select(engine::Selectable* selectable, int finger = -1);
    void Deselect(bool hard);
    bool CheckIfAnySectorIsSelected() const;
    void SuperPlay();
    void GoToLocationWithAnimation(const std::string& sectorId, const std::string& locationId);
    void GoToLocationWithAnimation(const std::string& locationId);
    void GotoPlaceWithAnimation(const AnimationData& data);
    void GoToSectorWithAnimation(const std::string& sectorId, std::function<void()> onComplete);

    // Ports and upgrades.
    bool CheckIfSectorCanBeUpgraded(const std::string& mapId, const std::string& sectorId) const;
    bool CheckIfPortIsAvailable(const std::string& sectorId) const;
    bool CheckIfNotificationForPortIsAvailable(const std::string& sectorId) const;
    std::string GetGoodPort() const;
    void SetBuildingUpgradeIcon();
    void SetNotificationActivity(bool active);
    void SetSectorParticleActivity(bool active);

    // Location unlocks.
    void UnlockNewLocations();
    void UnlockLocation(const std::string& mapId, const std::string& sectorId,
                        const std::string& locationId, bool isHOLocation,
                        const std::vector<UnlockLocationRequirement>& requirements);
    // A location's unlock rows as its kind gives them (empty rows left out).
    static std::vector<UnlockLocationRequirement> LocationRequirements(const Location& location);
    // Whether every row holds for that location with the player's state; an empty list holds.
    static bool RequirementsHold(const std::string& mapId, const std::string& sectorId,
                                 const std::string& locationId,
                                 const std::vector<UnlockLocationRequirement>& requirements);

    // Shop icon conditions.
    bool CheckIfHangarParticleCanBeVisible() const;
    bool CheckIfStatueParticleCanBeVisible() const;
    bool CheckIfSectorParticleCanBeVisible() const;

    // The rotation of search modes for looped-mode locations.
    void ComputeLoopedHoModes();

    // Handlers.
    void OnMapSectorSelected();
    void OnMapSectorDeselected();
    void OnUpgradeSectorBegin(const std::string& mapId, const std::string& sectorId);
    void OnUpgradeSectorFinish(const std::string& mapId, const std::string& sectorId,
                               bool showRewardWithDelay);
    void OnResourceChange(Config::Resources resource, const std::string& sectorId,
                          bool animateTopPanel);
    // Pays a raised level: its first reward row with a drop from the sector's
    // upgrade anchor, the locations it frees, the level's picture, then a save.
    // UpgradeManager.FinishUpgrade raises the level first.
    void CollectUpgrade(const std::string& mapId, const std::string& sectorId,
                        bool showRewardWithDelay);
    void OnTimeStart(const std::string& id);
    void OnTimeEnd(const std::string& id);
    void OnDropCompleted(const std::string& sectorId, const std::string& locationId,
                         Config::Resources resource);
    void OnInternetConnectionChanged();

    // Launches.
    void DownloadLocation();
    // Empties the windows and timers and loads the map afresh behind the overlay.
    void ReloadMap();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsRegistered() const;
    void Subscribe();
    void StartUp();
    void StartGameServer();
    void PendingRequests(bool libraryLockedDue);
    bool LibraryLockedWindowDue(int32_t stars) const;
    void ShowLibraryLockedWindow();
    void BrandedGoodsPopups(int32_t stars);
    void Promotions(int32_t stars);
    void ShowPromotions();
    void DailyRewardCheck();
    void ToBeContinuedCheck();
    void StartTutorial();
    void GameEvents();
    void ReturnGiftAndSafeIcons();
    void FirstFrame();
    void FillBuildingSectors();
    bool NeedsAttention(const std::string& sectorId) const;
    void ShowUnlockWindowForSuperPlay(const std::string& sectorId);
    void FinishFlightToLocation(const std::string& sectorId, const std::string& locationId);
    void FinishPlaceFlight();
    void StoreLastPlayedLocation(const std::string& sectorId, const std::string& locationId);
    void RefreshUnlockTooltips();
    bool IsBuildingSector(const std::string& sectorId) const;
    const Sector* ContentSector(const std::string& sectorId) const;
    engine::Routine AnnounceAfterWait(std::string sectorId, std::string locationId);
    engine::Routine ReloadMapRoutine();

    engine::Ref<engine::EventSystem> currentEventSystem;
    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription dropCompleted_;
    bool startedUp_ = false;
    bool listening_ = false;
    bool reloading_ = false;
};

}  // namespace game
