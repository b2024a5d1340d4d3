/*
 * Builds one instance of each window that has a template and hands them out by WindowType.
 * DefaultTemplates gives a list of build functions indexed by the enum; Create calls the functions
 * in its own list once each under this object's transform, finds the window component with
 * TakeWindow, keeps a Ref to it in created and switches the object off. Get reads that array, and
 * the typed getters add a cast to the window's class. Before Create has run with a filled list, a
 * getter gives null unless Set supplied the window.
 */
#include "game/ui/WindowsCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/LanguageChoiceWindow.h"
#include "game/loot/CheckItOutBooksWindow.h"
#include "game/loot/LootBoxWindow.h"
#include "game/loot/UnlockSpecialBookWindow.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/prestige/AllLevelsWindow.h"
#include "game/map/prestige/LevelUpWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/map/upgrade/SpeedUpUpgradeWindow.h"
#include "game/monetizr/MonetizrPopupWindow.h"
#include "game/offers/SpecialOfferWindow.h"
#include "game/progression/challenges/ui/ChallengeEntranceWindow.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/progression/collections/CollectionsWindow.h"
#include "game/progression/library/ui/LibraryWindow.h"
#include "game/progression/quests/ui/QuestWindow.h"
#include "game/rating/RatingWindow.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/daily/ReturnToGameWindow.h"
#include "game/rewards/events/GameEventPromoCodeWindow.h"
#include "game/rewards/events/GameEventWindow.h"
#include "game/rewards/news/NewsletterWindow.h"
#include "game/safe/SafeWindow.h"
#include "game/services/NoAdWindow.h"
#include "game/services/NotificationWindow.h"
#include "game/services/PlovenVideoAdLoadingWindow.h"
#include "game/services/RestorePlayerStateWindow.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/shop/ui/UnlockMainAndSpecialCurrencyWindow.h"
#include "game/social/FacebookConnectWindow.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/tutorial/windows/SkipTutorialWindow.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/ConfirmationWindow.h"
#include "game/ui/ExitWindow.h"
#include "game/ui/GameGuideWindow.h"
#include "game/ui/GameSaveErrorPanel.h"
#include "game/ui/ToBeContinueWindow.h"
#include "game/ui/TopPanelInfoWindow.h"
#include "game/ui/settings/CreditsWindow.h"
#include "game/ui/settings/SettingsWindow.h"

#include <array>
#include <typeindex>

namespace game {
namespace {

// Indexed by the enum's value, so the order must follow WindowType entry by entry, with None in
// the extra last place. The array's size only guards against too many names: with one too few the
// code would still compile and leave an empty view at the end.
constexpr std::array<std::string_view, WINDOW_TYPE_COUNT + 1> kNames = {
    "SectorUpgradeWindow",
    "ChangingWindow",
    "SectorUnlockWindow",
    "BuildingUpgradeWindow",
    "DialogWindow",
    "NoAdWindow",
    "CollectionWindow",
    "LootBoxWindow",
    "NewLocationInfoWindow",
    "ExitWindow",
    "ToBeContinue",
    "AdEnergyWindow",
    "UnlockBuildingUpgradeSectorWindow",
    "SettingsWindow",
    "LevelUpWindow",
    "NotificationWindow",
    "FacebookConnectWindow",
    "UnlockSpecialBookWindow",
    "CreditsWindow",
    "RatingWindow",
    "TopPanelInfoWindow",
    "PlovenVideoAdLoadingWindow",
    "GameGuideWindow",
    "GameEventWindow",
    "SkipTutorialWindow",
    "SpeedUpUpgradeWindow",
    "UnlockMainAndSpecialCurrencyWindow",
    "LibraryWindow",
    "CheckItOutBooksWindow",
    "ConfirmationWindow",
    "GameEventPromoCodeWindow",
    "LanguageChoiceWindow",
    "RestorePlayerStateWindow",
    "SpecialOfferWindow",
    "QuestWindow",
    "AllLevelsWindow",
    "DailyWindow",
    "LibraryBookWindow",
    "LibraryLockedWindow",
    "NewsletterWindow",
    "ReturnToGameWindow",
    "MonetizrPopupWindow",
    "SafeWindow",
    "ChallengeWindow",
    "ChallengeEntranceWindow",
    "None",
};

// The window class of each entry that has one; other entries take whatever
// window their template carries.
BaseWindow* TakeWindow(WindowType type, engine::GameObject* go) {
    // Asking for the exact class is what lets Create notice a wrong template: if the object
    // carries some other window, the result is null and an error is logged. The classes must be
    // fully defined here for the conversion to BaseWindow*, hence the long include list.
    switch (type) {
        case WindowType::ExitWindow:
            return go->GetComponent<ExitWindow>();
        case WindowType::ToBeContinue:
            return go->GetComponent<ToBeContinueWindow>();
        case WindowType::TopPanelInfoWindow:
            return go->GetComponent<TopPanelInfoWindow>();
        case WindowType::GameGuideWindow:
            return go->GetComponent<GameGuideWindow>();
        case WindowType::ConfirmationWindow:
            return go->GetComponent<ConfirmationWindow>();
        case WindowType::LanguageChoiceWindow:
            return go->GetComponent<LanguageChoiceWindow>();
        case WindowType::NoAdWindow:
            return go->GetComponent<NoAdWindow>();
        case WindowType::RestorePlayerStateWindow:
            return go->GetComponent<RestorePlayerStateWindow>();
        case WindowType::SettingsWindow:
            return go->GetComponent<SettingsWindow>();
        case WindowType::CreditsWindow:
            return go->GetComponent<CreditsWindow>();
        case WindowType::SkipTutorialWindow:
            return go->GetComponent<SkipTutorialWindow>();
        case WindowType::NotificationWindow:
            return go->GetComponent<NotificationWindow>();
        case WindowType::PlovenVideoAdLoadingWindow:
            return go->GetComponent<PlovenVideoAdLoadingWindow>();
        case WindowType::ChangingWindow:
            return go->GetComponent<ChangingWindow>();
        case WindowType::DialogWindow:
            return go->GetComponent<DialogWindow>();
        case WindowType::SectorUnlockWindow:
            return go->GetComponent<SectorUnlockWindow>();
        case WindowType::SectorUpgradeWindow:
            return go->GetComponent<SectorUpgradeWindow>();
        case WindowType::SpeedUpUpgradeWindow:
            return go->GetComponent<SpeedUpUpgradeWindow>();
        case WindowType::LevelUpWindow:
            return go->GetComponent<LevelUpWindow>();
        case WindowType::AllLevelsWindow:
            return go->GetComponent<AllLevelsWindow>();
        case WindowType::NewLocationInfoWindow:
            return go->GetComponent<NewLocationInfoWindow>();
        case WindowType::SpecialOfferWindow:
            return go->GetComponent<SpecialOfferWindow>();
        case WindowType::SafeWindow:
            return go->GetComponent<SafeWindow>();
        case WindowType::BuildingUpgradeWindow:
            return go->GetComponent<BuildingUpgradeWindow>();
        case WindowType::UnlockBuildingUpgradeSectorWindow:
            return go->GetComponent<UnlockBuildingUpgradeSectorWindow>();
        case WindowType::RatingWindow:
            return go->GetComponent<RatingWindow>();
        case WindowType::MonetizrPopupWindow:
            return go->GetComponent<MonetizrPopupWindow>();
        case WindowType::LootBoxWindow:
            return go->GetComponent<LootBoxWindow>();
        case WindowType::DailyWindow:
            return go->GetComponent<DailyWindow>();
        case WindowType::UnlockSpecialBookWindow:
            return go->GetComponent<UnlockSpecialBookWindow>();
        case WindowType::CheckItOutBooksWindow:
            return go->GetComponent<CheckItOutBooksWindow>();
        // The enum entry is singular while the class is CollectionsWindow; DefaultTemplates pairs
        // the two in the same way.
        case WindowType::CollectionWindow:
            return go->GetComponent<CollectionsWindow>();
        case WindowType::NewsletterWindow:
            return go->GetComponent<NewsletterWindow>();
        case WindowType::ChallengeWindow:
            return go->GetComponent<ChallengeWindow>();
        case WindowType::QuestWindow:
            return go->GetComponent<QuestWindow>();
        case WindowType::LibraryWindow:
            return go->GetComponent<LibraryWindow>();
        // No header named after this class or LibraryLockedWindow is included; both definitions
        // come in through another of the headers above.
        case WindowType::LibraryBookWindow:
            return go->GetComponent<LibraryBookWindow>();
        case WindowType::LibraryLockedWindow:
            return go->GetComponent<LibraryLockedWindow>();
        case WindowType::ChallengeEntranceWindow:
            return go->GetComponent<ChallengeEntranceWindow>();
        // Reached by AdEnergyWindow, FacebookConnectWindow, GameEventWindow,
        // UnlockMainAndSpecialCurrencyWindow, GameEventPromoCodeWindow and ReturnToGameWindow. For
        // these, a template with the wrong window class goes unnoticed; only one with no window at
        // all gives null.
        default:
            return go->GetComponent<BaseWindow>();
    }
}

// dynamic_cast gives null both for a null pointer and for a window of another class, so the typed
// getters need no check of their own.
template <typename T>
T* As(BaseWindow* w) {
    return dynamic_cast<T*>(w);
}

}  // namespace

std::string_view WindowTypeName(WindowType type) {
    auto i = static_cast<int32_t>(type);
    // None is 45 and fails the upper test, as does a larger number cast to the enum, so the table
    // is read only at 0 to 44. The signed type lets the first test catch negatives, which the cast
    // to size_t would turn into huge indexes.
    if (i < 0 || i >= WINDOW_TYPE_COUNT) {
        return "None";
    }
    return kNames[static_cast<size_t>(i)];
}

// Only function addresses are stored, so no window is built until Create calls them. All 45
// entries are filled. A new WindowType value needs a line here, a name at the same place in
// kNames, and a case in TakeWindow if its class is to be checked.
std::vector<WindowTemplate> WindowsCreator::DefaultTemplates() {
    // Sized up front so that the lines below can fill it by index in any order. An entry without a
    // line would hold an empty template, which Create passes over.
    std::vector<WindowTemplate> t(WINDOW_TYPE_COUNT);
    // Inside this class ExitWindow is also the name of a getter, but a name before :: is looked up
    // only among types and namespaces, so the short class name works here.
    t[static_cast<size_t>(WindowType::ExitWindow)] = &ExitWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::ToBeContinue)] = &ToBeContinueWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::TopPanelInfoWindow)] = &TopPanelInfoWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::GameGuideWindow)] = &GameGuideWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::ConfirmationWindow)] = &ConfirmationWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::LanguageChoiceWindow)] = &LanguageChoiceWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SettingsWindow)] = &SettingsWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::NoAdWindow)] = &NoAdWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::RestorePlayerStateWindow)] =
        &RestorePlayerStateWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::CreditsWindow)] = &CreditsWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SkipTutorialWindow)] = &SkipTutorialWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::NotificationWindow)] = &NotificationWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::PlovenVideoAdLoadingWindow)] =
        &PlovenVideoAdLoadingWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::ChangingWindow)] = &ChangingWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::DialogWindow)] = &DialogWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SectorUnlockWindow)] = &SectorUnlockWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SectorUpgradeWindow)] = &SectorUpgradeWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SpeedUpUpgradeWindow)] = &SpeedUpUpgradeWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::LevelUpWindow)] = &LevelUpWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::AllLevelsWindow)] = &AllLevelsWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::NewLocationInfoWindow)] =
        &NewLocationInfoWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::FacebookConnectWindow)] =
        &FacebookConnectWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SpecialOfferWindow)] = &SpecialOfferWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::LootBoxWindow)] = &LootBoxWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::DailyWindow)] = &DailyWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::UnlockSpecialBookWindow)] =
        &UnlockSpecialBookWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::CheckItOutBooksWindow)] =
        &CheckItOutBooksWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::SafeWindow)] = &SafeWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::BuildingUpgradeWindow)] =
        &BuildingUpgradeWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::UnlockBuildingUpgradeSectorWindow)] =
        &UnlockBuildingUpgradeSectorWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::RatingWindow)] = &RatingWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::MonetizrPopupWindow)] = &MonetizrPopupWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::AdEnergyWindow)] = &AdEnergyWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::GameEventWindow)] = &GameEventWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::ReturnToGameWindow)] = &ReturnToGameWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::GameEventPromoCodeWindow)] =
        &GameEventPromoCodeWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::CollectionWindow)] = &CollectionsWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::NewsletterWindow)] = &NewsletterWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::UnlockMainAndSpecialCurrencyWindow)] =
        &UnlockMainAndSpecialCurrencyWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::ChallengeWindow)] = &ChallengeWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::QuestWindow)] = &QuestWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::LibraryWindow)] = &LibraryWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::LibraryBookWindow)] = &LibraryBookWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::LibraryLockedWindow)] = &LibraryLockedWindow::BuildTemplate;
    t[static_cast<size_t>(WindowType::ChallengeEntranceWindow)] =
        &ChallengeEntranceWindow::BuildTemplate;
    return t;
}

void WindowsCreator::Awake() {
    // A panel template assigned before Awake is kept; the default only fills a gap. This has to
    // come before Create, which builds the panel at its end.
    if (!gameSaveErrorPanel) {
        gameSaveErrorPanel = &GameSaveErrorPanel::BuildTemplate;
    }
    // Does nothing yet if the window list is still empty; the panel template set above then waits
    // for the later call.
    Create();
}

void WindowsCreator::Create() {
    // Once the windows are built, a further call does nothing. The empty list is turned away
    // before the flag is set, because a set flag would block the later call that has the
    // templates.
    if (created_ || windows.empty()) {
        return;  // the builder fills the list later and calls again
    }
    // Set before the templates run, so a call to Create from inside one of them returns at once.
    created_ = true;
    // A short list is logged as an error, but the templates it does hold are still built.
    if (windows.size() < static_cast<size_t>(WINDOW_TYPE_COUNT)) {
        engine::Log::Error("windows: {} templates for {} window types", windows.size(),
                           WINDOW_TYPE_COUNT);
    }
    // Keeps the loop inside both the list and the enum: with 40 templates the indexes 0 to 39 are
    // built and 40 to 44 are left as they were; with 50 the last five are ignored, as no
    // WindowType matches them.
    const size_t count = std::min(windows.size(), static_cast<size_t>(WINDOW_TYPE_COUNT));
    for (size_t i = 0; i < count; ++i) {
        if (!windows[i]) {
            continue;
        }
        const auto type = static_cast<WindowType>(i);
        engine::GameObject* go = windows[i](transform());
        if (go == nullptr) {
            continue;
        }
        // A template may return an object that sits under another parent or none. It is moved
        // first because the local position, the scale and the stretch set below all count from the
        // parent.
        if (go->transform()->parent() != transform()) {
            go->transform()->SetParent(transform(), false);
        }
        go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Only a RectTransform can be stretched; an object with a plain transform just stays at
        // the origin with a scale of one.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
            rt->StretchToParent();
        }
        BaseWindow* window = TakeWindow(type, go);
        // A missing window doesn't stop the build: a null Ref is stored, Get then returns null for
        // this type, and the object stays under this transform, switched off.
        if (window == nullptr) {
            engine::Log::Error("windows: template of {} holds no window of its class",
                               WindowTypeName(type));
        }
        created[i] = engine::Ref<BaseWindow>(window);
        // Runs whether or not a window was found, so Create leaves no object from the loop
        // switched on.
        go->SetActive(false);
    }
    // The save error panel has no WindowType, so it is built apart from the loop, kept in
    // saveErrorPanel_ and not reachable through Get. Unlike the windows it is neither moved nor
    // stretched here, so its template has to place it under the given transform itself.
    if (gameSaveErrorPanel) {
        if (engine::GameObject* go = gameSaveErrorPanel(transform())) {
            saveErrorPanel_ = engine::Ref<::game::GameSaveErrorPanel>(
                go->GetComponent<::game::GameSaveErrorPanel>());
            go->SetActive(false);
        }
    }
}

BaseWindow* WindowsCreator::Get(WindowType type) const {
    auto i = static_cast<int32_t>(type);
    // None and numbers outside the enum give null instead of an index past the array.
    if (i < 0 || i >= WINDOW_TYPE_COUNT) {
        return nullptr;
    }
    // The Ref is empty if no window was stored, and also once the window has been destroyed, so
    // callers must be ready for null even after Create has run.
    return created[static_cast<size_t>(i)].Get();
}

// Replaces the entry without touching the former window's object and without checking the class: a
// mismatch shows only later, when the typed getter's cast gives null. A type outside the range is
// ignored. If Create runs afterwards, it overwrites each entry whose template returns an object.
void WindowsCreator::Set(WindowType type, BaseWindow* window) {
    auto i = static_cast<int32_t>(type);
    if (i >= 0 && i < WINDOW_TYPE_COUNT) {
        created[static_cast<size_t>(i)] = engine::Ref<BaseWindow>(window);
    }
}

::game::ExitWindow* WindowsCreator::ExitWindow() const {
    // The leading ::game:: is needed because the member function hides the class of the same name
    // in this scope; the other getters named after their class need it for the same reason.
    return As<::game::ExitWindow>(Get(WindowType::ExitWindow));
}
::game::ToBeContinueWindow* WindowsCreator::ToBeContinueWindow() const {
    // The enum entry lacks the Window ending that the getter and the class have.
    return As<::game::ToBeContinueWindow>(Get(WindowType::ToBeContinue));
}
::game::TopPanelInfoWindow* WindowsCreator::TopPanelInfoWindow() const {
    return As<::game::TopPanelInfoWindow>(Get(WindowType::TopPanelInfoWindow));
}
::game::GameGuideWindow* WindowsCreator::GameGuideWindow() const {
    return As<::game::GameGuideWindow>(Get(WindowType::GameGuideWindow));
}
::game::DialogWindow* WindowsCreator::DialogWindow() const {
    return As<::game::DialogWindow>(Get(WindowType::DialogWindow));
}
::game::ConfirmationWindow* WindowsCreator::ConfirmationWindow() const {
    return As<::game::ConfirmationWindow>(Get(WindowType::ConfirmationWindow));
}
::game::SectorUnlockWindow* WindowsCreator::SectorUnlockWindow() const {
    return As<::game::SectorUnlockWindow>(Get(WindowType::SectorUnlockWindow));
}
::game::SectorUpgradeWindow* WindowsCreator::SectorUpgradeWindow() const {
    return As<::game::SectorUpgradeWindow>(Get(WindowType::SectorUpgradeWindow));
}
::game::SpeedUpUpgradeWindow* WindowsCreator::SpeedUpUpgradeWindow() const {
    return As<::game::SpeedUpUpgradeWindow>(Get(WindowType::SpeedUpUpgradeWindow));
}

::game::LevelUpWindow* WindowsCreator::LevelUpWindow() const {
    return As<::game::LevelUpWindow>(Get(WindowType::LevelUpWindow));
}
::game::AllLevelsWindow* WindowsCreator::AllLevelsWindow() const {
    return As<::game::AllLevelsWindow>(Get(WindowType::AllLevelsWindow));
}
::game::NewLocationInfoWindow* WindowsCreator::NewLocationInfoWindow() const {
    return As<::game::NewLocationInfoWindow>(Get(WindowType::NewLocationInfoWindow));
}

// The factory keeps the building window under this name.
::game::BuildingUpgradeWindow* WindowsCreator::BuildingUnlockWindow() const {
    // Reads entry 3, the same one that Get(WindowType::BuildingUpgradeWindow) gives; only the
    // getter's name says Unlock.
    return As<::game::BuildingUpgradeWindow>(Get(WindowType::BuildingUpgradeWindow));
}
::game::UnlockBuildingUpgradeSectorWindow* WindowsCreator::UnlockBuildingUpgradeSectorWindow()
    const {
    // Entry 12 is a window of its own, with its own class and template, despite a name so close to
    // the building window's above.
    return As<::game::UnlockBuildingUpgradeSectorWindow>(
        Get(WindowType::UnlockBuildingUpgradeSectorWindow));
}

::game::RatingWindow* WindowsCreator::RatingWindow() const {
    return As<::game::RatingWindow>(Get(WindowType::RatingWindow));
}
::game::CollectionsWindow* WindowsCreator::CollectionsWindow() const {
    // The getter and the class are plural, the enum entry is singular.
    return As<::game::CollectionsWindow>(Get(WindowType::CollectionWindow));
}
::game::NewsletterWindow* WindowsCreator::NewsletterWindow() const {
    return As<::game::NewsletterWindow>(Get(WindowType::NewsletterWindow));
}
::game::MonetizrPopupWindow* WindowsCreator::MonetizrPopupWindow() const {
    // As with the other typed getters, null can mean three things: nothing was stored in the
    // entry, its window has been destroyed, or Set put a window of another class there.
    return As<::game::MonetizrPopupWindow>(Get(WindowType::MonetizrPopupWindow));
}

}  // namespace game
