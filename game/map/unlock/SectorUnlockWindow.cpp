/*
 * Lets the player open a locked sector with what they own, or with premium currency for the
 * shortfall. Create builds a row per requirement of the sector that GameManager's MapId and
 * SectorId name, prices what is missing and picks the button to show. A resource change refreshes
 * rows and price but not the buttons, so both unlock handlers check again at the press before they
 * meet in Unlock, which takes the materials, updates the map, saves and opens what follows. The
 * handlers read the ids again, so these must stay on the same sector while the window is open.
 */
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/progression/library/LibraryManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/content/records/ShopRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "game/map/MapServices.h"
#include "game/map/clouds/CloudsController.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/unlock/UnlockResourceSlot.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep11Controller.h"
#include "game/tutorial/steps/TutorialStep18Controller.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr const char* kFirstPort = "sector_3";
constexpr const char* kSecondPort = "sector_16";

void SetShown(const engine::Ref<engine::Button>& button, bool visible) {
    if (engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(visible);
    }
}

int32_t Price(Config::Resources resource) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* r = content != nullptr ? content->GetResource(resource) : nullptr;
    // A resource without a record has the price 0 and adds nothing to the cost.
    return r != nullptr ? r->price : 0;
}

}  // namespace

// A row asking 50 with 20 in hand at a price of 3 adds 30 * 3 = 90; a row with more in hand than
// it asks adds nothing, so a surplus never offsets another row's shortage. The sum runs in 64 bits
// and is held to the int32 range at the end.
int32_t SectorUnlockWindow::ComputeCost(const std::vector<UnlockSectorRequirement>& reqs) {
    int64_t cost = 0;
    for (const UnlockSectorRequirement& row : reqs) {
        if (row.resource == Config::Resources::STARS) {
            continue;
        }
        const int64_t have = MapServices::Have(row.resource);
        if (have < row.value) {
            cost += static_cast<int64_t>(Price(row.resource)) * (row.value - have);
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::vector<UnlockSectorRequirement> SectorUnlockWindow::Requirements() const {
    const Sector* sector = MapServices::ContentSector(GameManager::MapId, GameManager::SectorId);
    return sector != nullptr ? sector->requirements : std::vector<UnlockSectorRequirement>{};
}

UnlockResourceSlot* SectorUnlockWindow::StarsSlot() const {
    for (const auto& ref : slots) {
        UnlockResourceSlot* slot = ref.Get();
        if (slot != nullptr && slot->Data().resource == Config::Resources::STARS) {
            return slot;
        }
    }
    return nullptr;
}

// Goes by the slots, so they have to be built or refreshed before the call.
bool SectorUnlockWindow::StarsCovered() const {
    // The content gives every sector one STARS row; without one nothing gates.
    const UnlockResourceSlot* stars = StarsSlot();
    return stars == nullptr || stars->IsFull();
}

void SectorUnlockWindow::OnEnable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        // The subscription lasts only while the window is enabled; OnDisable drops it, so the
        // captured this is not called on a disabled window.
        resourceChanged_ =
            events->OnResourceChanged.Subscribe([this](Config::Resources r, const std::string& s,
                                                       bool a) { OnResourceChanged(r, s, a); });
    }
}

void SectorUnlockWindow::OnDisable() {
    resourceChanged_.Reset();
}

void SectorUnlockWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = MapServices::Ui("ShowBlend")) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    Create();
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep11");
        return;
    }
    if (TutorialStep11Controller* c = step11.Get()) {
        tutorial->InitStep11(c);
    }
    // The controller is handed over first; the step then starts only if step10 is done, step11 is
    // not and the tutorial holds a Step11. Step18 follows the same pattern after step17.
    if (tutorial->IsTutorialCompleted("step10") && !tutorial->IsTutorialCompleted("step11") &&
        tutorial->Step11) {
        tutorial->Step11->StartStep();
    }
    if (TutorialStep18Controller* c = step18.Get()) {
        tutorial->InitStep18(c);
    }
    if (tutorial->IsTutorialCompleted("step17") && !tutorial->IsTutorialCompleted("step18") &&
        tutorial->Step18) {
        tutorial->Step18->StartStep();
    }
}

void SectorUnlockWindow::Hide() {
    BaseWindow::Hide();
    UIController* ui = MapServices::Ui("HideBlend");
    if (ui != nullptr) {
        ui->HideBlend();
    }
    gameObject()->SetActive(false);
    // Create set the top panel up for this window; here it is given back.
    if (ui != nullptr) {
        ui->ResetTopPanel();
    }
}

void SectorUnlockWindow::Close() {
    BaseWindow::Close();
    if (MapController* map = MapServices::Map("Deselect")) {
        map->Deselect(true);
    }
    // The facade plays the close sound as it pops the window.
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
}

void SectorUnlockWindow::Create() {
    // The old slots are forgotten before their objects are destroyed, so no refresh can reach a
    // row on its way out.
    slots.clear();
    if (engine::RectTransform* content = resourcesContent.Get()) {
        for (engine::Transform* child : content->children()) {
            // Gone from view now; the objects go at the end of the frame.
            child->gameObject()->SetActive(false);
            engine::Destroy(child->gameObject());
        }
    }
    if (engine::Text* name = sectorNameText.Get()) {
        name->SetText(MapServices::Lockit(GameManager::SectorId));
        StartRoutine(AdjustFrameSize());
    }
    const std::vector<UnlockSectorRequirement> reqs = Requirements();
    if (unlockResourceSlotTemplate && resourcesContent) {
        // The rows stand centred in the list.
        float y = reqs.empty() ? 0.0f : SlotSpacing * 0.5f * static_cast<float>(reqs.size() - 1);
        // Three rows stand at 118, 0 and -118, two at 59 and -59. The empty check above matters
        // because size() - 1 on an empty list would wrap to a huge number.
        for (const UnlockSectorRequirement& row : reqs) {
            engine::GameObject* go = unlockResourceSlotTemplate(resourcesContent.Get());
            if (go == nullptr) {
                continue;
            }
            go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
                rt->SetAnchoredPosition({0.0f, y});
            }
            y -= SlotSpacing;
            if (UnlockResourceSlot* slot = go->GetComponent<UnlockResourceSlot>()) {
                slot->Create(row);
                slots.emplace_back(slot);
            }
        }
    }
    // Needs the slots filled above: SetUnlockButtonActivity asks the stars row before it looks at
    // the cost.
    const int32_t cost = ComputeCost(reqs);
    SetUnlockButtonActivity(cost);
    // AddResourceBookButton.SetVisibility(cost > 0) once the resource books are built.
    GameManager::LogEmptySlot("LootBoxManager", "AddResourceBookButton.SetVisibility");
    if (engine::Text* description = descriptionText.Get()) {
        description->gameObject()->SetActive(!SuperPlayMode);
    }
    if (engine::Text* info = sectorReadyInfoText.Get()) {
        info->SetText(
            MapServices::Lockit(SuperPlayMode ? "unlock_2_description" : "unlock_2_description_0"));
    }
    SetUnlockPremiumValue(reqs);
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Config::Resources::STARS, Config::Resources::SPECIAL_CURRENCY});
        ui->SetTopPanelButtonsVisibility(false, false);
    }
}

engine::Routine SectorUnlockWindow::AdjustFrameSize() {
    // The width is read after the frame ends, so that the new name can be laid out first. The refs
    // are asked after the wait, since the objects may go during it.
    co_await engine::EndOfFrame();
    engine::Text* name = sectorNameText.Get();
    engine::RectTransform* frame = secondFrameImageRectTransform.Get();
    if (name != nullptr && frame != nullptr) {
        // A name 200 wide gets a frame of 270; the height stays as it is.
        frame->SetSizeDelta({name->preferredWidth() + NameFramePadding, frame->sizeDelta().y});
    }
}

// Stars come first: without enough of them only the inactive button shows, whatever the cost. With
// them, a cost of 0 shows the plain button and a cost of 90 the premium one.
void SectorUnlockWindow::SetUnlockButtonActivity(int32_t cost) {
    if (StarsCovered()) {
        SetShown(inactiveUnlockButton, false);
        SetShown(unlockButton, cost <= 0);
        SetShown(unlockButtonWithSpecialCurreny, cost > 0);
    } else {
        SetShown(unlockButton, false);
        SetShown(unlockButtonWithSpecialCurreny, false);
        SetShown(inactiveUnlockButton, true);
    }
}

void SectorUnlockWindow::SetUnlockPremiumValue(const std::vector<UnlockSectorRequirement>& reqs) {
    // unlockCost is kept for the premium handler, which compares and pays the same number that the
    // labels show.
    unlockCost = ComputeCost(reqs);
    const std::string price = fmt::format("{}", unlockCost);
    for (const auto* label : {&unlockPremiumValueText, &inactiveUnlockPremiumValueText}) {
        if (engine::Text* t = label->Get()) {
            t->SetText(price);
        }
    }
}

// The price is worked out over all rows, since any material can change it. The buttons are left
// alone here; the handlers bring them up to date at the press.
void SectorUnlockWindow::OnResourceChanged(Config::Resources resource, const std::string&, bool) {
    for (const auto& ref : slots) {
        UnlockResourceSlot* slot = ref.Get();
        if (slot != nullptr && slot->Data().resource == resource) {
            slot->UpdateSlot();
        }
    }
    SetUnlockPremiumValue(Requirements());
}

void SectorUnlockWindow::InactiveButton() {
    MapServices::PlaySound("button_unactive");
}

void SectorUnlockWindow::UnlockSector() {
    PlayerManager* player = MapServices::Player("UnlockSector");
    // A sector that is already unlocked ends the press here, so a second tap doesn't pay again.
    if (player == nullptr || player->IsSectorUnlocked(GameManager::MapId, GameManager::SectorId)) {
        return;
    }
    // The buttons keep the state of the last fill; the plain unlock takes
    // materials as they are now, so it goes ahead only while none is short.
    const std::vector<UnlockSectorRequirement> reqs = Requirements();
    for (const auto& ref : slots) {
        if (UnlockResourceSlot* slot = ref.Get()) {
            slot->UpdateSlot();
        }
    }
    const int32_t cost = ComputeCost(reqs);
    // If a material was spent since the fill, this press unlocks nothing; it puts the buttons and
    // the price right, so the premium button takes the plain one's place.
    if (!StarsCovered() || cost > 0) {
        SetUnlockButtonActivity(cost);
        SetUnlockPremiumValue(reqs);
        return;
    }
    MapServices::PlaySound("button_click");
    Unlock();
}

void SectorUnlockWindow::UnlockSectorWithSpecialCurrency() {
    MapServices::PlaySound("button_click");
    PlayerManager* player = MapServices::Player("UnlockSector");
    if (player == nullptr || player->IsSectorUnlocked(GameManager::MapId, GameManager::SectorId)) {
        return;
    }
    for (const auto& ref : slots) {
        if (UnlockResourceSlot* slot = ref.Get()) {
            slot->UpdateSlot();
        }
    }
    // The price of what is short at the press, not at the last fill.
    const std::vector<UnlockSectorRequirement> reqs = Requirements();
    SetUnlockPremiumValue(reqs);
    // Nothing has been paid up to here, so a return for missing stars or currency costs the player
    // nothing.
    if (!StarsCovered()) {
        SetUnlockButtonActivity(unlockCost);
        return;
    }
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // With 30 in hand and a price of 90, the shop is told of the missing 60. This press ends
    // there; the unlock takes another one.
    if (have < unlockCost) {
        if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::SPECIAL_CURRENCY),
                                   unlockCost - have);
        }
        return;
    }
    // The price can be 0 when the missing materials came in since the last fill; the same path
    // then unlocks for the materials alone.
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -unlockCost, std::string(), true, true,
                        false);
    Unlock();
}

// Checks no price, stars or earlier unlock itself, so the callers must have done so just before.
void SectorUnlockWindow::Unlock() {
    PlayerManager* player = MapServices::Player("UnlockSector");
    if (player == nullptr) {
        return;
    }
    // Copies, so that the steps below work on one sector even if a window or a selection moves
    // GameManager's ids.
    const std::string mapId = GameManager::MapId;
    const std::string sectorId = GameManager::SectorId;
    player->UnlockSector(mapId, sectorId);
    // With the premium payment this takes min(have, need) of each material.
    for (const auto& ref : slots) {
        const UnlockResourceSlot* slot = ref.Get();
        if (slot != nullptr && slot->Data().resource != Config::Resources::STARS) {
            player->AddResource(slot->Data().resource, -slot->CurrentCount(), std::string(), true,
                                false, false);
        }
    }
    MapController* map = MapServices::Map("UnlockNewLocations");
    UIController* ui = MapServices::Ui("SetInternalShopIconParticleVisibility");
    TooltipController* tooltips = MapServices::Tooltips("RemoveUnlockTooltip");
    if (map != nullptr) {
        map->UnlockNewLocations();
        if (ui != nullptr) {
            ui->SetInternalShopIconParticleVisibility(map->CheckIfHangarParticleCanBeVisible() ||
                                                      map->CheckIfStatueParticleCanBeVisible() ||
                                                      map->CheckIfSectorParticleCanBeVisible());
        }
    }
    MapSector* mapSector = map != nullptr ? map->GetSector(sectorId) : nullptr;
    const Sector* sector = MapServices::ContentSector(mapId, sectorId);
    if (mapSector != nullptr) {
        mapSector->SetActivity(MapSector::SectorActivity::Unlocked);
        if (CloudsController* clouds = map->CloudsController()) {
            clouds->SetCloudsNeighbors(sectorId, MapController::NeighbourCloudsAlpha);
        }
        // A sector with upgrades starts at the first of its list; the empty check guards the
        // index.
        if (sector != nullptr && !sector->upgrades.empty()) {
            mapSector->SetUpgrade(sector->upgrades[0]);
        }
    }
    if (tooltips != nullptr) {
        tooltips->RemoveUnlockTooltip(mapId, sectorId);
    }
    // Saved after the unlock and the payments, and before the windows below open.
    player->SaveData();
    if (ui != nullptr) {
        // This window is popped before the others open, as CloseCurrentWindow names no window and
        // could otherwise take the new one.
        ui->CloseCurrentWindow();
    }
    if (sector != nullptr && sector->isBuildingUpgrade) {
        if (tooltips != nullptr) {
            tooltips->AddUpgradeReadyTooltip(mapId, sectorId);
        }
        if (map != nullptr) {
            map->SetBuildingUpgradeIcon();
        }
        if (ui != nullptr && (sectorId == kFirstPort || sectorId == kSecondPort)) {
            ui->ShowUnlockBuildingUpgradeSectorWindow(sectorId);
        }
        // The report doesn't depend on the UI: it is made for the second port even when no window
        // can be shown.
        if (sectorId == kSecondPort) {
            MapServices::ReportToBoth(
                "ReportGardenTempleSecondPortUnlocked",
                [](AnalyticsReporter& r) { r.ReportGardenTempleSecondPortUnlocked(); });
        }
    }
    if (map != nullptr && mapSector != nullptr) {
        map->Select(mapSector->Selectable());
    }
    // The sector that opens the library opens it at once.
    if (const LibraryManager* library = GameManager::LibraryManager.Get()) {
        // Inited() is asked first, so the requirements are read only from a library that says it
        // is ready.
        if (library->Inited() && library->GetUnlockRequirements().SectorId == sectorId) {
            if (ui != nullptr) {
                ui->ShowLibraryWindow();
            } else {
                GameManager::LogEmptySlot("UIController", "ShowLibraryWindow");
            }
        }
    } else {
        GameManager::LogEmptySlot("LibraryManager", "GetUnlockRequirements");
    }
}

}  // namespace game
