#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class EventSystem;
class GameObject;
class Image;
class Selectable;
class Selector;
}  // namespace engine

namespace game {

class CloudsController;
class DayNightCycleController;
class DropController;
class MapCamera;
class MapSector;
class SceneLoader;
class ShopItem;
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
    // The window of events not introduced yet, after the map has settled.
    static constexpr float GameEventWindowDelay = 1.5f;
    static constexpr double BlurSnapshotTime = 2.0;
    static constexpr double AnnouncementWait = 2.0;
    static constexpr float NeighbourCloudsAlpha = 0.6f;
    // A dialog video shipped with the app, never downloaded.
    static constexpr const char* BuiltInDialogVideo = "built_in_dialog_video";
    static constexpr const char* DialogVideoExtension = ".m4v";
    static constexpr int32_t HighestStarVersion = 4;
    // Failed downloads while online before the overlay offers the way back.
    static constexpr int32_t DownloadFailuresBeforeBack = 3;
    static constexpr double FirstRetryDelay = 1.0;
    static constexpr double MaxRetryDelay = 8.0;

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
    engine::Ref<::game::CloudsController> cloudsController;
    // Taken from the controller's own object when it wakes.
    engine::Ref<DayNightCycleController> dayNightCycleController;
    // On the loading overlay, shown once a launch's downloads keep failing.
    engine::Ref<engine::Button> backToMapButton;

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
    ::game::CloudsController* CloudsController() const { return cloudsController.Get(); }
    engine::EventSystem* GetCurrentEventSystem();
    bool startedUp() const { return startedUp_; }

    void StartMapMusic(bool changeMusic);
    void MakeDropAnimation(Config::Resources resource, int32_t count, engine::Vec3 startPos,
                           bool showWithDelay, std::optional<engine::Vec3> finishPos = std::nullopt,
                           bool isWindow = false, bool useMyDropFactor = false,
                           float myDropFactor = 0.0f);
    // False when the scene has no drop icons to fly.
    bool MakeDropAnimation(engine::Vec3 finishPos, int32_t count);
    void MakeBoughtResourceAnimation(engine::Vec3 startPos, Config::Resources resource,
                                     int32_t count, bool dispatchEvent);
    // The rating prompt when the save's next star milestone is reached.
    void CheckGameRating();
    // Once a run the return gift's due test; every time the gift's icon by its
    // status and the safe's where no gift is due.
    void CheckReturnToGameGiftAndSafeIconStatus();
    // The branded-goods button's red dot for items the stars newly reach, and
    // the popup of the first of them not yet announced (one per map start).
    void CheckMonetizrShopIconStatusAndShowPopupWindow();
    // The items the stars reach count as seen; the red dot goes.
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

    // Launches: the caller has paid and set GameManager.SectorId and LocationId.
    void LoadHOScene(const std::string& locationId);
    void LoadCutscene(const std::string& locationId);
    void LoadPuzzle(const std::string& puzzleId);
    // After `delay` seconds, the load of that kind.
    void StartLocation(const std::string& locationId, SceneType kind, double delay);
    void DownloadLocation();
    void SetCutsceneLoaderProgress(int32_t allSteps);
    void OnAssetBundleDownload(const std::string& sceneId, float progress);
    void OnAssetBundleDownloadError(const std::string& sceneId);
    void OnAssetBundleDownloadCompleted(const std::string& sceneId, int32_t sceneIndex);
    // The energy the pending launch took, given back if the player leaves it.
    void SetLaunchEnergyPaid(int32_t energy) { launchEnergyPaid_ = energy; }
    int32_t LaunchEnergyPaid() const { return launchEnergyPaid_; }
    int32_t FailedDownloads() const { return failedDownloads_; }
    // The way out of a launch whose downloads keep failing: the energy back,
    // then the map afresh.
    void BackToMap();
    static SceneType KindOf(const Location& location);
    // The layout version a hidden-object location plays with that many stars:
    // 0 with one version, else min(stars, 4), never beyond its last version.
    static int32_t ChooseSceneVersion(const Location& location, int32_t stars);
    // Whether this build has the scene a location of that kind plays in.
    static bool IsSceneBuilt(SceneType kind);
    // A video to fetch: not empty, not the built-in one, and a safe file name.
    static bool IsDownloadableDialogVideo(const std::string& videoId);
    static std::filesystem::path DialogVideoPath(const std::string& videoId);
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
    void RefreshLibraryIcon();
    void Promotions(int32_t stars);
    void ShowPromotions();
    engine::Routine ShowPromotionsRoutine(std::vector<const ShopItem*> items);
    void DailyRewardCheck();
    void ToBeContinuedCheck();
    void StartTutorial();
    void GameEvents();
    void FirstFrame();
    void FillBuildingSectors();
    bool NeedsAttention(const std::string& sectorId) const;
    void ShowUnlockWindowForSuperPlay(const std::string& sectorId);
    void FinishFlightToLocation(const std::string& sectorId, const std::string& locationId);
    void FinishPlaceFlight();
    void StoreLastPlayedLocation(const std::string& sectorId, const std::string& locationId);
    void RefreshUnlockTooltips();
    void AddUnlockTooltip(const Sector& sector);
    void RefreshUpgradeReadyTooltips();
    bool IsBuildingSector(const std::string& sectorId) const;
    const Sector* ContentSector(const std::string& sectorId) const;
    engine::Routine AnnounceAfterWait(std::string sectorId, std::string locationId);
    engine::Routine ReloadMapRoutine();
    void Launch(const std::string& id, SceneType kind);
    engine::Routine FetchDialogVideo(std::string videoId, int32_t sceneIndex);
    engine::Routine LoadSceneRoutine(int32_t sceneIndex);
    // Brings the owned flying objects back onto their paths.
    engine::Routine LoadFlyingObjectsRoutine();
    void OnFlyingObjectsLoaded();
    void OnFlyingObjectsNotLoaded();
    void OnFlyingObjectBuildingFinish();
    void SetBar(float progress);
    void ShowBackToMap(bool visible);
    void ScheduleRetry();

    engine::Ref<engine::EventSystem> currentEventSystem;
    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription dropCompleted_;
    engine::Subscription flyingObjectBuilt_;
    bool startedUp_ = false;
    bool listening_ = false;
    bool reloading_ = false;
    // One download of the pending launch at a time, and one scene load.
    bool downloading_ = false;
    bool completionHandled_ = false;
    int32_t failedDownloads_ = 0;
    int32_t launchEnergyPaid_ = 0;
    engine::RoutineHandle retry_;
};

}  // namespace game
