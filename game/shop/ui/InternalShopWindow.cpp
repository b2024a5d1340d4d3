/*
 * Turns the selected tab into a vector of MultiShopModel rows and hands them to the scroll view.
 * Show activates the window and calls Create, which selects _currentTab; a tap on a tab reaches
 * the same OnCategoryChanged through a subscription. That method builds the rows at once, while
 * MakeSlots delivers them in a routine after short waits, followed by the tutorial check and the
 * jump to a row. _currentTab ties these steps together, so SetData has to run before Show to
 * choose the opening tab. Managers are looked up in GameManager at each use, and an empty slot
 * skips the step that needs it.
 */
#include "game/shop/ui/InternalShopWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/map/MapController.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/InternalShopCategoryTab.h"
#include "game/shop/ui/InternalShopScrollView.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialFlyingObjectsTrigger.h"
#include "game/ui/UIController.h"
#include "game/upgrade/UpgradeManager.h"

#include <algorithm>

namespace game {
namespace {

// Seconds MakeSlots waits before filling the list, then before jumping. With a list that is
// already set up, the rows arrive about 0.2 s after the tab switch and the jump follows at about
// 0.3 s.
constexpr double kBeforeRows = 0.2;
constexpr double kBeforeJump = 0.1;

}  // namespace

InternalShopCategoryTab* InternalShopWindow::Tab(Category category) const {
    return ShopWindowFrame::FindTab(_bottomTabs, category);
}

// Pairs with OnDisable, which drops the same three subscription members; a new subscription added
// here needs its release there. Clearing the tab list first keeps a repeated enable from stacking
// handlers.
void InternalShopWindow::OnEnable() {
    tabSubscriptions_.clear();
    engine::Ref<InternalShopWindow> self(this);
    // The handler looks the window up through its Ref on each call, so a signal that arrives when
    // the Ref is empty does nothing.
    ShopWindowFrame::ListenToTabs(_bottomTabs, tabSubscriptions_, [self](Category c) {
        if (InternalShopWindow* w = self.Get()) {
            w->OnCategoryChanged(c);
        }
    });
    openInfo_ = _onOpenInfo.Subscribe([this] { OpenInfoPopup(); });
    if (FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        storeFlyingObject_ = flying->OnStoreFlyingObject.Subscribe([self] {
            if (InternalShopWindow* w = self.Get()) {
                w->OnStoreFlyingObject();
            }
        });
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "OnStoreFlyingObject");
    }
    SetInternalShopRedNotification();
}

void InternalShopWindow::OnDisable() {
    tabSubscriptions_.clear();
    openInfo_.Reset();
    storeFlyingObject_.Reset();
    // The built and stored objects may have changed while the window was open, so both marks are
    // recomputed on the way out: the map's icon through UIController, then the dot on the
    // flying-object tab.
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetInternalShopIconVisibility();
    } else {
        GameManager::LogEmptySlot("UIController", "SetInternalShopIconVisibility");
    }
    SetInternalShopRedNotification();
}

// The map cameras go off here and come back on in Hide, so each Show needs its Hide. The object is
// made active before Create starts the row routine on it.
void InternalShopWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = GameManager::UIController.Get()) {
        using R = Config::Resources;
        ui->SetupTopPanel(
            {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY, R::STARS, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    ShopWindowFrame::SetMapCameras(false);
    gameObject()->SetActive(true);
    Create();
}

void InternalShopWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ResetTopPanel();
    }
    ShopWindowFrame::SetMapCameras(true);
    // Closed together with the window, so the next Show does not begin with the popup still open.
    if (ShopInfoPopup* popup = _shopInfoPopup.Get()) {
        popup->Close();
    }
    // Only the previous tab is forgotten. _currentTab stays, so a Show without a new SetData opens
    // on the tab used last.
    _previousTab = Category::NONE;
    gameObject()->SetActive(false);
}

void InternalShopWindow::Close() {
    BaseWindow::Close();
    ShopWindowFrame::CloseWindow();
}

// Deselects the tabs and then takes the same path as a tap, so the rows are rebuilt too.
void InternalShopWindow::ChangeTab(Category category) {
    ResetTabs();
    OnCategoryChanged(category);
}

// Runs on the list rather than the window, so the list's own OnDestroy stops it. The 0.5 s wait is
// longer than the roughly 0.3 s MakeSlots needs with a list that is set up, so a call made right
// after a tab switch scrolls after that jump, not before it.
void InternalShopWindow::GoToIndex(int32_t index) {
    if (InternalShopScrollView* list = _internalShopScrollView.Get()) {
        list->StartRoutine(list->ScrollToWithAnimationAndDelay(index, 0.5));
    }
}

// Expects _currentTab to be set already. The sparkles are worked out here each time Create runs;
// OnCategoryChanged does not ask the map about them again.
void InternalShopWindow::Create() {
    if (engine::GameObject* bar = _bottomPanelWithTabs.Get()) {
        bar->SetActive(true);
    }
    ResetTabs();
    OnCategoryChanged(_currentTab);
    const MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "CheckIfStatueParticleCanBeVisible");
    }
    for (const auto& ref : _bottomTabs) {
        InternalShopCategoryTab* tab = ref.Get();
        if (tab == nullptr) {
            continue;
        }
        // Stays false without a map controller or for a tab of category NONE, so the sparkle is
        // switched off explicitly instead of keeping an older state.
        bool visible = false;
        if (map != nullptr) {
            switch (tab->Category()) {
                case Category::FLYING_OBJECTS:
                    visible = map->CheckIfHangarParticleCanBeVisible();
                    break;
                case Category::STATUES:
                    visible = map->CheckIfStatueParticleCanBeVisible();
                    break;
                case Category::SECTORS:
                    visible = map->CheckIfSectorParticleCanBeVisible();
                    break;
                case Category::NONE:
                    break;
            }
        }
        tab->SetParticleVisibility(visible);
    }
}

void InternalShopWindow::ResetTabs() {
    ShopWindowFrame::DeselectTabs(_bottomTabs);
}

// SwitchTab receives both tab fields and decides whether the change goes ahead; on false nothing
// is rebuilt. After it the code reads _currentTab, not the argument.
void InternalShopWindow::OnCategoryChanged(Category category) {
    if (!ShopWindowFrame::SwitchTab(_bottomTabs, _currentTab, _previousTab, category)) {
        return;
    }
    std::vector<MultiShopModel> rows;
    switch (_currentTab) {
        case Category::SECTORS:
            rows = CreateSectorsItems();
            // The counter concerns flying objects alone, so the other two tabs hide it and
            // SetFlyingObjectsCounter shows it again.
            if (engine::GameObject* counter = flyingObjectsCounter.Get()) {
                counter->SetActive(false);
            }
            break;
        case Category::STATUES:
            rows = CreateStatuesItems();
            if (engine::GameObject* counter = flyingObjectsCounter.Get()) {
                counter->SetActive(false);
            }
            break;
        case Category::FLYING_OBJECTS:
            rows = CreateFlyingObjectItems();
            SetFlyingObjectsCounter();
            break;
        case Category::NONE:
            break;
    }
    // An empty tab starts no rebuild: the list keeps what it showed.
    if (rows.empty()) {
        return;
    }
    // Cancels a build still waiting for an earlier tab. With taps at 0.0 s and 0.1 s, the first
    // build would fill the list at 0.2 s and the second at 0.3 s; stopping the first keeps its
    // rows from appearing under the wrong tab.
    StopRoutine(makeSlots_);
    makeSlots_ = StartRoutine(MakeSlots(std::move(rows)));
}

// Takes the rows by value, so the routine owns them across its waits whatever the caller does with
// its own vector.
engine::Routine InternalShopWindow::MakeSlots(std::vector<MultiShopModel> items) {
    while (true) {
        // Fetched anew on each pass and after each wait below, because the list can disappear
        // while the routine is suspended; the routine then ends quietly.
        InternalShopScrollView* list = _internalShopScrollView.Get();
        if (list == nullptr) {
            co_return;
        }
        if (list->IsInitialized()) {
            break;
        }
        co_await engine::NextFrame();
    }
    co_await engine::Wait(kBeforeRows);
    InternalShopScrollView* list = _internalShopScrollView.Get();
    if (list == nullptr) {
        co_return;
    }
    // Passes a copy: items is searched again below to find the row to jump to.
    list->SetItems(items, false);
    if (_currentTab == Category::FLYING_OBJECTS) {
        ShowFlyingObjectTutorialStep();
    }
    co_await engine::Wait(kBeforeJump);
    list = _internalShopScrollView.Get();
    if (list == nullptr) {
        co_return;
    }
    // The object built last picks the row; a name without a row falls back to the top.
    int32_t target = 0;
    if (_currentTab == Category::FLYING_OBJECTS) {
        if (const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
            const std::string& last = flying->GetLastBuiltObjectId();
            // An empty id ends the loop before its first pass and leaves target at 0. If the id
            // belongs to the third row, target becomes 2; the index fits the list because both
            // hold the rows in the same order.
            for (size_t i = 0; !last.empty() && i < items.size(); ++i) {
                if (items[i].FlyingObjectData.Data.id == last) {
                    target = static_cast<int32_t>(i);
                    break;
                }
            }
        } else {
            GameManager::LogEmptySlot("FlyingObjectManager", "lastBuiltObjectId");
        }
    }
    list->JumpTo(target);
}

// One record serves all rows of a build through the shared pointer. OnOpenInfo fires _onOpenInfo,
// which reaches OpenInfoPopup through the openInfo_ subscription, so it has an effect only between
// OnEnable and OnDisable. OnClaimBook keeps its empty default.
std::shared_ptr<MultiShopModel::Events> InternalShopWindow::NewEvents() {
    auto events = std::make_shared<MultiShopModel::Events>();
    engine::Ref<InternalShopWindow> self(this);
    events->OnOpenInfo = [self] {
        if (InternalShopWindow* w = self.Get()) {
            w->_onOpenInfo();
        }
    };
    return events;
}

// The row order is fixed here: objects outside events, then the daily ones already bought, then
// those of running events. A missing manager gives no rows, which OnCategoryChanged takes as
// leaving the list alone.
std::vector<MultiShopModel> InternalShopWindow::CreateFlyingObjectItems() {
    std::vector<MultiShopModel> rows;
    const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    if (flying == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "GetFlyingObjectsWithoutGameEvents");
        return rows;
    }
    std::vector<FlyingObject> objects = flying->GetFlyingObjectsWithoutGameEvents();
    for (const FlyingObject& o : flying->GetDailyFlyingObjects()) {
        if (flying->IsFlyingObjectBought(o.id)) {
            objects.push_back(o);
        }
    }
    std::vector<std::string> running;
    // Without an event manager the id list stays empty, and the event objects are still requested
    // with that empty list.
    if (const GameEventManager* events = GameManager::GameEventManager.Get()) {
        running = events->ActiveGameEventIds();
    } else {
        GameManager::LogEmptySlot("GameEventManager", "ActiveGameEvents");
    }
    for (const FlyingObject& o : flying->GetFlyingObjectsWithGameEvents(running)) {
        objects.push_back(o);
    }
    std::shared_ptr<MultiShopModel::Events> events = NewEvents();
    for (const FlyingObject& o : objects) {
        MultiShopModel row;
        row.SlotType = MultiShopModel::Type::FLYING_OBJECTS;
        row.Actions = events;
        row.FlyingObjectData.Data = o;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each decoration gets a row, with no filter here; a missing manager gives an empty vector.
std::vector<MultiShopModel> InternalShopWindow::CreateStatuesItems() {
    std::vector<MultiShopModel> rows;
    const MapDecorationManager* statues = GameManager::MapDecorationManager.Get();
    if (statues == nullptr) {
        GameManager::LogEmptySlot("MapDecorationManager", "GetAllMapDecorations");
        return rows;
    }
    std::shared_ptr<MultiShopModel::Events> events = NewEvents();
    for (const MapDecoration& d : statues->GetAllMapDecorations()) {
        MultiShopModel row;
        row.SlotType = MultiShopModel::Type::STATUES;
        row.Actions = events;
        row.StatueData.Data = d;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Returns at least one row in every case, so this tab always replaces what the list showed before.
std::vector<MultiShopModel> InternalShopWindow::CreateSectorsItems() {
    std::vector<MultiShopModel> rows;
    std::shared_ptr<MultiShopModel::Events> events = NewEvents();
    PlayerManager* player = GameManager::PlayerManager.Get();
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    if (player == nullptr || upgrades == nullptr) {
        GameManager::LogEmptySlot(player == nullptr ? "PlayerManager" : "UpgradeManager",
                                  "GetAllUnlockedSectors");
    } else {
        const std::string& map = GameManager::MapId;
        std::vector<std::string> added;
        for (const SectorData& sector : player->GetAllUnlockedSectors(map)) {
            const std::string& id = sector.sectorId;
            // A sector is offered only if it has a next level and no upgrade of either kind is
            // under way.
            if (!upgrades->HasNextUpgradeLevel(map, id) || upgrades->IsBuildingUpgrade(map, id) ||
                upgrades->IsUpgradeInProgress(map, id)) {
                continue;
            }
            // Compares only with sectors that passed the filter. For A, B, A with B being
            // upgraded, the result is one row for A and one warning for the second A.
            if (std::find(added.begin(), added.end(), id) != added.end()) {
                engine::Log::Warn("Duplicated {} in player state!", id);
                continue;
            }
            added.push_back(id);
            MultiShopModel row;
            row.SlotType = MultiShopModel::Type::SECTORS;
            row.Actions = events;
            row.SectorData = {id, false};
            rows.push_back(std::move(row));
        }
    }
    // Reached when no sector qualifies or a manager is missing. The single row has an empty id and
    // NoUpgradeAvailable set, so its slot has to test the flag before using the id.
    if (rows.empty()) {
        MultiShopModel row;
        row.SlotType = MultiShopModel::Type::SECTORS;
        row.Actions = events;
        row.SectorData = {std::string(), true};
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes placed over allowed, such as "2 / 5" when two of the stored records have an object on the
// map and the limit is five. Without the manager it shows "0 / 0"; without the controller the
// first number is 0.
void InternalShopWindow::SetFlyingObjectsCounter() {
    int32_t onMap = 0;
    int32_t max = 0;
    if (const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        max = flying->GetMaxFlyingObjectsOnMap();
        const FlyingObjectController* controller = GameManager::FlyingObjectController.Get();
        for (const FlyingObjectData& d : flying->GetFlyingObjectDatas()) {
            if (controller != nullptr && controller->GetMapFlyingObject(d.id) != nullptr) {
                ++onMap;
            }
        }
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "GetMaxFlyingObjectsOnMap");
    }
    if (engine::Text* label = flyingObjectsCounterText.Get()) {
        label->SetText(fmt::format("{0} / {1}", onMap, max));
    }
    if (engine::GameObject* counter = flyingObjectsCounter.Get()) {
        counter->SetActive(true);
    }
}

bool InternalShopWindow::FlyingObjectAttention() {
    // The object built last, or a ready object in storage with room left on the map.
    const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    if (flying == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "GetFlyingObjectDatas");
        return false;
    }
    const FlyingObjectController* controller = GameManager::FlyingObjectController.Get();
    int32_t onMap = 0;
    int32_t ready = 0;
    // Each object counts once at most: as placed, or as ready if it is not placed. Without a
    // controller none counts as placed.
    for (const FlyingObjectData& d : flying->GetFlyingObjectDatas()) {
        const bool shown = controller != nullptr && controller->GetMapFlyingObject(d.id) != nullptr;
        if (shown) {
            ++onMap;
        } else if (flying->ReadyToDeploy(d.id)) {
            ++ready;
        }
    }
    // Takes precedence over the room check, so a newly built object calls for attention even on a
    // full map.
    if (!flying->GetLastBuiltObjectId().empty()) {
        return true;
    }
    // With a limit of 3, one ready object gives true while two are placed and false once three
    // are.
    return ready > 0 && onMap < flying->GetMaxFlyingObjectsOnMap();
}

void InternalShopWindow::SetInternalShopRedNotification() {
    if (engine::GameObject* mark = flyingObjectShopRedNotification.Get()) {
        mark->SetActive(FlyingObjectAttention());
    }
}

void InternalShopWindow::OnStoreFlyingObject() {
    SetFlyingObjectsCounter();
}

void InternalShopWindow::OpenInfoPopup() {
    if (ShopInfoPopup* popup = _shopInfoPopup.Get()) {
        popup->Open();
    }
}

// Called by MakeSlots once the rows of the flying-object tab are set. Each test below ends the
// method early, and the tour starts only if all of them pass.
void InternalShopWindow::ShowFlyingObjectTutorialStep() {
    const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (flying == nullptr || player == nullptr) {
        GameManager::LogEmptySlot(flying == nullptr ? "FlyingObjectManager" : "PlayerManager",
                                  "GetFlyingObjects");
        return;
    }
    std::vector<FlyingObject> objects = flying->GetFlyingObjects(false);
    // Both emptiness checks guard the front() and [0] reads that follow.
    if (objects.empty() || objects.front().unlockRequirements.empty()) {
        return;
    }
    // Only the first requirement of the first object counts. If its value is 10, a player with 9
    // stars on this map is turned away and one with 10 goes on.
    if (player->GetAllStars(GameManager::MapId) < objects.front().unlockRequirements[0].value) {
        return;
    }
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "IsTutorialCompleted");
        return;
    }
    if (tutorial->IsTutorialCompleted(TutorialFlyingObjectsTrigger::GetIdStatic())) {
        return;
    }
    // The true argument includes inactive children, which the search needs because the tour stays
    // inactive until it starts.
    if (auto* tour = gameObject()->GetComponentInChildren<TutorialFlyingObjectsTrigger>(true)) {
        tour->StartStep();
    }
}

}  // namespace game
