// The sector side of the map controller: states, taps, flights, ports,
// resource and upgrade reactions, and the location unlocks.
#include "game/map/MapController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/drops/DropController.h"
#include "game/map/MapCamera.h"
#include "game/map/MapSector.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <optional>

namespace game {
namespace {

// Keeps the map's sectors in step with the saved game and turns taps, camera flights and finished
// upgrades into windows, tooltips and rewards. AddSector registers each sector object and
// PrepareSector derives its look from the save; later code reaches the objects through the shared
// sectors map, whose references may have gone empty. Flights act on arrival, in a callback that
// checks that the controller still exists. Resource changes refresh tooltips and the port
// notification, while a finished upgrade pays its reward, unlocks locations and starts the drop
// those locations wait for.
constexpr std::string_view kSpecialItemMarker = "specialitem";
// Either of the two markers makes UnlockLocation announce the location at once instead of waiting
// for a drop.
constexpr std::string_view kCutsceneMarker = "cutscene";
// Upgrade rewards rain down a little thicker than a location's.
constexpr float kUpgradeDropFactor = 2.0f;

// A missing player service counts as owning nothing, so any positive requirement fails.
int32_t Have(Config::Resources resource) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(resource) : 0;
}

// Logs a missing service under the name of the call that wanted it, and still returns null:
// callers must test the result. Tooltips and Upgrades below follow the same rule.
UIController* Ui(std::string_view call) {
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", call);
    }
    return ui;
}

TooltipController* Tooltips(std::string_view call) {
    TooltipController* tooltips = GameManager::TooltipController.Get();
    if (tooltips == nullptr) {
        GameManager::LogEmptySlot("TooltipController", call);
    }
    return tooltips;
}

UpgradeManager* Upgrades(std::string_view call) {
    UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    if (upgrades == nullptr) {
        GameManager::LogEmptySlot("UpgradeManager", call);
    }
    return upgrades;
}

// The value of the sector's first row of that resource; none without one.
std::optional<int32_t> FirstRequirement(const Sector& sector, Config::Resources resource) {
    for (const UnlockSectorRequirement& row : sector.requirements) {
        // The first match decides; later rows of the same resource are not added up.
        if (row.resource == resource) {
            return row.value;
        }
    }
    return std::nullopt;
}

}  // namespace

// Looks in the current map only. Null covers both a missing content service and an unknown sector.
const Sector* MapController::ContentSector(const std::string& sectorId) const {
    ContentManager* content = GameManager::ContentManager.Get();
    return content != nullptr ? content->GetSector(GameManager::MapId, sectorId) : nullptr;
}

// Tests the flags in the same order as KindOf, so the requirements belong to the kind that would
// be launched. A location of no kind returns an empty list, which RequirementsHold accepts.
std::vector<UnlockLocationRequirement> MapController::LocationRequirements(
    const Location& location) {
    if (location.isHO) {
        return location.hoLocation.GetUnlockRequirements();
    }
    if (location.isCutscene) {
        return location.cutsceneLocation.GetUnlockRequirements();
    }
    if (location.isMiniGame) {
        return location.miniGameLocation.GetUnlockRequirements();
    }
    return {};
}

// The first live object keeps its id; a second one with the same id is ignored and not prepared.
void MapController::AddSector(MapSector* sector) {
    if (sector == nullptr) {
        return;
    }
    // An entry left by an unloaded map reads empty and gives way.
    auto [it, added] = sectors.emplace(sector->Id(), engine::Ref<MapSector>(sector));
    if (!added) {
        if (it->second) {
            return;
        }
        it->second = sector;
    }
    // A sector that starts while a window is up takes no taps either.
    if (engine::Selector* selector = tapSelect.Get()) {
        // The selector's enabled flag records whether the map takes taps at present, so a late
        // sector copies it.
        sector->SetColliderEnabled(selector->enabled());
    }
    PrepareSector(sector);
}

// Every miss is logged as an error, whether the id is unknown or its object has been unloaded.
// Code that expects such gaps searches the sectors map directly.
MapSector* MapController::GetSector(const std::string& sectorId) const {
    auto it = sectors.find(sectorId);
    MapSector* sector = it != sectors.end() ? it->second.Get() : nullptr;
    if (sector == nullptr) {
        engine::Log::Error("content: no sector \"{}\" on the map; skipped", sectorId);
    }
    return sector;
}

// Derives the sector's activity, appearance and tooltip from the save. Without a content record, a
// player or any levels it changes nothing, so the object keeps the state it had.
void MapController::PrepareSector(MapSector* mapSector) {
    if (mapSector == nullptr) {
        return;
    }
    const Sector* sector = ContentSector(mapSector->Id());
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (sector == nullptr || player == nullptr) {
        engine::Log::Error("content: sector \"{}\" has no content record; left as it is",
                           mapSector->Id());
        return;
    }
    if (sector->upgrades.empty()) {
        engine::Log::Error("content: sector \"{}\" has no levels", sector->id);
        return;
    }
    // A saved record is what marks the sector as owned; everything below this block handles
    // sectors not yet bought.
    if (const SectorData* data = player->GetSectorData(GameManager::MapId, sector->id)) {
        mapSector->SetActivity(MapSector::SectorActivity::Unlocked);
        // Saved levels outside the content's range are pulled in: with 3 upgrades, -1 shows index
        // 0 and 4 shows index 2. The saved value itself is not changed.
        size_t level = static_cast<size_t>(std::max(0, data->upgradeLevel));
        if (level >= sector->upgrades.size()) {
            engine::Log::Error("content: sector \"{}\" has no level {}; showing its last",
                               sector->id, level);
            level = sector->upgrades.size() - 1;
        }
        // Done before the two services are looked up, so the sector looks right even when its
        // tooltip cannot be built.
        mapSector->SetUpgrade(sector->upgrades[level]);
        UpgradeManager* upgrades = Upgrades("HasNextUpgradeLevel");
        TooltipController* tooltips = Tooltips("AddUpgradeTooltip");
        if (upgrades == nullptr || tooltips == nullptr) {
            return;
        }
        const std::string& map = GameManager::MapId;
        // Building sectors have their own waiting and video states, so they are settled here and
        // never reach the ordinary upgrade checks. At the last level they get no tooltip.
        if (sector->isBuildingUpgrade) {
            if (!upgrades->HasNextUpgradeLevel(map, sector->id)) {
                return;
            }
            const BuildingUpgradeState state =
                upgrades->GetCurrentBuildingUpgradeState(map, sector->id);
            // A running upgrade is handled before the ready states, since both would otherwise
            // claim a tooltip. WAIT_WATCH offers the video in place of the timer.
            if (upgrades->IsBuildingUpgradeInProgress(map, sector->id)) {
                if (state == BuildingUpgradeState::WAIT_WATCH) {
                    tooltips->AddVideoTooltip(map, sector->id);
                } else if (data->buildingUpgrade) {
                    tooltips->AddUpgradeTooltip(
                        map, sector->id, upgrades->GetRestBuildingWaitTime(map, sector->id) <= 0,
                        true, data->buildingUpgrade->startUpgradeTime,
                        data->buildingUpgrade->endUpgradeTime);
                }
                return;
            }
            if (state == BuildingUpgradeState::WATCH) {
                tooltips->AddVideoTooltip(map, sector->id);
                return;
            }
            // Unlike an ordinary sector, a building shows as ready here without its resources
            // being compared.
            tooltips->AddUpgradeReadyTooltip(map, sector->id);
            return;
        }
        // Checked before affordability, so a sector already upgrading shows its timer and not the
        // ready sign, even if the player could pay again.
        if (upgrades->IsUpgradeInProgress(map, sector->id)) {
            tooltips->AddUpgradeTooltip(map, sector->id,
                                        upgrades->GetRestUpgradeTime(map, sector->id) <= 0, false,
                                        data->startUpgradeTime, data->endUpgradeTime);
            mapSector->SetUpgradeInProgressParticleVisibility(true);
            return;
        }
        if (CheckIfSectorCanBeUpgraded(map, sector->id)) {
            tooltips->AddUpgradeReadyTooltip(map, sector->id);
        }
        return;
    }
    // A sector not owned yet is shown at its first level.
    mapSector->SetUpgrade(sector->upgrades[0]);
    // Stars alone separate the two states: with 10 required, 9 leave the sector unavailable
    // without a tooltip, while 10 make it locked and give it an unlock tooltip.
    if (Have(Config::Resources::STARS) < sector->GetStarsRequirement()) {
        mapSector->SetActivity(MapSector::SectorActivity::Unavailable);
        return;
    }
    mapSector->SetActivity(MapSector::SectorActivity::Locked);
    AddUnlockTooltip(*sector);
}

// Looks at sector currency only. The caller must have checked the stars first, as both callers do.
void MapController::AddUnlockTooltip(const Sector& sector) {
    TooltipController* tooltips = Tooltips("AddUnlockTooltip");
    if (tooltips == nullptr) {
        return;
    }
    // A sector that asks no sector currency is ready as soon as its stars are.
    const std::optional<int32_t> need =
        FirstRequirement(sector, Config::Resources::SECTOR_CURRENCY);
    // For a need of 50, owning 50 is complete and 49 is not.
    const bool complete = !need || Have(Config::Resources::SECTOR_CURRENCY) >= *need;
    tooltips->AddUnlockTooltip(GameManager::MapId, sector.id, complete);
}

// Switches taps on the whole map. The selector's flag stands for the state of all sectors, so a
// call that asks for the present state returns at once; without a selector the colliders are set
// every time.
void MapController::SetColliderEnabledForAllSectors(bool enable) {
    engine::Selector* selector = tapSelect.Get();
    if (selector != nullptr && selector->enabled() == enable) {
        return;
    }
    for (const auto& [id, ref] : sectors) {
        if (MapSector* sector = ref.Get()) {
            sector->SetColliderEnabled(enable);
        }
    }
    if (selector != nullptr) {
        // Updated together with the colliders, because AddSector and the shortcut above rely on
        // it.
        selector->SetEnabled(enable);
    }
}

void MapController::Select(engine::Selectable* selectable, int finger) {
    if (engine::Selector* selector = tapSelect.Get();
        selector != nullptr && selectable != nullptr) {
        selector->Select(selectable, finger);
    }
}

void MapController::Deselect(bool hard) {
    engine::Selector* selector = tapSelect.Get();
    if (selector == nullptr) {
        return;
    }
    if (hard) {
        selector->DeselectHard();
    } else {
        selector->Deselect();
    }
}

// Asks the sector objects themselves and not the selector; unloaded ones are passed over.
bool MapController::CheckIfAnySectorIsSelected() const {
    for (const auto& [id, ref] : sectors) {
        if (const MapSector* sector = ref.Get(); sector != nullptr && sector->Selected()) {
            return true;
        }
    }
    return false;
}

// Opens what fits the selected sector's activity. GameManager::SectorId is read here but not set,
// so it must already name the selected sector.
void MapController::OnMapSectorSelected() {
    engine::Selector* selector = tapSelect.Get();
    engine::Selectable* current = selector != nullptr ? selector->current() : nullptr;
    if (current == nullptr) {
        return;
    }
    MapSector* sector = current->gameObject()->GetComponent<MapSector>();
    if (sector == nullptr) {
        return;
    }
    UIController* ui = Ui("ShowSectorUnlockWindow");
    switch (sector->Activity()) {
        case MapSector::SectorActivity::Unavailable: {
            ContentManager* content = GameManager::ContentManager.Get();
            // The activity was fixed when the sector was prepared and may lag behind the player's
            // progress, so the content is asked again. A sector that has become ready gets the
            // unlock window after all.
            if (content == nullptr ||
                !content->IsSectorReadyToPlay(GameManager::MapId, GameManager::SectorId)) {
                // One short bubble per tap.
                if (TooltipController* tooltips = Tooltips("AddUnavailableSectorTooltip")) {
                    tooltips->AddUnavailableSectorTooltip(GameManager::MapId,
                                                          GameManager::SectorId);
                }
                return;
            }
            if (ui != nullptr) {
                ui->ShowSectorUnlockWindow(false);
            }
            return;
        }
        case MapSector::SectorActivity::Locked:
            if (ui != nullptr) {
                ui->ShowSectorUnlockWindow(false);
            }
            return;
        case MapSector::SectorActivity::Unlocked: {
            // The panel is animated when no sector was remembered or the same one is chosen again.
            // With "a" remembered and "b" current, it appears without animation.
            const bool animate =
                lastSelectedSectorId.empty() || lastSelectedSectorId == GameManager::SectorId;
            if (ui != nullptr) {
                ui->ShowSectorActionsPanel(sector, animate);
            }
            mapSector = sector;
            // Stored after animate has been worked out from the previous value.
            lastSelectedSectorId = GameManager::SectorId;
            SetSectorParticleActivity(false);
            return;
        }
        case MapSector::SectorActivity::None:
            return;
    }
}

// Closes the actions panel and brings the particle back. If the selection has already moved to a
// different unlocked sector, the panel is hidden without animation, as that sector shows its own.
void MapController::OnMapSectorDeselected() {
    bool animate = true;
    engine::Selector* selector = tapSelect.Get();
    if (engine::Selectable* next = selector != nullptr ? selector->current() : nullptr) {
        const MapSector* sector = next->gameObject()->GetComponent<MapSector>();
        if (sector != nullptr && sector->Activity() == MapSector::SectorActivity::Unlocked &&
            sector->Id() != lastSelectedSectorId) {
            animate = false;
        }
    }
    if (UIController* ui = Ui("HideSectorActionsPanel")) {
        ui->HideSectorActionsPanel(animate);
    }
    // Cleared last, since the comparison above needs the sector being left.
    lastSelectedSectorId.clear();
    SetSectorParticleActivity(true);
}

void MapController::SuperPlay() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(Sound::ButtonClick, 0.0f);
    }
    // While a sector is selected the button clicks but starts no flight.
    if (CheckIfAnySectorIsSelected()) {
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetSuperPlayData");
        return;
    }
    SuperPlayData next = player->GetSuperPlayData(GameManager::MapId);
    GoToLocationWithAnimation(next.sectorId, next.locationId);
}

// Finds the owning sector from the content, then takes the same path as the two-argument form.
void MapController::GoToLocationWithAnimation(const std::string& locationId) {
    ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector = content != nullptr
                               ? content->GetSectorForLocation(GameManager::MapId, locationId)
                               : nullptr;
    if (sector == nullptr) {
        engine::Log::Error("content: location \"{}\" belongs to no sector", locationId);
        return;
    }
    GoToLocationWithAnimation(sector->id, locationId);
}

void MapController::GoToLocationWithAnimation(const std::string& sectorId,
                                              const std::string& locationId) {
    MapSector* target = GetSector(sectorId);
    ::game::MapCamera* camera = mapCamera.Get();
    if (target == nullptr || camera == nullptr) {
        return;
    }
    // Taps are blocked for the flight, so another sector cannot be chosen on the way. This follows
    // the null checks, so a flight that cannot start leaves the map usable.
    SetColliderEnabledForAllSectors(false);
    // The map may be unloaded before the camera arrives, so the callback holds a checked reference
    // and its own copies of the ids.
    engine::Ref<MapController> self(this);
    camera->GotoSectorWithAnimation(target, [self, sectorId, locationId] {
        if (MapController* map = self.Get()) {
            map->FinishFlightToLocation(sectorId, locationId);
        }
    });
}

// Changes the record in memory and does not save it. A sector without a record is skipped.
void MapController::StoreLastPlayedLocation(const std::string& sectorId,
                                            const std::string& locationId) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    SectorData* data =
        player != nullptr ? player->GetSectorData(GameManager::MapId, sectorId) : nullptr;
    if (data != nullptr) {
        data->lastPlayedLocationId = locationId;
    }
}

void MapController::ShowUnlockWindowForSuperPlay(const std::string& sectorId) {
    SetColliderEnabledForAllSectors(true);
    // The window call takes no sector id, so the sector has to be set before it.
    GameManager::SectorId = sectorId;
    if (UIController* ui = Ui("ShowSectorUnlockWindow")) {
        ui->ShowSectorUnlockWindow(true);
    }
}

// Continues once the camera has arrived. Both early exits, for a missing object and for a sector
// still locked, switch the sectors back on.
void MapController::FinishFlightToLocation(const std::string& sectorId,
                                           const std::string& locationId) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    MapSector* target = GetSector(sectorId);
    if (player == nullptr || target == nullptr) {
        SetColliderEnabledForAllSectors(true);
        return;
    }
    if (!player->IsSectorUnlocked(GameManager::MapId, sectorId)) {
        ShowUnlockWindowForSuperPlay(sectorId);
        return;
    }
    Select(target->Selectable());
    UIController* ui = Ui("ShowChangingWindowWithDelay");
    if (ui != nullptr) {
        // The changing window takes the place of the actions panel that belongs to a selected
        // sector, so the panel is switched off after Select and not before.
        ui->SetSectorActionPanelActivity(false);
    }
    // Recorded before the window is requested, so the location is already in place when it opens.
    StoreLastPlayedLocation(sectorId, locationId);
    if (ui != nullptr) {
        ui->ShowChangingWindowWithDelay(static_cast<float>(ChangingWindowDelay));
    }
}

void MapController::GotoPlaceWithAnimation(const AnimationData& data) {
    // Copied into the member because FinishPlaceFlight reads it when the camera arrives. A further
    // call during the flight therefore replaces what the first arrival will do.
    animationData = data;
    if (animationData.RemoveCurrentWindow) {
        if (WindowManager* windows = GameManager::WindowManager.Get()) {
            windows->RemoveWindow();
        }
    }
    // With no sector given, the location must lead to one. The id found is written to the copy, so
    // the caller's data stays as it was.
    if (animationData.SectorId.empty()) {
        ContentManager* content = GameManager::ContentManager.Get();
        const Sector* sector =
            content != nullptr
                ? content->GetSectorForLocation(GameManager::MapId, animationData.LocationId)
                : nullptr;
        if (sector == nullptr) {
            engine::Log::Error("content: location \"{}\" belongs to no sector",
                               animationData.LocationId);
            return;
        }
        animationData.SectorId = sector->id;
    }
    MapSector* target = GetSector(animationData.SectorId);
    ::game::MapCamera* camera = mapCamera.Get();
    if (target == nullptr || camera == nullptr) {
        return;
    }
    engine::Ref<MapController> self(this);
    camera->GotoSectorWithAnimation(target, [self] {
        if (MapController* map = self.Get()) {
            map->FinishPlaceFlight();
        }
    });
}

// Reads the stored request on arrival. For an owned sector the changing window comes before the
// upgrade window if both are asked for; with neither, the sector is just selected.
void MapController::FinishPlaceFlight() {
    const AnimationData& data = animationData;
    PlayerManager* player = GameManager::PlayerManager.Get();
    MapSector* target = GetSector(data.SectorId);
    if (player == nullptr || target == nullptr) {
        return;
    }
    UIController* ui = Ui("ShowChangingWindowWithDelay");
    if (player->IsSectorUnlocked(GameManager::MapId, data.SectorId)) {
        Select(target->Selectable());
        if (data.DisplayChangingWindow) {
            if (ui != nullptr) {
                ui->SetSectorActionPanelActivity(false);
            }
            StoreLastPlayedLocation(data.SectorId, data.LocationId);
            if (ui != nullptr) {
                ui->ShowChangingWindowWithDelay(static_cast<float>(ChangingWindowDelay));
            }
        } else if (data.DisplayUpgradeWindow) {
            // The upgrade window gets no id either and depends on this value.
            GameManager::SectorId = data.SectorId;
            if (ui != nullptr) {
                ui->ShowSectorUpgradeWindow();
            }
        }
        return;
    }
    // A locked sector ignores the other two window flags; without this one the flight ends with no
    // window.
    if (data.DisplayUnlockWindow) {
        ShowUnlockWindowForSuperPlay(data.SectorId);
    }
}

// If the sector or the camera is missing, onComplete is not called, so callers must not leave
// anything waiting on it.
void MapController::GoToSectorWithAnimation(const std::string& sectorId,
                                            std::function<void()> onComplete) {
    MapSector* target = GetSector(sectorId);
    ::game::MapCamera* camera = mapCamera.Get();
    if (target == nullptr || camera == nullptr) {
        return;
    }
    camera->GotoSectorWithAnimation(target, std::move(onComplete));
}

// Answers from the cached list, so FillBuildingSectors must have run first; until then every
// sector counts as ordinary.
bool MapController::IsBuildingSector(const std::string& sectorId) const {
    return std::find(buildingSectors.begin(), buildingSectors.end(), sectorId) !=
           buildingSectors.end();
}

void MapController::FillBuildingSectors() {
    // Emptied first, so repeated calls add no duplicates and missing content leaves no ids of an
    // earlier map behind. The content's order is kept, and GetGoodPort depends on it.
    buildingSectors.clear();
    ContentManager* content = GameManager::ContentManager.Get();
    const std::vector<Sector>* list =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (list == nullptr) {
        return;
    }
    for (const Sector& s : *list) {
        if (s.isBuildingUpgrade) {
            buildingSectors.push_back(s.id);
        }
    }
}

// True when the sector is owned, has a further level and every resource for it is covered. A level
// that asks for nothing passes. Whether an upgrade is already running is left to the callers.
bool MapController::CheckIfSectorCanBeUpgraded(const std::string& mapId,
                                               const std::string& sectorId) const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || !player->IsSectorUnlocked(mapId, sectorId)) {
        return false;
    }
    const UpgradeManager* upgrades = Upgrades("HasNextUpgradeLevel");
    if (upgrades == nullptr || !upgrades->HasNextUpgradeLevel(mapId, sectorId)) {
        return false;
    }
    for (const SectorUpgradeResource& row :
         upgrades->GetNextUpgradeLevelResources(mapId, sectorId)) {
        if (player->GetResource(row.type) < row.value) {
            return false;
        }
    }
    return true;
}

// An owned port counts as available without looking at its price; one not owned needs every
// requirement row met.
bool MapController::CheckIfPortIsAvailable(const std::string& sectorId) const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    const Sector* sector = ContentSector(sectorId);
    if (player == nullptr || sector == nullptr) {
        return false;
    }
    if (player->IsSectorUnlocked(GameManager::MapId, sectorId)) {
        return true;
    }
    for (const UnlockSectorRequirement& row : sector->requirements) {
        if (player->GetResource(row.resource) < row.value) {
            return false;
        }
    }
    return true;
}

// Covers owned ports with a further level whose waiting time has run out, that is, 0 or less left.
bool MapController::CheckIfNotificationForPortIsAvailable(const std::string& sectorId) const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || !player->IsSectorUnlocked(GameManager::MapId, sectorId)) {
        return false;
    }
    const UpgradeManager* upgrades = Upgrades("GetRestBuildingWaitTime");
    return upgrades != nullptr && upgrades->HasNextUpgradeLevel(GameManager::MapId, sectorId) &&
           upgrades->GetRestBuildingWaitTime(GameManager::MapId, sectorId) <= 0;
}

bool MapController::NeedsAttention(const std::string& sectorId) const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    const bool unlocked =
        player != nullptr && player->IsSectorUnlocked(GameManager::MapId, sectorId);
    // CheckIfPortIsAvailable is true for owned ports as well, so the first half is limited to
    // ports not yet bought. Without that, each owned port would raise the notification, even
    // during its waiting time.
    return (!unlocked && CheckIfPortIsAvailable(sectorId)) ||
           CheckIfNotificationForPortIsAvailable(sectorId);
}

// The first port in content order that needs attention wins; if none does, DefaultPort is
// returned.
std::string MapController::GetGoodPort() const {
    for (const std::string& id : buildingSectors) {
        if (NeedsAttention(id)) {
            return id;
        }
    }
    return DefaultPort;
}

void MapController::SetBuildingUpgradeIcon() {
    bool attention = false;
    for (const std::string& id : buildingSectors) {
        // Once one port needs attention, the short circuit spares the checks for the rest.
        attention = attention || NeedsAttention(id);
    }
    SetNotificationActivity(attention);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetBuildingUpgradeParticleSystem(false);
    }
}

void MapController::SetNotificationActivity(bool active) {
    if (engine::Image* dot = notificationImage.Get()) {
        dot->gameObject()->SetActive(active);
    }
}

// Hiding ends at the first step. Showing also moves the particle to the sector that SuperPlay
// would fly to next, so it has to be asked for again after progress.
void MapController::SetSectorParticleActivity(bool active) {
    engine::GameObject* particle = sectorParticle.Get();
    if (particle == nullptr) {
        return;
    }
    particle->SetActive(active);
    if (!active) {
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        return;
    }
    SuperPlayData next = player->GetSuperPlayData(GameManager::MapId);
    // Searched directly because the next sector may have no object on the map. That is no error
    // here: the particle then plays where it last stood.
    auto it = sectors.find(next.sectorId);
    if (MapSector* sector = it != sectors.end() ? it->second.Get() : nullptr) {
        engine::Vec3 at = sector->GetTooltipPosition(TooltipData::TooltipType::Upgrade);
        engine::Vec3 old = particle->transform()->position();
        // Takes x and y from the tooltip and keeps its own depth: a tooltip at (10, 20) and an old
        // z of 5 give (10, 20, 5).
        particle->transform()->SetPosition({at.x, at.y, old.z});
    }
    if (auto* system = particle->GetComponent<engine::ParticleSystem>()) {
        system->Play();
    }
}

// Rebuilds the unlock tooltips of sectors not yet owned. The sector's activity is left alone, as
// PrepareSector sets it.
void MapController::RefreshUnlockTooltips() {
    TooltipController* tooltips = Tooltips("RemoveUnlockTooltip");
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (tooltips == nullptr || player == nullptr) {
        return;
    }
    for (const auto& [id, ref] : sectors) {
        const Sector* sector = ref ? ContentSector(id) : nullptr;
        if (sector == nullptr || player->IsSectorUnlocked(GameManager::MapId, id)) {
            continue;
        }
        // Removed before it is added again, so the complete state is worked out from the present
        // amount. A sector short of stars ends up with none.
        tooltips->RemoveUnlockTooltip(GameManager::MapId, id);
        if (Have(Config::Resources::STARS) >= sector->GetStarsRequirement()) {
            AddUnlockTooltip(*sector);
        }
    }
}

// Visits owned, ordinary sectors; buildings get their tooltips from PrepareSector by other rules.
// An affordable sector that is already upgrading is left alone, so its timer tooltip stays.
void MapController::RefreshUpgradeReadyTooltips() {
    TooltipController* tooltips = Tooltips("AddUpgradeReadyTooltip");
    UpgradeManager* upgrades = Upgrades("IsUpgradeInProgress");
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (tooltips == nullptr || upgrades == nullptr || player == nullptr) {
        return;
    }
    for (const auto& [id, ref] : sectors) {
        if (!ref || !player->IsSectorUnlocked(GameManager::MapId, id) || IsBuildingSector(id)) {
            continue;
        }
        if (CheckIfSectorCanBeUpgraded(GameManager::MapId, id)) {
            if (!upgrades->IsUpgradeInProgress(GameManager::MapId, id)) {
                tooltips->AddUpgradeReadyTooltip(GameManager::MapId, id);
            }
        } else {
            // Spending can take a level out of reach again: with 5 needed and 4 left, the ready
            // sign must go.
            tooltips->RemoveUpgradeReadyTooltip(GameManager::MapId, id);
        }
    }
}

// Upgrades and ports may ask for any resource, so both are checked on each change. Unlock tooltips
// show sector currency and are rebuilt for that one alone.
void MapController::OnResourceChange(Config::Resources resource, const std::string&, bool) {
    RefreshUpgradeReadyTooltips();
    if (resource == Config::Resources::SECTOR_CURRENCY) {
        RefreshUnlockTooltips();
    }
    SetBuildingUpgradeIcon();
}

void MapController::OnUpgradeSectorBegin(const std::string& mapId, const std::string& sectorId) {
    if (TooltipController* tooltips = Tooltips("RemoveUpgradeReadyTooltip")) {
        tooltips->RemoveUpgradeReadyTooltip(mapId, sectorId);
    }
}

void MapController::OnUpgradeSectorFinish(const std::string& mapId, const std::string& sectorId,
                                          bool showRewardWithDelay) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(Sound::GetBook, 0.0f);
    }
    // Without the upgrade service no level is raised and nothing is paid.
    UpgradeManager* upgrades = Upgrades("FinishUpgrade");
    if (upgrades == nullptr) {
        return;
    }
    // Has to come first, as CollectUpgrade reads the saved level to find the reward and the new
    // appearance.
    upgrades->FinishUpgrade(mapId, sectorId);
    CollectUpgrade(mapId, sectorId, showRewardWithDelay);
}

// Pays and shows the level the save now holds, so the upgrade must already be finished. A negative
// level, or one past the last, pays nothing: with 3 upgrades, 0 to 2 are accepted.
void MapController::CollectUpgrade(const std::string& mapId, const std::string& sectorId,
                                   bool showRewardWithDelay) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    const Sector* sector = ContentSector(sectorId);
    const SectorData* data = player != nullptr ? player->GetSectorData(mapId, sectorId) : nullptr;
    if (sector == nullptr || data == nullptr || data->upgradeLevel < 0 ||
        static_cast<size_t>(data->upgradeLevel) >= sector->upgrades.size()) {
        engine::Log::Error("content: sector \"{}\" has no level to collect", sectorId);
        return;
    }
    const SectorUpgrade& level = sector->upgrades[static_cast<size_t>(data->upgradeLevel)];
    std::vector<SectorUpgradeReward> rewards = level.GetRewards();
    if (!rewards.empty()) {
        // Paid before the unlock pass, so the reward already counts towards location requirements.
        // The front entry is both what is paid and what is shown as a drop.
        player->AddResource(rewards.front().type, rewards.front().value, sectorId, true, false,
                            false);
    }
    // An old marker would make UnlockLocation announce immediately; cleared, it waits for the drop
    // started further down.
    player->SetUnlockLocationRequirements({});
    // Runs before MakeDropAnimation, so the subscription to the completed drop exists before that
    // drop begins.
    UnlockNewLocations();
    MapSector* mapSectorObject = GetSector(sectorId);
    if (mapSectorObject != nullptr) {
        mapSectorObject->SetUpgradeWithAnimation(level);
    }
    if (!rewards.empty() && mapSectorObject != nullptr) {
        engine::Vec3 at = mapSectorObject->GetTooltipPosition(TooltipData::TooltipType::Upgrade);
        // The drop starts above the sector, higher still when it is selected: from y 100 it begins
        // at 130, or at 180 with the sector selected.
        at.y += 30.0f + (mapSectorObject->Selected() ? 50.0f : 0.0f);
        MakeDropAnimation(rewards.front().type, rewards.front().value, {at.x, at.y, 0.0f},
                          showRewardWithDelay, std::nullopt, false, true, kUpgradeDropFactor);
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideSectorActionsPanel(true);
    }
    // The panel has just been closed, so the next selection should count as a fresh one and be
    // animated.
    lastSelectedSectorId.clear();
    // Saved last, so reward, unlocked locations and last played location are written together.
    player->SaveData();
}

void MapController::OnTimeStart(const std::string& id) {
    const std::string prefix = BuildingTimerPrefix;
    // rfind with position 0 tests whether the id starts with the prefix. What follows is the
    // sector id, which must be a building of this map, so other timers are ignored.
    if (id.rfind(prefix, 0) == 0 && IsBuildingSector(id.substr(prefix.size()))) {
        SetBuildingUpgradeIcon();
    }
}

void MapController::OnTimeEnd(const std::string& id) {
    const std::string prefix = BuildingTimerPrefix;
    if (id.rfind(prefix, 0) != 0 || !IsBuildingSector(id.substr(prefix.size()))) {
        return;
    }
    if (UpgradeManager* upgrades = Upgrades("FinishBuildingUpgrade")) {
        // Finished before the notification is worked out, so that it reflects the new state.
        upgrades->FinishBuildingUpgrade(GameManager::MapId, id.substr(prefix.size()));
    }
    SetBuildingUpgradeIcon();
}

// All rows must hold; the first that fails ends the check. An empty list holds, even without a
// player service.
bool MapController::RequirementsHold(const std::string& mapId, const std::string& sectorId,
                                     const std::string& locationId,
                                     const std::vector<UnlockLocationRequirement>& requirements) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        return requirements.empty();
    }
    for (const UnlockLocationRequirement& row : requirements) {
        bool holds = false;
        switch (row.resource) {
            case Config::Resources::SPECIAL_ITEM: {
                const bool owned = player->Inventory().IsItemInInventory(
                    mapId, sectorId, locationId, row.specialObjectId, true);
                // Owning is turned into a count of 1 or 0: a value of 1 needs the item, while a
                // value of 0 holds without it.
                holds = row.value <= (owned ? 1 : 0);
                break;
            }
            case Config::Resources::CUTSCENE: {
                // The id is looked up among watched cutscenes and played mini-games, so one row
                // can wait for either.
                const bool seen = player->IsCutsceneWatched(row.cutsceneId) ||
                                  player->IsMiniGamePlayed(row.cutsceneId);
                holds = row.value <= (seen ? 1 : 0);
                break;
            }
            default:
                holds = player->GetResource(row.resource) >= row.value;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Tries the locations still locked in every owned sector of the current map. Those already
// unlocked are skipped, so repeated calls do not announce them again.
void MapController::UnlockNewLocations() {
    ContentManager* content = GameManager::ContentManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    const std::vector<Sector>* list =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (list == nullptr || player == nullptr) {
        return;
    }
    for (const Sector& sector : *list) {
        if (!player->IsSectorUnlocked(GameManager::MapId, sector.id)) {
            continue;
        }
        for (const Location& location : sector.locations) {
            if (player->IsLocationUnlocked(GameManager::MapId, sector.id, location.id)) {
                continue;
            }
            UnlockLocation(GameManager::MapId, sector.id, location.id, location.isHO,
                           LocationRequirements(location));
        }
    }
}

// Changes nothing unless the requirements hold, so it can be called on trial for each locked
// location. The unnamed flag has no influence.
void MapController::UnlockLocation(const std::string& mapId, const std::string& sectorId,
                                   const std::string& locationId, bool,
                                   const std::vector<UnlockLocationRequirement>& requirements) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || !RequirementsHold(mapId, sectorId, locationId, requirements)) {
        return;
    }
    player->UnlockLocation(mapId, sectorId, locationId);
    const std::string marker = player->UnlockLocationRequirements();
    if (marker == kSpecialItemMarker || marker == kCutsceneMarker) {
        // No drop will come to trigger the announcement, so the handler is called directly.
        // PRESTIGE is passed because it ignores other resources.
        OnDropCompleted(sectorId, locationId, Config::Resources::PRESTIGE);
        // The marker serves one unlock; left in place it would also steer the next one into this
        // branch.
        player->SetUnlockLocationRequirements({});
    } else {
        if (DropController* drops = dropController.Get()) {
            drops->SetSectorLocationId(sectorId, locationId);
        }
        if (EventManager* events = GameManager::EventManager.Get()) {
            // The subscription is kept in a member, so the handler can end it when the first drop
            // completes.
            dropCompleted_ = events->OnDropCompleted.Subscribe(
                [this](const std::string& s, const std::string& l, Config::Resources r) {
                    OnDropCompleted(s, l, r);
                });
        }
    }
    if (LocationData* data = player->GetLocationData(mapId, sectorId, locationId)) {
        data->showAnimation = true;
    }
    StoreLastPlayedLocation(sectorId, locationId);
}

void MapController::OnDropCompleted(const std::string& sectorId, const std::string& locationId,
                                    Config::Resources resource) {
    // The first completed drop of any kind ends the wait.
    dropCompleted_.Reset();
    if (resource != Config::Resources::PRESTIGE) {
        return;
    }
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // Without an unfinished tutorial the window opens at once; otherwise it is delayed.
    if (tutorial == nullptr || tutorial->IsAllCompleted()) {
        if (UIController* ui = Ui("ShowNewLocationInfoWindow")) {
            ui->ShowNewLocationInfoWindow(sectorId, locationId);
        }
        return;
    }
    StartRoutine(AnnounceAfterWait(sectorId, locationId));
}

// The ids are taken by value, as the routine outlives the call that started it. Input stays off
// during the wait, so no tap can come before the window.
engine::Routine MapController::AnnounceAfterWait(std::string sectorId, std::string locationId) {
    engine::EventSystem* events = GetCurrentEventSystem();
    if (events != nullptr) {
        events->SetEnabled(false);
    }
    co_await engine::Wait(AnnouncementWait);
    // Looked up again because the event system may have changed during the wait; the pointer from
    // before must not be used here.
    if (engine::EventSystem* e = GetCurrentEventSystem()) {
        e->SetEnabled(true);
    }
    if (UIController* ui = Ui("ShowNewLocationInfoWindow")) {
        ui->ShowNewLocationInfoWindow(sectorId, locationId);
    }
}

}  // namespace game
