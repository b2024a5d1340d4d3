/*
 * Numbers the kinds of window for the factory. Each value doubles as an index into the template
 * list, the created windows and the name table, so the values must run from 0 without gaps, and a
 * changed number means changing those tables' order too.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The map scene's windows, in the order of the factory's template list.
enum class WindowType : int32_t {
    SectorUpgradeWindow = 0,
    ChangingWindow = 1,
    SectorUnlockWindow = 2,
    BuildingUpgradeWindow = 3,
    DialogWindow = 4,
    NoAdWindow = 5,
    CollectionWindow = 6,
    LootBoxWindow = 7,
    NewLocationInfoWindow = 8,
    ExitWindow = 9,
    ToBeContinue = 10,
    AdEnergyWindow = 11,
    UnlockBuildingUpgradeSectorWindow = 12,
    SettingsWindow = 13,
    LevelUpWindow = 14,
    NotificationWindow = 15,
    FacebookConnectWindow = 16,
    UnlockSpecialBookWindow = 17,
    CreditsWindow = 18,
    RatingWindow = 19,
    TopPanelInfoWindow = 20,
    PlovenVideoAdLoadingWindow = 21,
    GameGuideWindow = 22,
    GameEventWindow = 23,
    SkipTutorialWindow = 24,
    SpeedUpUpgradeWindow = 25,
    UnlockMainAndSpecialCurrencyWindow = 26,
    LibraryWindow = 27,
    CheckItOutBooksWindow = 28,
    ConfirmationWindow = 29,
    GameEventPromoCodeWindow = 30,
    LanguageChoiceWindow = 31,
    RestorePlayerStateWindow = 32,
    SpecialOfferWindow = 33,
    QuestWindow = 34,
    AllLevelsWindow = 35,
    DailyWindow = 36,
    LibraryBookWindow = 37,
    LibraryLockedWindow = 38,
    NewsletterWindow = 39,
    ReturnToGameWindow = 40,
    MonetizrPopupWindow = 41,
    SafeWindow = 42,
    ChallengeWindow = 43,
    ChallengeEntranceWindow = 44,
    None = 45,
};

// Must equal the value of None and grow with each new entry. Checks of the form i <
// WINDOW_TYPE_COUNT then accept 0 to 44 and shut None out.
constexpr int32_t WINDOW_TYPE_COUNT = 45;

// The enum value's name ("ExitWindow"); "None" outside the list.
std::string_view WindowTypeName(WindowType type);

}  // namespace game
