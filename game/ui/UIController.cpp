/*
 * Turns requests from the game into windows, icons and panels of the map interface. A window
 * request finds its window through one of two creators, windowsCreator for general windows or
 * shopWindowsCreator for shop ones, passes it any data and hands it to the WindowManager's stack.
 * Lookups by WindowType go through Window and Push, which search windowsCreator alone; shop
 * windows are added to the stack directly. Start subscribes to manager events that keep counters
 * and red dots current, and Update polls the back key, whose handling depends on what is on top of
 * the stack. Scene references and manager slots may be empty, so each is tested before use.
 */
#include "game/ui/UIController.h"
#include "game/progression/library/LibraryManager.h"

#include "game/minigames/puzzles/LoadPuzzleContent.h"
#include "game/progression/challenges/ui/ChallengeEntranceWindow.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"

#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/flying/SellFlyingObjectWindow.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/CheckItOutBooksWindow.h"
#include "game/loot/LootBoxManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/SectorActionsPanel.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/prestige/LevelUpWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/map/upgrade/SpeedUpUpgradeWindow.h"
#include "game/monetizr/MonetizrPopupWindow.h"
#include "game/monetizr/MonetizrShopWindow.h"
#include "game/progression/achievements/AchievementsManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/progression/collections/CollectionsWindow.h"
#include "game/progression/quests/ui/QuestWindow.h"
#include "game/promotions/GameSpecialPromotionIcon.h"
#include "game/promotions/SpecialCurrencyWheelOfFortuneIcon.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/events/GameEffectIcon.h"
#include "game/rewards/events/GameEventIcon.h"
#include "game/rewards/events/GameEventPromoCodeWindow.h"
#include "game/rewards/events/GameEventWindow.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/rewards/news/NewsletterWindow.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/PromotionWindow.h"
#include "game/shop/ui/ShopInfoWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/story/CutsceneLoader.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/ConfirmationWindow.h"
#include "game/ui/GameSaveErrorPanel.h"
#include "game/ui/MapIntro.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/TopPanelInfoWindow.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"

#include <cmath>

namespace game {
namespace {

// An empty reference is a quiet no-op, so the icon and panel setters below can be called in a
// scene that lacks the widget.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

// Without an AudioManager the sound is skipped, and the caller goes on as usual.
void PlayUiSound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    }
}

}  // namespace

// Registers the controller, then fills in what the scene did not supply. A loader or intro that is
// already there is kept, so a second one is not added beside it.
void UIController::Awake() {
    GameManager::Register(GameManager::UIController, this);
    if (!cutsceneLoader) {
        cutsceneLoader = gameObject()->AddComponent<Cutscene::CutsceneLoader>();
    }
    // The puzzle downloads' loader sits beside the story's on the interface root.
    if (gameObject()->GetComponent<LoadPuzzleContent>() == nullptr) {
        gameObject()->AddComponent<LoadPuzzleContent>();
    }
    if (!MapIntro) {
        MapIntro = ::game::MapIntro::BuildTemplate();
    }
}

// Draws the counters once from the managers' present state and then subscribes for later changes.
// Without the first draw the labels would keep their scene text until an event arrived.
void UIController::Start() {
    // The handler ignores both arguments and recounts, so NONE and 0 merely fill the signature.
    OnLootBoxCountChange(LootBoxType::NONE, 0);
    if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        // The lambda holds a raw this, so the subscription is kept in a member that OnDestroy
        // resets before the controller goes away.
        lootBoxCountChange_ = books->OnLootBoxCountChange.Subscribe(
            [this](LootBoxType type, int32_t count) { OnLootBoxCountChange(type, count); });
    } else {
        GameManager::LogEmptySlot("LootBoxManager", "OnLootBoxCountChange");
    }
    GameManager::DisableBackButton = false;
    // Once per run: the recount from the save and the sign-in to the services.
    if (AchievementsManager* achievements = GameManager::AchievementsManager.Get()) {
        achievements->Authenticate();
    } else {
        GameManager::LogEmptySlot("AchievementsManager", "Authenticate");
    }
    if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
        collectionReceived_ = collections->OnCollectionReceived.Subscribe(
            [this](const std::string& id) { CheckCollectionStatus(id); });
    }
    // The id is not read by CheckCollectionStatus, so an empty string is enough to draw the
    // starting count.
    CheckCollectionStatus(std::string());
    // New stars may unlock a video: the daily button's dot follows them.
    if (EventManager* events = GameManager::EventManager.Get()) {
        starsChanged_ = events->OnResourceChanged.Subscribe(
            [this](Config::Resources resource, const std::string&, bool) {
                // Other resources are ignored, and so are stars when the dot is not wired, because
                // the refresh may initialise the daily manager and there would be nothing to draw.
                if (resource == Config::Resources::STARS && dailyRedNotification) {
                    SetDailyRewardIconParticleVisibility();
                }
            });
    }
    // The location list sizes its background to the window canvas once it has its size.
    Invoke(1.0, [this] {
        // Zero means not measured yet. Once a width is stored, for example 1920, later runs leave
        // it alone; if the canvas or its RectTransform is absent it stays zero.
        if (ChangingWindow::CanvasSizeX == 0.0f) {
            if (engine::Canvas* canvas = uiCanvas.Get()) {
                if (auto* rt = canvas->gameObject()->GetComponent<engine::RectTransform>()) {
                    ChangingWindow::CanvasSizeX = rt->size().x;
                }
            }
        }
    });
}

// SetShopIconParticleSystem takes no argument and passes false, so enabling the controller
// switches the shop particles off.
void UIController::OnEnable() {
    SetShopIconParticleSystem();
}

// Ends the loot box and star callbacks, which would otherwise call into a destroyed object, and
// clears the four visited flags that ShowMainShopWindow raises.
void UIController::OnDestroy() {
    lootBoxCountChange_.Reset();
    starsChanged_.Reset();
    ShopBookVisited = false;
    ShopMainCurrencyVisited = false;
    ShopSpecialCurrencyVisited = false;
    ShopToolsVisited = false;
}

void UIController::Update() {
    HandleBackKey();
}

::game::TopPanelController* UIController::TopPanelController() const {
    return topPanelController.Get();
}

// Null has two causes, no creator or no window of that type in it, and callers cannot tell them
// apart. Windows from shopWindowsCreator are not found here.
BaseWindow* UIController::Window(WindowType type) const {
    WindowsCreator* creator = windowsCreator.Get();
    return creator != nullptr ? creator->Get(type) : nullptr;
}

BaseWindow* UIController::DialogWindow() const {
    return Window(WindowType::DialogWindow);
}

// The method shares its name with the window class, so code inside this controller writes
// ::game::GameEventWindow when it means the type.
BaseWindow* UIController::GameEventWindow() const {
    return Window(WindowType::GameEventWindow);
}

::game::InternalShopWindow* UIController::InternalShopWindow() const {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    return creator != nullptr ? creator->InternalShopWindow() : nullptr;
}

// Finds the window at any depth of the stack, whereas IsLastWindow asks about the top alone. A
// null window or a missing manager gives false, so the result of Window can be passed in
// unchecked.
bool UIController::IsStacked(const BaseWindow* window) const {
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        return false;
    }
    for (IWindow* w : windows->Windows()) {
        if (w == window) {
            return true;
        }
    }
    return false;
}

// Failure is reported in the log and not to the caller. There is no test for a window that is
// already stacked: callers that must not add it twice check with IsStacked or IsLastWindow first.
void UIController::Push(WindowType type) {
    BaseWindow* window = Window(type);
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no {} to show", WindowTypeName(type));
        return;
    }
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        engine::Log::Debug("ui: no window manager, {} not shown", WindowTypeName(type));
        return;
    }
    windows->AddWindow(window);
}

// The cast gives null both for an absent window and for one of another class. Create runs before
// Push, so the window has its contents by the time it joins the stack.
void UIController::ShowQuestWindow() {
    auto* window = dynamic_cast<::game::QuestWindow*>(Window(WindowType::QuestWindow));
    if (window == nullptr) {
        engine::Log::Debug("ui: no quest window in this scene");
        return;
    }
    window->Create();
    Push(WindowType::QuestWindow);
}

void UIController::ShowLootBox() {
    PlayUiSound("button_click");
    Push(WindowType::LootBoxWindow);
}

// A window that is missing skips the blend setting and still reaches Push, which logs the absence.
// The other methods that set data inside an if and then call Push work the same way.
void UIController::ShowCheckItOutBooksWindow(bool showBlend) {
    if (auto* window = dynamic_cast<::game::CheckItOutBooksWindow*>(
            Window(WindowType::CheckItOutBooksWindow))) {
        window->SetBlendVisibility(showBlend);
    }
    Push(WindowType::CheckItOutBooksWindow);
}

// The order is contents, tab, stack: ChangeTab acts on a window that Create has already filled for
// this day.
void UIController::ShowDailyWindow(DailyTab::Type tab, int32_t day, const DailyRewardData& data) {
    auto* window = dynamic_cast<::game::DailyWindow*>(Window(WindowType::DailyWindow));
    if (window == nullptr) {
        engine::Log::Debug("ui: no daily window in this scene");
        return;
    }
    window->Create(day, data);
    window->ChangeTab(tab);
    Push(WindowType::DailyWindow);
}

// Opens today's reward without waiting for the calendar to come up by itself. The click sounds
// after the checks, so a request with no manager or no set stays silent.
void UIController::ForceShowDailyReward() {
    DailyRewardManager* daily = GameManager::DailyRewardManager.Get();
    if (daily == nullptr) {
        GameManager::LogEmptySlot("DailyRewardManager", "GetCurrentSet");
        return;
    }
    // The manager is initialised on demand, because the set and the day are read straight after
    // this.
    if (!daily->Inited()) {
        daily->Init();
    }
    const DailyRewardData* set = daily->GetCurrentSet();
    if (set == nullptr) {
        engine::Log::Warn("ui: the daily calendar has no set to show");
        return;
    }
    PlayUiSound("button_click");
    ShowDailyWindow(DailyTab::Type::DAILY_REWARD, daily->GetCurrentDay(), *set);
}

// Prepares the daily manager and then refreshes the dot. The dot's state comes from
// DailyNewsManager, so it is still updated when the daily manager is missing.
void UIController::SetDailyRewardIconParticleVisibility() {
    if (DailyRewardManager* daily = GameManager::DailyRewardManager.Get()) {
        if (!daily->Inited()) {
            daily->Init();
        }
        // Days count from zero, so the last one is MaxDays - 1: with a MaxDays of 7 it would be 6.
        // The last day's ads data is requested ahead of time unless that day is today, and the
        // returned value is not used here.
        if (daily->GetCurrentDay() != DailyRewardManager::MaxDays - 1) {
            daily->GetDailyAdsData(DailyRewardManager::MaxDays - 1);
        }
    } else {
        GameManager::LogEmptySlot("DailyRewardManager", "Init");
    }
    // One dot serves two reasons, an unseen video or uncollected news. It goes out when neither
    // holds.
    if (engine::GameObject* dot = dailyRedNotification.Get()) {
        dot->SetActive(CanShowVideoParticle() || CanShowNewsParticle());
    }
}

// A missing news manager counts as nothing to see, so the dot stays dark instead of the call
// failing. CanShowNewsParticle follows the same rule.
bool UIController::CanShowVideoParticle() const {
    const DailyNewsManager* news = GameManager::DailyNewsManager.Get();
    return news != nullptr && news->HasUnseenVideo();
}

bool UIController::CanShowNewsParticle() const {
    const DailyNewsManager* news = GameManager::DailyNewsManager.Get();
    return news != nullptr && news->HasUncollectedNews();
}

// Recounts both box types instead of applying the event's numbers, so a missed or repeated event
// cannot make the label drift. Two normal boxes and one special box give "3"; with no manager the
// total is 0.
void UIController::OnLootBoxCountChange(LootBoxType, int32_t) {
    const LootBoxManager* books = GameManager::LootBoxManager.Get();
    const int32_t total = books != nullptr ? books->GetCount(LootBoxType::NORMAL_BOX) +
                                                 books->GetCount(LootBoxType::SPECIAL_BOX)
                                           : 0;
    engine::Text* label = lootBoxCout.Get();
    if (label == nullptr) {
        return;
    }
    label->SetText(std::to_string(total));
    // The label's parent is toggled, not the label, so whatever else sits under that parent
    // disappears with it. At zero the text is still written, but the parent is inactive.
    if (engine::Transform* parent = label->transform()->parent()) {
        parent->gameObject()->SetActive(total > 0);
    }
}

// A repeated request does nothing while the list is on top. A list lying under another window does
// not match IsLastWindow and still goes to Push.
void UIController::ShowAllLevelsWindow() {
    BaseWindow* window = Window(WindowType::AllLevelsWindow);
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows != nullptr && windows->IsLastWindow(window)) {
        return;
    }
    Push(WindowType::AllLevelsWindow);
}

// The typed getter gives access to Create, and Push then finds the window again by its type. Both
// lookups have to yield the same object, or the one shown would not be the one that was filled.
void UIController::ShowLevelUpWindow(int32_t level) {
    WindowsCreator* creator = windowsCreator.Get();
    ::game::LevelUpWindow* window = creator != nullptr ? creator->LevelUpWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no LevelUpWindow to show (level {})", level);
        return;
    }
    window->Create(level);
    Push(WindowType::LevelUpWindow);
}

// If the window is missing, the callback is dropped without being run, so a caller must not count
// on getting an answer. Otherwise it is moved into the window together with the texts.
void UIController::ShowConfirmationWindow(std::function<void()> confirmCallback,
                                          const std::string& titleLockit,
                                          const std::string& descriptionLockit,
                                          const std::string& confirmLockit,
                                          const std::string& cancelLockit) {
    WindowsCreator* creator = windowsCreator.Get();
    ::game::ConfirmationWindow* window = creator ? creator->ConfirmationWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no ConfirmationWindow to show");
        return;
    }
    window->Create(std::move(confirmCallback), titleLockit, descriptionLockit, confirmLockit,
                   cancelLockit);
    Push(WindowType::ConfirmationWindow);
}

// Uses the same window object as ShowConfirmationWindow. When that window is already stacked, at
// any depth, CreateNotice is applied to it in place and a second push is skipped.
void UIController::ShowPurchasePendingWindow() {
    WindowsCreator* creator = windowsCreator.Get();
    ::game::ConfirmationWindow* window = creator ? creator->ConfirmationWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no ConfirmationWindow to show");
        return;
    }
    window->CreateNotice("purchase_pending_title", "purchase_pending_text", "ok");
    if (!IsStacked(window)) {
        Push(WindowType::ConfirmationWindow);
    }
}

// A level-up window anywhere in the stack blocks the info window, even when something else covers
// it. With no level-up window in the scene the test is false and the request goes on.
void UIController::ShowTopPanelInfoWindow(Config::Resources resource) {
    if (IsStacked(Window(WindowType::LevelUpWindow))) {
        return;
    }
    WindowsCreator* creator = windowsCreator.Get();
    ::game::TopPanelInfoWindow* window = creator ? creator->TopPanelInfoWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no TopPanelInfoWindow to show");
        return;
    }
    window->SetResource(resource);
    Push(WindowType::TopPanelInfoWindow);
}

// The sound plays before the manager is looked up, so it is heard even if there is no manager to
// remove a window.
void UIController::CloseCurrentWindow() {
    PlayUiSound("button_close");
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
}

// The mode is written on each opening, including false. Otherwise a true from an earlier super
// play would still be set at the next ordinary opening.
void UIController::ShowSectorUnlockWindow(bool superPlayMode) {
    WindowsCreator* creator = windowsCreator.Get();
    if (::game::SectorUnlockWindow* window = creator ? creator->SectorUnlockWindow() : nullptr) {
        window->SuperPlayMode = superPlayMode;
    }
    Push(WindowType::SectorUnlockWindow);
}

void UIController::ShowSpeedUpUpgradeWindow(const std::string& sectorId) {
    WindowsCreator* creator = windowsCreator.Get();
    if (::game::SpeedUpUpgradeWindow* window =
            creator ? creator->SpeedUpUpgradeWindow() : nullptr) {
        window->SetSectorId(sectorId);
    }
    Push(WindowType::SpeedUpUpgradeWindow);
}

// The window's presence is tested before the blend is raised, so a scene without the window is not
// left blurred with nothing in front of it.
void UIController::ShowUnlockBuildingUpgradeSectorWindow(const std::string& sectorId) {
    if (Window(WindowType::UnlockBuildingUpgradeSectorWindow) == nullptr) {
        engine::Log::Warn("ui: the map scene has no UnlockBuildingUpgradeSectorWindow to show ({})",
                          sectorId);
        return;
    }
    ShowBlend();
    if (::game::UnlockBuildingUpgradeSectorWindow* popup =
            windowsCreator ? windowsCreator->UnlockBuildingUpgradeSectorWindow() : nullptr) {
        popup->Create(sectorId);
    }
    Push(WindowType::UnlockBuildingUpgradeSectorWindow);
}

// Both ids are needed; if either is empty the request is dropped without a log line. The ids are
// written before the stack test, so an already stacked window receives the new pair too.
void UIController::ShowNewLocationInfoWindow(const std::string& sectorId,
                                             const std::string& locationId) {
    if (sectorId.empty() || locationId.empty()) {
        return;
    }
    WindowsCreator* creator = windowsCreator.Get();
    if (::game::NewLocationInfoWindow* window =
            creator != nullptr ? creator->NewLocationInfoWindow() : nullptr) {
        window->sectorId = sectorId;
        window->locationId = locationId;
    }
    // A stacked window keeps its place; it shows the new ids when it comes up.
    if (IsWindowStacked(WindowType::NewLocationInfoWindow)) {
        return;
    }
    Push(WindowType::NewLocationInfoWindow);
}

void UIController::ShowChangingWindowWithDelay(float delay) {
    // The steps wait for the delay together and their order matters: asking whether the list is
    // stacked means something only after ShowChangingWindow has had its turn.
    Invoke(delay, [this] {
        ShowChangingWindow();
        SetSectorActionPanelActivity(true);
        // The flight that led here switched the sector taps off for the location
        // list; when this scene has no list to show, the map gets them back.
        if (!IsWindowStacked(WindowType::ChangingWindow)) {
            if (MapController* map = GameManager::MapController.Get()) {
                map->SetColliderEnabledForAllSectors(true);
            }
        }
    });
}

// The window comes from shopWindowsCreator, which Push does not search, so it is added to the
// stack here. The one warning stands for either a missing window or a missing WindowManager.
void UIController::ShowEnergyWindow() {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    BaseWindow* window = creator != nullptr ? creator->EnergyWindow() : nullptr;
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no EnergyWindow to show");
        return;
    }
    windows->AddWindow(window);
}

// Both callbacks are replaced on each opening, even by empty ones, so a reward granted now cannot
// run what an earlier caller passed. If the window is missing they are discarded unrun.
void UIController::ShowAdEnergyWindow(std::function<void()> onRewardGranted,
                                      std::function<void()> onRewardGrantedOrvo) {
    if (auto* window = dynamic_cast<::game::AdEnergyWindow*>(Window(WindowType::AdEnergyWindow))) {
        window->onRewardGranted = std::move(onRewardGranted);
        window->onRewardGrantedOrvo = std::move(onRewardGrantedOrvo);
    }
    Push(WindowType::AdEnergyWindow);
}

// The tab is a ShopItem::Category passed as an integer. Four categories have a visited flag, and
// other values open the shop without marking anything. The flag and the event come before the
// window lookup, so they are recorded even if the shop then fails to open.
void UIController::ShowMainShopWindow(int32_t tab, int32_t minValue) {
    using C = ShopItem::Category;
    switch (static_cast<C>(tab)) {
        case C::MAIN_CURRENCY:
            ShopMainCurrencyVisited = true;
            break;
        case C::SPECIAL_CURRENCY:
            ShopSpecialCurrencyVisited = true;
            break;
        case C::BOOKS:
            ShopBookVisited = true;
            break;
        case C::TOOLS:
            ShopToolsVisited = true;
            break;
        default:
            break;
    }
    if (SimpleGameServerManager* server = GameManager::SimpleGameServerManager.Get()) {
        server->TrackEvent(SimpleGameServerManager::ServerEvent::OpenShop);
    } else {
        GameManager::LogEmptySlot("SimpleGameServerManager", "TrackEvent");
    }
    engine::Log::Debug("ui: ExternalShopWindow opens at tab {}, lacking {}", tab, minValue);
    ShowExternalShopWindow(tab, minValue);
}

// Opens the external shop at a tab, or switches the tab when the shop is already on top. Only the
// top counts: a shop lower in the stack takes the opening path.
void UIController::ShowExternalShopWindow(int32_t tab, int32_t minValue) {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    ::game::ExternalShopWindow* window = creator ? creator->ExternalShopWindow() : nullptr;
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no ExternalShopWindow to show");
        return;
    }
    const auto category = static_cast<ShopItem::Category>(tab);
    // An open shop gets the new minValue with the category NONE, and ChangeTab then supplies the
    // tab. A shop being opened gets both through SetData, before it is stacked.
    if (windows->IsLastWindow(window)) {
        window->SetData(ShopItem::Category::NONE, minValue);
        window->ChangeTab(category);
        return;
    }
    window->SetData(category, minValue);
    windows->AddWindow(window);
}

void UIController::ShowInternalShopWindow(InternalShopCategory tab) {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    ::game::InternalShopWindow* window = creator ? creator->InternalShopWindow() : nullptr;
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no InternalShopWindow to show");
        return;
    }
    // With the shop on top a tab change is enough. SetData is kept for the opening path, where it
    // has to come before AddWindow.
    if (windows->IsLastWindow(window)) {
        window->ChangeTab(tab);
        return;
    }
    window->SetData(tab);
    windows->AddWindow(window);
}

void UIController::ShowShopInfoWindow() {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    ::game::ShopInfoWindow* window = creator ? creator->ShopInfoWindow() : nullptr;
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no ShopInfoWindow to show");
        return;
    }
    windows->AddWindow(window);
}

// Opens at the collection of the current promotion. Without a manager the id is empty, and the
// window is still opened with that empty id.
void UIController::ShowCollectionWindow() {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    OpenCollections(collections != nullptr ? collections->currentPromotion().collectionId
                                           : std::string());
}

void UIController::ShowCollection(const std::string& collectionId) {
    OpenCollections(collectionId);
}

// Here the push comes first and GoToCollection second, the reverse of ShowLevelUpWindow, so the
// jump acts on a window that has already been handed to the stack. Push may have found no
// WindowManager, and GoToCollection runs even then.
void UIController::OpenCollections(const std::string& collectionId) {
    PlayUiSound("button_click");
    WindowsCreator* creator = windowsCreator.Get();
    ::game::CollectionsWindow* window = creator != nullptr ? creator->CollectionsWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no CollectionsWindow to show");
        return;
    }
    Push(WindowType::CollectionWindow);
    window->GoToCollection(collectionId);
}

// The id is ignored and the total is read afresh. A missing manager is logged but does not end the
// method: the count becomes 0, the label reads "0" and the notification is hidden, so no old
// number stays on screen.
void UIController::CheckCollectionStatus(const std::string&) {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    if (collections == nullptr) {
        GameManager::LogEmptySlot("CollectionManager", "GetCollectedCount");
    }
    const int32_t count = collections != nullptr ? collections->GetCollectedCount() : 0;
    if (engine::Text* text = countText.Get()) {
        text->SetText(std::to_string(count));
    }
    SetActive(collectionsNotification, count > 0);
}

void UIController::ShowSpecialPromotionWindow() {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    BaseWindow* window = creator ? creator->SpecialPromotionWindow() : nullptr;
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no SpecialPromotionWindow to show");
        return;
    }
    windows->AddWindow(window);
}

// The two icons are independent, and a missing one does not keep the other from showing.
void UIController::ShowSpecialPromotionIcon() {
    if (GameSpecialPromotionIcon* icon = specialPromotionIcon.Get()) {
        icon->Show();
    }
    if (SpecialCurrencyWheelOfFortuneIcon* wheel = specialCurrencyWheelOfFortuneIcon.Get()) {
        wheel->Show();
    }
}

// The icon is given its effect before Show, so it does not appear with the contents of an earlier
// effect.
void UIController::ShowGameEffectIcon(const Effect& effect) {
    GameEffectIcon* icon = gameEffectIcon.Get();
    if (icon == nullptr) {
        engine::Log::Debug("ui: the map scene has no GameEffectIcon to show");
        return;
    }
    icon->Create(effect);
    icon->Show();
}

void UIController::ShowGameEventWindow(std::vector<GameEvent> gameEvents, float delay) {
    // The list is moved into the lambda because a delayed call runs after this method has returned
    // and its parameters are gone. The window and the manager are looked up inside, so the call
    // uses whatever exists when it fires.
    auto show = [this, events = std::move(gameEvents)] {
        auto* window = dynamic_cast<::game::GameEventWindow*>(GameEventWindow());
        WindowManager* windows = GameManager::WindowManager.Get();
        if (window == nullptr || windows == nullptr) {
            engine::Log::Warn("ui: the map scene has no GameEventWindow to show");
            return;
        }
        window->Create(events);
        // Shown already: rebuilt in place, since a push would cover and uncover it.
        if (!windows->IsLastWindow(window)) {
            windows->AddWindow(window);
        }
    };
    // A delay of zero or less shows the window before this method returns; 1.5 would leave it to
    // Invoke.
    if (delay > 0.0f) {
        Invoke(delay, std::move(show));
    } else {
        show();
    }
}

void UIController::ShowGameEventIcon(const GameEvent& gameEvent) {
    GameEventIcon* icon = gameEventIcon.Get();
    if (icon == nullptr) {
        engine::Log::Debug("ui: the map scene has no GameEventIcon to show");
        return;
    }
    icon->Create(gameEvent);
    icon->Show();
}

void UIController::ShowGameEventPromoCodeWindow(const std::string& promoCode,
                                                const std::string& effectId) {
    if (auto* window =
            dynamic_cast<GameEventPromoCodeWindow*>(Window(WindowType::GameEventPromoCodeWindow))) {
        window->Create(promoCode, effectId);
    }
    Push(WindowType::GameEventPromoCodeWindow);
}

// contentType is the integer form of NewsletterWindow::ContentType. The click sounds before the
// lookup, so it is heard even when the scene has no such window.
void UIController::ShowNewsletterWindow(int32_t contentType) {
    PlayUiSound("button_click");
    auto* window = dynamic_cast<NewsletterWindow*>(Window(WindowType::NewsletterWindow));
    if (window == nullptr) {
        engine::Log::Warn("ui: the map scene has no NewsletterWindow to show");
        return;
    }
    window->SetContentType(static_cast<NewsletterWindow::ContentType>(contentType));
    Push(WindowType::NewsletterWindow);
}

// The id is set before the window is stacked, so the window knows which object is for sale when it
// opens.
void UIController::ShowSellFlyingObjectWindow(const std::string& flyingObjectId) {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    auto* window = dynamic_cast<SellFlyingObjectWindow*>(creator ? creator->SellFlyingObjectWindow()
                                                                 : nullptr);
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Debug("ui: the map scene has no SellFlyingObjectWindow to show");
        return;
    }
    window->SetFlyingObjectId(flyingObjectId);
    windows->AddWindow(window);
}

// The map is told to hide its icon before the window is looked up, so that step happens even if
// the shop cannot open.
void UIController::ShowMonetizrShopWindow() {
    if (MapController* map = GameManager::MapController.Get()) {
        map->HideIconAfterMonetizrShopOpened();
    } else {
        GameManager::LogEmptySlot("MapController", "HideIconAfterMonetizrShopOpened");
    }
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    BaseWindow* window = creator ? creator->MonetizrShopWindow() : nullptr;
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no MonetizrShopWindow to show");
        return;
    }
    windows->AddWindow(window);
}

// Adds a click and a scroll target, then leaves the opening to the overload without arguments. The
// slot has to be set first, because that overload puts the window on the stack.
void UIController::ShowMonetizrShopWindow(int32_t slotIndex) {
    PlayUiSound("button_click");
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    if (auto* shop = dynamic_cast<::game::MonetizrShopWindow*>(
            creator ? creator->MonetizrShopWindow() : nullptr)) {
        shop->SetSlotIndexToScroll(slotIndex);
    }
    ShowMonetizrShopWindow();
}

void UIController::ShowMonetizrPopupWindow(int32_t slotIndex) {
    WindowsCreator* creator = windowsCreator.Get();
    if (::game::MonetizrPopupWindow* popup =
            creator != nullptr ? creator->MonetizrPopupWindow() : nullptr) {
        popup->SetData(slotIndex);
    }
    Push(WindowType::MonetizrPopupWindow);
}

// True means the window was filled and handed to the stack; false means nothing was shown, so the
// caller may go on to something else. The filtered list serves the emptiness test alone, and
// SetData gets items unchanged. Two items that the filter both drops give false and no push.
bool UIController::ShowPromotionWindow(const std::vector<ShopItem>& items,
                                       const std::vector<FlyingObject>& nextItems) {
    ShopWindowsCreator* creator = shopWindowsCreator.Get();
    auto* window =
        dynamic_cast<::game::PromotionWindow*>(creator ? creator->PromotionWindow() : nullptr);
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        engine::Log::Warn("ui: the map scene has no PromotionWindow to show");
        return false;
    }
    // The window has no layout for an empty fan.
    if (::game::PromotionWindow::WithoutEnergyWhenUnlimited(items).empty()) {
        engine::Log::Info("ui: no promotion left to show once energy items are dropped");
        return false;
    }
    window->SetData(items, nextItems);
    windows->AddWindow(window);
    return true;
}

void UIController::SetInternalShopIconVisibility() {
    // C++ skips functions when it looks up a name before ::, so InternalShopWindow here is the
    // window class and not this controller's method of the same name.
    SetInternalShopIconVisibility(InternalShopWindow::FlyingObjectAttention());
}

void UIController::ShowSectorActionsPanel(MapSector* mapSector, bool animate) {
    if (SectorActionsPanel* panel = sectorActionsPanel.Get()) {
        panel->Show(mapSector, animate);
    } else {
        engine::Log::Debug("ui: no sector actions panel in this scene");
    }
}

// A missing panel is not logged, unlike in ShowSectorActionsPanel: there is nothing to hide, so
// the request is already met.
void UIController::HideSectorActionsPanel(bool animate) {
    if (SectorActionsPanel* panel = sectorActionsPanel.Get()) {
        panel->Hide(animate);
    }
}

void UIController::SetSectorActionPanelActivity(bool isActive) {
    if (SectorActionsPanel* panel = sectorActionsPanel.Get()) {
        panel->SetActivity(isActive);
    }
}

// Without a map the callback is not run, so a caller that waits for it to continue would wait for
// good. Otherwise it is moved on to the map's animation.
void UIController::GoToPort(std::function<void()> onAnimationComplete) {
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "GoToSectorWithAnimation");
        return;
    }
    map->GoToSectorWithAnimation(map->GetGoodPort(), std::move(onAnimationComplete));
}

// The empty function means that nothing follows the move.
void UIController::ForceGotoPort() {
    PlayUiSound("button_click");
    GoToPort({});
}

void UIController::SuperPlay() {
    if (MapController* map = GameManager::MapController.Get()) {
        map->SuperPlay();
    } else {
        GameManager::LogEmptySlot("MapController", "SuperPlay");
    }
}

void UIController::ShowBlend() {
    if (MobileBlurBlend* blend = mobileBlurBlend.Get()) {
        blend->Activate();
    }
}

void UIController::HideBlend() {
    if (MobileBlurBlend* blend = mobileBlurBlend.Get()) {
        blend->Deactivate();
    }
}

// This and the other top bar calls below pass straight to the bar and do nothing in a scene
// without one.
void UIController::SetupTopPanel(const std::vector<Config::Resources>& list) {
    if (auto* bar = topPanelController.Get()) {
        bar->Show(list);
    }
}

void UIController::ShowElement(Config::Resources element) {
    if (auto* bar = topPanelController.Get()) {
        bar->ShowElement(element);
    }
}

void UIController::HideElement(Config::Resources element) {
    if (auto* bar = topPanelController.Get()) {
        bar->HideElement(element);
    }
}

// Brings back the standard elements, then shows the settings button and hides the close button.
// The buttons are set last, so this choice stands whatever SetStandard did to them.
void UIController::ResetTopPanel() {
    if (auto* bar = topPanelController.Get()) {
        bar->SetStandard();
        bar->SetButtonsVisibility(true, false);
    }
}

void UIController::HideTopPanel() {
    if (auto* bar = topPanelController.Get()) {
        bar->Hide();
    }
}

// Null when the scene has no bar, so the result needs a test before use.
engine::GameObject* UIController::GetTopElement(Config::Resources element) const {
    auto* bar = topPanelController.Get();
    return bar != nullptr ? bar->GetTopElement(element) : nullptr;
}

void UIController::SetTopPanelButtonsVisibility(bool settingButtonVisible,
                                                bool closeButtonVisible) {
    if (auto* bar = topPanelController.Get()) {
        bar->SetButtonsVisibility(settingButtonVisible, closeButtonVisible);
    }
}

void UIController::SetTopLoadingPanelVisibility(bool visible) {
    SetActive(_topLoadingPanel, visible);
}

// progress is a fraction, so 0.5 reads as 50%. It is not clamped: 1.2 would read as 120%. Without
// a LanguageManager the text key itself stands in for the translated words.
void UIController::SetTopLoadingPanelProgress(float progress) {
    engine::Text* label = _topLoadingProgressText.Get();
    if (label == nullptr) {
        return;
    }
    LanguageManager* language = GameManager::LanguageManager.Get();
    std::string text = language ? language->GetLockit("loading_ad_window") : "loading_ad_window";
    // Halves go to the even neighbour.
    const long percent = std::lrint(static_cast<double>(progress) * 100.0);
    label->SetText(text + " " + std::to_string(percent) + "%");
}

void UIController::SetBuildingUpgradeParticleSystem(bool visible) {
    SetActive(buildingUpgradeParticleSystem, visible);
}

void UIController::SetInternalShopIconParticleVisibility(bool visible) {
    SetActive(internalShopParticleSystem, visible);
}

void UIController::SetNewsletterIconParticleVisibility(bool visible) {
    SetActive(newsletterParticleSystem, visible);
}

void UIController::SetCampaignIconParticleVisibility(bool visible) {
    SetActive(campaignParticleSystem, visible);
}

void UIController::SetMonetizrRedNotificationVisibility(bool visible) {
    SetActive(monetizrShopRedNotification, visible);
}

// The window is pushed whether or not there is a safe to report on; the missing controller costs
// just the analytics.
void UIController::ShowSafeWindow() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (const SafeController* safe = player != nullptr ? player->SafeController() : nullptr) {
        // The state is read once, so the reporters get the same values. The lambda borrows both
        // locals by reference and therefore has to run before this block ends.
        const std::string id = safe->CurrentSafeId();
        const bool full = safe->IsCurrentSafeFull();
        MapServices::ReportToBoth("ReportSafeStateAfterSafeIconClicked", [&](AnalyticsReporter& r) {
            r.ReportSafeStateAfterSafeIconClicked(id, full);
        });
    } else {
        GameManager::LogEmptySlot("PlayerManager.SafeController", "CurrentSafeId");
    }
    Push(WindowType::SafeWindow);
}

// The type is a static of the window class and not an argument to a Create call, so it has to be
// set before Push puts the window up.
void UIController::ShowChallengeWindow(int32_t challengeType) {
    ChallengeWindow::ChallengeType = static_cast<ChallengeManager::ChallengeType>(challengeType);
    Push(WindowType::ChallengeWindow);
}

// Pushes first and fills the window only if it really came out on top. If the push failed, or
// something else is on top, Create is not called.
void UIController::ShowChallengeEntranceWindow(int32_t challengeType) {
    Push(WindowType::ChallengeEntranceWindow);
    auto* window =
        dynamic_cast<ChallengeEntranceWindow*>(Window(WindowType::ChallengeEntranceWindow));
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window != nullptr && windows != nullptr && windows->IsLastWindow(window)) {
        window->Create(static_cast<ChallengeManager::ChallengeType>(challengeType));
    }
}

void UIController::SetSafeIconVisibility(bool visible) {
    SetActive(safePanel, visible);
}

void UIController::SetReturnToGameGiftIconVisibility(bool visible) {
    SetActive(_returnToGameGiftPanel, visible);
}

// Chooses between the library and its locked notice by whether the required sector is unlocked on
// the current map. A library that is not initialised ends the request quietly, before its
// requirements are read. A missing PlayerManager counts as locked.
void UIController::OpenLibrary() {
    const LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr) {
        GameManager::LogEmptySlot("LibraryManager", "Inited");
        return;
    }
    if (!library->Inited()) {
        return;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const std::string sectorId = library->GetUnlockRequirements().SectorId;
    if (player != nullptr && player->IsSectorUnlocked(GameManager::MapId, sectorId)) {
        ShowLibraryWindow();
    } else {
        ShowLibraryLockedWindow();
    }
}

// The argument drives the red notification alone; the particles are switched off for true and
// false alike.
void UIController::SetLibraryIconParticleVisibility(bool visible) {
    SetActive(libraryParticleSystem, false);
    SetActive(libraryRedNotification, visible);
}

// Toggles the red notification object, not the shop icon. The overload without arguments works out
// the value from FlyingObjectAttention.
void UIController::SetInternalShopIconVisibility(bool visible) {
    SetActive(internalShopRedNotification, visible);
}

void UIController::SetShopIconParticleSystem() {
    SetActive(shopParticleSystem, false);
}

// The checks run from the strongest claim on the key to the weakest, and the first that applies
// uses up the press. Moving one changes behaviour: the intro is tested before DisableBackButton,
// for instance, so Back can end it even while that flag is set.
void UIController::HandleBackKey() {
    if (!engine::Input::GetBackKeyDown()) {
        return;
    }
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        return;
    }
    // A dialog on top swallows the key, so it cannot be dismissed with Back. A dialog lower in the
    // stack does not match and has no effect here.
    if (BaseWindow* dialog = DialogWindow(); dialog != nullptr && windows->IsLastWindow(dialog)) {
        return;
    }
    // The intro's replay lies over every window: Back ends it, not the window beneath.
    if (::game::MapIntro* intro = MapIntro.Get();
        intro != nullptr && intro->gameObject()->activeSelf()) {
        intro->Hide();
        return;
    }
    if (GameManager::DisableBackButton) {
        return;
    }
    // Until the whole tutorial is completed Back neither closes windows nor offers the exit.
    // Without a tutorial manager this test is skipped.
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        if (!tutorial->IsAllCompleted()) {
            return;
        }
    }
    // One press removes one window. With two stacked, the first two presses clear them and the
    // third reaches ShowExitWindow.
    if (windows->HasWindows()) {
        // Popped directly: the window's own Close (and its sound) does not run.
        windows->RemoveWindow();
        return;
    }
    ShowExitWindow();
}

// The panel is shown by its own Show and is not pushed from here, so this method needs no
// WindowManager.
void UIController::ShowSaveGameErrorPanel() {
    WindowsCreator* creator = windowsCreator.Get();
    if (GameSaveErrorPanel* panel = creator != nullptr ? creator->GameSaveErrorPanel() : nullptr) {
        panel->Show();
    } else {
        engine::Log::Debug("ui: no save-error panel in this scene");
    }
}

// The window comes from a direct scene reference, not from a creator, and like the save-error
// panel it is shown without Push.
void UIController::ShowCompleteTutorialWindow() {
    if (CompleteTutorialWindow* w = completeTutorialWindow.Get()) {
        w->Show();
    } else {
        engine::Log::Debug("ui: no complete-tutorial window in this scene");
    }
}

}  // namespace game
