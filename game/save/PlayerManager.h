#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"
#include "game/hidden_object/IObserver.h"
#include "game/hidden_object/InventoryManager.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/SaveData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class SafeController;
class ReturnToGameGiftController;

namespace saveparts {
struct PlayerInfoPart;
struct MapPart;
struct ResourcesPart;
struct WatchedCutscenesPart;
}  // namespace saveparts

struct SuperPlayData {
    std::string sectorId;
    std::string locationId;
};

// Owner of everything the player has earned and of the save file.
class PlayerManager final : public engine::Component, public IObserver {
public:
    static constexpr std::string_view SaveFileName = "Lanternhall4_Save.dat";
    static constexpr std::string_view TempSaveFileName = "TempSave.dat";
    static constexpr std::string_view UnlockSpecialBookId = "UnlockSpecialBookId";
    static constexpr std::string_view UnlockMainAndSpecialCurrencyId =
        "UnlockMainAndSpecialCurrencyId";
    static constexpr std::string_view ShowRatingWindowId = "ShowRatingWindowId";
    static constexpr int32_t NEVER_RATE = 2147483647;

    PlayerManager();
    ~PlayerManager() override;

    // Creates the companions, sets the file paths and loads the save or starts a
    // new game. `dataFolder` empty: the engine's data folder.
    void Init(const std::filesystem::path& dataFolder = {});
    bool IsInited() const { return !saveDataFilePath.empty(); }

    // Resources.
    int32_t GetResource(Config::Resources resource) const;
    void AddResource(Config::Resources resource, int32_t value, const std::string& sectorId = {},
                     bool dispatchEvents = true, bool saveData = true,
                     bool animateTopPanel = false);
    void SetResource(Config::Resources resource, int32_t value, bool dispatchEvents = true,
                     bool saveData = true, bool animateTopPanel = false);

    // Scores and stars.
    void AddScore(const std::string& mapId, const std::string& sectorId,
                  const std::string& locationId, int32_t score);
    int32_t GetScore(const std::string& mapId, const std::string& sectorId,
                     const std::string& locationId) const;
    int32_t GetTotalScore(const std::string& mapId, const std::string& sectorId,
                          const std::string& locationId) const;
    int32_t GetScore(const std::string& mapId, const std::string& locationId) const;
    int32_t GetTotalScore(const std::string& mapId, const std::string& locationId) const;
    int32_t GetStars(const std::string& mapId, const std::string& sectorId,
                     const std::string& locationId) const;
    int32_t GetAllStars(const std::string& mapId) const;

    // Sectors and locations.
    SectorData* GetSectorData(const std::string& mapId, const std::string& sectorId);
    const SectorData* GetSectorData(const std::string& mapId, const std::string& sectorId) const;
    bool IsSectorUnlocked(const std::string& mapId, const std::string& sectorId) const;
    void UnlockSector(const std::string& mapId, const std::string& sectorId);
    bool LockSector(const std::string& mapId, const std::string& sectorId);
    std::vector<SectorData>& GetAllUnlockedSectors(const std::string& mapId);
    void UnlockLocation(const std::string& mapId, const std::string& sectorId,
                        const std::string& locationId);
    LocationData* GetLocationData(const std::string& mapId, const std::string& sectorId,
                                  const std::string& locationId);
    const LocationData* GetLocationData(const std::string& mapId, const std::string& sectorId,
                                        const std::string& locationId) const;
    bool IsLocationUnlocked(const std::string& mapId, const std::string& sectorId,
                            const std::string& locationId) const;
    std::vector<const Location*> GetAllLocations() const;
    std::string GetLastUnlockedLocation(const std::string& mapId) const;
    SuperPlayData GetSuperPlayData(const std::string& mapId);
    bool IsLocationFullyCompleted(const Location& location, const std::string& sectorId) const;
    bool IsPlayingSector(const std::string& sectorId) const;
    std::string GetMapId() const { return std::string(Config::START_MAP_ID_ORVO); }

    // Sector upgrades; the sector must be unlocked.
    void StartUpgradeSector(const std::string& mapId, const std::string& sectorId);
    void FinishUpgradeSector(const std::string& mapId, const std::string& sectorId);
    void ModifySpeedUpUpgradeCounter(const std::string& mapId, const std::string& sectorId);
    void StartUpgradeSectorBuilding(const std::string& mapId, const std::string& sectorId);
    void SetSectorBuildingUpgradeState(const std::string& mapId, const std::string& sectorId,
                                       BuildingUpgradeState state);
    BuildingUpgradeState GetBuildingUpgradeState(const std::string& mapId,
                                                 const std::string& sectorId) const;
    void ResetSectorBuildingUpgradeLevel(const std::string& mapId, const std::string& sectorId);

    // Watched cutscenes and played minigames (one list).
    void AddWatchedCutscene(const std::string& id);
    void AddPlayedMiniGame(const std::string& id) { AddWatchedCutscene(id); }
    bool IsCutsceneWatched(const std::string& id) const;
    bool IsMiniGamePlayed(const std::string& id) const { return IsCutsceneWatched(id); }

    // Rewarded-ad cooldowns; rest times in whole seconds.
    void SetRewardVideoTime();
    int64_t GetRewardVideoRestTime() const;
    void SetRewardSpecialBookShopSlotVideoTime();
    int64_t GetRewardSpecialBookShopSlotVideoRestTime();
    void SetMainCurrencyAdShopSlotVideoTime();
    int64_t GetMainCurrencyAdShopSlotVideoTime();
    void SetSpecialCurrencyAdShopSlotVideoTime();
    int64_t GetSpecialCurrencyAdShopSlotVideoTime();
    void SetWheelOfFortuneAdShopSlotVideoTime();
    int64_t GetWheelOfFortuneAdShopSlotVideoTime();

    // Marks in the preference store.
    bool CheckIfCanShowSpecialBook() const;
    void SetSpecialBookShowed();
    bool CheckIfCanShowMainAndSpecialCurrencyAdSlot() const;
    void SetUnlockMainAndSpecialCurrencyAdSlot();
    bool CheckIfCanShowEntranceChallengeWindow(const std::string& challengeId) const;
    void DisableEntranceWindowForChallenge(const std::string& challengeId);

    // Rating and newsletter.
    bool CheckIfCanShowRatingWindow();
    void DisableRatingWindow() { nextStarsRating = NEVER_RATE; }
    NewsletterInfo& GetNewsletterInfo();
    void SetNewsletterEmail(const std::string& email);
    void SetNewsletterRewardAwarded(bool awarded);

    // The save. True when the file now holds the current state; false while
    // saving is off, while a start holds its saves (StartUpSaves writes them
    // once the map's first frame is drawn) or when the write failed (the
    // previous file stays).
    bool SaveData();
    bool SaveDataFromServer(const std::string& jsonPlayerState);
    bool IsSaveExist() const;
    // The save is there but could not be opened at start (permission, an I/O
    // error): nothing was loaded, nothing will be written, and the game must not
    // go on over it. The reason, for the log and the player.
    bool IsSaveUnreadable() const { return saveUnreadable_; }
    const std::string& SaveProblem() const { return saveProblem_; }
    // The save was damaged at start and this run began a new game: the file name
    // its copy was kept under, empty when it could not be moved (then it still
    // lies under the save's name and this run saves nothing). Told to the player
    // by the loader.
    bool IsSaveDamaged() const { return saveDamaged_; }
    const std::string& DamagedSaveCopy() const { return damagedSaveCopy_; }
    void ShowSaveErrorMessage();
    // The record the next save would write.
    game::SaveData BuildSaveData();
    // The save file the next save would write: SaveFile::Encode(BuildSaveData()),
    // written from where the parts live without copying them.
    engine::Bytes EncodeSave();

    void RefreshData() override;

    // The piggy-bank offer; made by Init, none before.
    ::game::SafeController* SafeController() const { return safeController_.get(); }
    // The return gifts' list and the one in turn; made by Init, none before.
    ::game::ReturnToGameGiftController* ReturnToGameGiftController() const {
        return returnToGameGiftController_.get();
    }

    // Plain values.
    InventoryManager& Inventory() { return *inventoryManager; }
    const InventoryManager& Inventory() const { return *inventoryManager; }
    PlayerGamePrefs* GetPlayerGamePrefs() { return playerGamePrefs.get(); }
    const engine::CivilTime& EnergySaveTime() const { return energySaveTime; }
    void SetEnergySaveTime(const engine::CivilTime& t) { energySaveTime = t; }
    const std::string& LastSceneId() const { return lastSceneId; }
    void SetLastSceneId(const std::string& id) { lastSceneId = id; }
    const std::string& UnlockLocationRequirements() const { return unlockLocationRequirements; }
    void SetUnlockLocationRequirements(const std::string& v) { unlockLocationRequirements = v; }
    const std::string& FacebookId() const { return facebookId; }
    void SetFacebookId(const std::string& id) { facebookId = id; }
    const std::string& PlayerId() const { return playerId; }
    int32_t PlayerLevel() const { return playerLevel; }
    void SetPlayerLevel(int32_t level) { playerLevel = level; }
    int32_t Patch() const { return patch; }
    void SetPatch(int32_t p) { patch = p; }
    bool NoAds() const { return noAds; }
    void SetNoAds(bool v) { noAds = v; }
    bool IsTutorialCompleted() const { return isTutorialCompleted; }
    void SetIsTutorialCompleted(bool v) { isTutorialCompleted = v; }
    int32_t NextStarsRating() const { return nextStarsRating; }
    int64_t LastStartGameTimestamp() const { return lastStartGameTimestamp; }
    void SetLastStartGameTimestamp(int64_t t) { lastStartGameTimestamp = t; }
    bool DisableSave() const { return disableSave; }
    const std::vector<std::string>& WatchedCutscenesList() const { return watchedCutscenes; }
    const std::filesystem::path& SaveDataFilePath() const { return saveDataFilePath; }
    const std::filesystem::path& TempSaveDataFilePath() const { return tempSaveDataFilePath; }
    // The optional ad-slot records, as the save holds them.
    const std::optional<RewardAdShopSlotData>& WheelOfFortuneAdShopSlotData() const {
        return wheelOfFortuneAdShopSlotData;
    }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    // The saved parts held here; each part's file (game/save/parts/) reads,
    // writes and defaults its own.
    friend struct saveparts::PlayerInfoPart;
    friend struct saveparts::MapPart;
    friend struct saveparts::ResourcesPart;
    friend struct saveparts::WatchedCutscenesPart;

    std::vector<SectorData>* FindMap(const std::string& mapId);
    const std::vector<SectorData>* FindMap(const std::string& mapId) const;
    std::vector<SectorData>& EnsureMap(const std::string& mapId);
    static SectorData NewSectorData(const std::string& sectorId);

    bool ApplyTutorialPatch(std::optional<game::SaveData>& loaded);
    void LoadSaveData();
    void LoadFrom(const game::SaveData& data);
    void NewGame();

    // Writes a record through the temporary file; false on failure.
    bool WriteRecord(const game::SaveData& data, std::string& error);
    bool WriteFile(const engine::Bytes& file, std::string& error);
    bool ContainsWatched(const std::string& id) const;
    int64_t RestSeconds(const std::string& endText) const;

    std::string playerId;
    int32_t playerLevel = 0;
    engine::CivilTime energySaveTime;
    RewardVideoTime rewardVideoTime;
    std::optional<RewardSpecialBookShopSlotVideoTime> rewardSpecialBookShopSlotVideoTime;
    std::optional<RewardAdShopSlotData> mainCurrencyRewardAdShopSlotData;
    std::optional<RewardAdShopSlotData> specialCurrencyRewardAdShopSlotData;
    std::optional<RewardAdShopSlotData> wheelOfFortuneAdShopSlotData;
    std::string facebookId;
    bool noAds = false;
    int32_t patch = 0;
    bool isTutorialCompleted = false;
    int32_t nextStarsRating = 0;
    std::optional<NewsletterInfo> newsletterInfo;
    int64_t lastStartGameTimestamp = 0;
    std::unique_ptr<PlayerGamePrefs> playerGamePrefs;
    // Insertion order is the save's order.
    std::vector<std::pair<Config::Resources, int32_t>> resources;
    std::vector<std::pair<std::string, std::vector<SectorData>>> mapData;
    std::unique_ptr<InventoryManager> inventoryManager;
    std::unique_ptr<::game::SafeController> safeController_;
    std::unique_ptr<::game::ReturnToGameGiftController> returnToGameGiftController_;
    std::string lastSceneId;
    std::filesystem::path saveDataFilePath;
    std::filesystem::path tempSaveDataFilePath;
    std::vector<std::string> watchedCutscenes;
    std::string unlockLocationRequirements;
    bool disableSave = false;
    bool saveUnreadable_ = false;
    std::string saveProblem_;
    bool saveDamaged_ = false;
    std::string damagedSaveCopy_;
    struct SuperPlayLocationData {
        int32_t prestige = 0;
        Location location;
    };
    std::vector<SuperPlayLocationData> superPlayLocationDatas;
    std::vector<std::string> locationsWithOneSpecialObjectNeeded;

    // Parts of services that are not built, kept as loaded (or as a new game
    // made them) and written back unchanged. Also the unknown root keys.
    game::SaveData kept_;
    size_t lastSaveSize_ = 0;
    // The last save's bytes, lent to the next one's writer.
    engine::Bytes saveBuffer_;
};

}  // namespace game
