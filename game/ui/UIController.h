#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/FlyingObjectRecords.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/core/Config.h"
#include "game/rewards/daily/DailyModels.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/InternalShopCategory.h"
#include "game/ui/WindowType.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BaseWindow;
class Effect;
class GameEffectIcon;
class GameEventIcon;
struct GameEvent;
class InternalShopWindow;
class GameSpecialPromotionIcon;
class MapIntro;
class MapSector;
namespace Cutscene {
class CutsceneLoader;
}
class MobileBlurBlend;
class SectorActionsPanel;
class ShopWindowsCreator;
class SpecialCurrencyWheelOfFortuneIcon;
class TopPanelController;
class WindowsCreator;

// The map scene's single entry to its interface: show methods that fill a
// window and push it, the top bar and backdrop, badges, and the Back key.
class CompleteTutorialWindow;
class UIController final : public engine::Component {
public:
    static inline bool ShopBookVisited = false;
    static inline bool ShopMainCurrencyVisited = false;
    static inline bool ShopSpecialCurrencyVisited = false;
    static inline bool ShopToolsVisited = false;

    // Set by the scene builder before the object wakes.
    engine::Ref<WindowsCreator> windowsCreator;
    engine::Ref<ShopWindowsCreator> shopWindowsCreator;
    engine::Ref<engine::GameObject> bottomPanel;
    engine::Ref<SectorActionsPanel> sectorActionsPanel;
    engine::Ref<::game::TopPanelController> topPanelController;
    engine::Ref<engine::GameObject> mapCanvas;
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::Canvas> topCanvas;
    // The collections button's badge and its count.
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> collectionsNotification;
    engine::Ref<engine::GameObject> dailyRedNotification;
    engine::Ref<engine::GameObject> libraryRedNotification;
    engine::Ref<engine::GameObject> monetizrShopRedNotification;
    engine::Ref<engine::GameObject> internalShopRedNotification;
    engine::Ref<MobileBlurBlend> mobileBlurBlend;
    engine::Ref<CompleteTutorialWindow> completeTutorialWindow;
    engine::Ref<engine::Text> lootBoxCout;
    engine::Ref<engine::GameObject> shopParticleSystem;
    engine::Ref<engine::GameObject> libraryParticleSystem;
    engine::Ref<engine::GameObject> buildingUpgradeParticleSystem;
    engine::Ref<engine::GameObject> internalShopParticleSystem;
    engine::Ref<engine::GameObject> newsletterParticleSystem;
    engine::Ref<engine::GameObject> campaignParticleSystem;
    engine::Ref<engine::GameObject> _topLoadingPanel;
    engine::Ref<engine::Text> _topLoadingProgressText;
    engine::Ref<engine::GameObject> _returnToGameGiftPanel;
    engine::Ref<engine::GameObject> safePanel;
    // The promotion button and the wheel shortcut in its place.
    engine::Ref<GameSpecialPromotionIcon> specialPromotionIcon;
    engine::Ref<SpecialCurrencyWheelOfFortuneIcon> specialCurrencyWheelOfFortuneIcon;
    // The running effects' countdown in the second left column.
    engine::Ref<GameEffectIcon> gameEffectIcon;
    // The first running game event's button in the second left column.
    engine::Ref<GameEventIcon> gameEventIcon;
    // Downloads a story location's videos and bundle; made with the facade
    // when the scene builder gives none.
    engine::Ref<Cutscene::CutsceneLoader> cutsceneLoader;
    // The intro replayed over the map (settings window); made with the facade
    // when the scene builder gives none.
    engine::Ref<::game::MapIntro> MapIntro;

    ::game::TopPanelController* TopPanelController() const;
    engine::Canvas* UiCanvas() const { return uiCanvas.Get(); }
    engine::Canvas* TopCanvas() const { return topCanvas.Get(); }
    BaseWindow* DialogWindow() const;
    BaseWindow* GameEventWindow() const;
    ::game::InternalShopWindow* InternalShopWindow() const;

    // Windows that are pushed as they are.
    void ShowChangingWindow() { Push(WindowType::ChangingWindow); }
    void ShowSectorUpgradeWindow() { Push(WindowType::SectorUpgradeWindow); }
    void ShowSectorBuildingUpgradeWindow() { Push(WindowType::BuildingUpgradeWindow); }
    void ShowDialogWindow() { Push(WindowType::DialogWindow); }
    void ShowExitWindow() { Push(WindowType::ExitWindow); }
    void ShowToBeContinue() { Push(WindowType::ToBeContinue); }
    void ShowGameGuideWindow() { Push(WindowType::GameGuideWindow); }
    void ShowSettingsWindow() { Push(WindowType::SettingsWindow); }
    void ShowCreditsWindow() { Push(WindowType::CreditsWindow); }
    void ShowLanguageChoiceWindow() { Push(WindowType::LanguageChoiceWindow); }
    void ShowNoAdWindow() { Push(WindowType::NoAdWindow); }
    void ShowNotificationWindow() { Push(WindowType::NotificationWindow); }
    void ShowFacebookConnectWindow() { Push(WindowType::FacebookConnectWindow); }
    void ShowRatingWindow() { Push(WindowType::RatingWindow); }
    void ShowPlovenVideoAdLoadingWindow() { Push(WindowType::PlovenVideoAdLoadingWindow); }
    void ShowRestorePlayerStateWindow() { Push(WindowType::RestorePlayerStateWindow); }
    void ShowUnlockMainAndSpecialCurrencyWindow() {
        Push(WindowType::UnlockMainAndSpecialCurrencyWindow);
    }
    void ShowSpecialOfferWindow() { Push(WindowType::SpecialOfferWindow); }
    // Nothing before the catalogue is in; the library when the player has its
    // sector, else the window that points there.
    void OpenLibrary();
    void ShowLibraryWindow() { Push(WindowType::LibraryWindow); }
    void ShowLibraryLockedWindow() { Push(WindowType::LibraryLockedWindow); }
    void ShowLibraryBookWindow() { Push(WindowType::LibraryBookWindow); }
    void ShowUnlockSpecialBookWindow() { Push(WindowType::UnlockSpecialBookWindow); }
    // The quest list, built on its first opening.
    void ShowQuestWindow();
    // The books window, with the click.
    void ShowLootBox();
    // The window that points to the shop's books, with or without its own backdrop.
    void ShowCheckItOutBooksWindow(bool showBlend);
    void ShowReturnToGameWindow() { Push(WindowType::ReturnToGameWindow); }
    // The daily window on a tab, for the calendar's day and set.
    void ShowDailyWindow(DailyTab::Type tab, int32_t day, const DailyRewardData& data);
    // The daily button: the calendar's tab for the current day and set.
    void ForceShowDailyReward();
    void ShowSkipTutorialWindow() { Push(WindowType::SkipTutorialWindow); }
    // Reports whether the current safe is full, then pushes the safe's window.
    void ShowSafeWindow();
    // The challenge window of a slot (MAIN 0, EVENT 1): the slot is set first.
    void ShowChallengeWindow(int32_t challengeType);
    // Pushed, then filled for the slot.
    void ShowChallengeEntranceWindow(int32_t challengeType);
    // Not a stacked window: the save-error panel over the map, with its own rule
    // against showing again within a minute.
    void ShowSaveGameErrorPanel();
    // Not a stacked window: it lies over the map while the last tutorial step ends.
    void ShowCompleteTutorialWindow();
    void ShowAllLevelsWindow();
    // The window takes the level reached, then it is pushed.
    void ShowLevelUpWindow(int32_t level);
    void ShowConfirmationWindow(std::function<void()> confirmCallback,
                                const std::string& titleLockit,
                                const std::string& descriptionLockit,
                                const std::string& confirmLockit, const std::string& cancelLockit);
    void ShowTopPanelInfoWindow(Config::Resources resource);
    // Says that a purchase waits for the store's approval.
    void ShowPurchasePendingWindow();
    void CloseCurrentWindow();

    // The sector windows of the map.
    void ShowSectorUnlockWindow(bool superPlayMode);
    void ShowSpeedUpUpgradeWindow(const std::string& sectorId);
    // The port popup of a just unlocked port: the backdrop on, then the window.
    void ShowUnlockBuildingUpgradeSectorWindow(const std::string& sectorId);
    // Nothing when either id is empty; the window takes the ids, and is pushed
    // only when not stacked already.
    void ShowNewLocationInfoWindow(const std::string& sectorId, const std::string& locationId);
    // After the delay: the location list, and the sector actions panel active again.
    void ShowChangingWindowWithDelay(float delay);
    // The energy shop, and the energy video window with the location list's actions.
    void ShowEnergyWindow();
    void ShowAdEnergyWindow(std::function<void()> onRewardGranted,
                            std::function<void()> onRewardGrantedOrvo);
    void ShowMainShopWindow(int32_t tab, int32_t minValue);
    void ShowExternalShopWindow(int32_t tab, int32_t minValue);
    // The internal shop at a tab; on top already, it switches to the tab.
    void ShowInternalShopWindow(InternalShopCategory tab);
    void ShowDefaultInternalShopWindow() { ShowInternalShopWindow(InternalShopCategory::SECTORS); }
    void ShowHangarWindow() { ShowInternalShopWindow(InternalShopCategory::FLYING_OBJECTS); }
    void ShowMapDecorationWindow() { ShowInternalShopWindow(InternalShopCategory::STATUES); }
    void ShowShopInfoWindow();
    // The collections window, scrolled to the promoted collection or to the given one.
    void ShowCollectionWindow();
    void ShowCollection(const std::string& collectionId);
    // The collections button's badge: the collections ready to claim, hidden at 0.
    void CheckCollectionStatus(const std::string& collectionId);
    // The promotion window, pushed as it is.
    void ShowSpecialPromotionWindow();
    // Refreshes the promotion icon, then the wheel shortcut.
    void ShowSpecialPromotionIcon();
    void ShowSellFlyingObjectWindow(const std::string& flyingObjectId);
    // The effect icon made for the effect, shown while an effect has time left.
    void ShowGameEffectIcon(const Effect& effect);
    // After `delay` seconds when above 0: the window built for these events, pushed.
    void ShowGameEventWindow(std::vector<GameEvent> gameEvents, float delay);
    void ShowGameEventIcon(const GameEvent& gameEvent);
    // The code of a game-event screen and the effect it starts.
    void ShowGameEventPromoCodeWindow(const std::string& promoCode, const std::string& effectId);
    // The newsletter window with the face of that content type (a
    // NewsletterWindow::ContentType code): the map's newsletter and campaign icons.
    void ShowNewsletterWindow(int32_t contentType);
    // The branded-goods shop, at row 0 or scrolled to a row; both mark the
    // items the stars reach as seen first. The popup announces one item.
    void ShowMonetizrShopWindow();
    void ShowMonetizrShopWindow(int32_t slotIndex);
    void ShowMonetizrPopupWindow(int32_t slotIndex);
    // The shop's running promotions, ending first first; the flying objects are
    // kept by the window, not shown. False, and nothing pushed, when no item is
    // left to show once energy items are dropped for a player without an energy limit.
    bool ShowPromotionWindow(const std::vector<ShopItem>& items,
                             const std::vector<FlyingObject>& nextItems);

    // The sector actions panel and the HUD's buttons.
    void ShowSectorActionsPanel(MapSector* mapSector, bool animate);
    void HideSectorActionsPanel(bool animate);
    void SetSectorActionPanelActivity(bool isActive);
    void GoToPort(std::function<void()> onAnimationComplete);
    void ForceGotoPort();
    void SuperPlay();

    void ShowBlend();
    void HideBlend();
    void SetupTopPanel(const std::vector<Config::Resources>& list);
    void ShowElement(Config::Resources element);
    void HideElement(Config::Resources element);
    void ResetTopPanel();
    void HideTopPanel();
    engine::GameObject* GetTopElement(Config::Resources element) const;
    void SetTopPanelButtonsVisibility(bool settingButtonVisible, bool closeButtonVisible);

    void SetTopLoadingPanelVisibility(bool visible);
    void SetTopLoadingPanelProgress(float progress);
    void SetBuildingUpgradeParticleSystem(bool visible);
    void SetInternalShopIconParticleVisibility(bool visible);
    void SetNewsletterIconParticleVisibility(bool visible);
    void SetCampaignIconParticleVisibility(bool visible);
    void SetMonetizrRedNotificationVisibility(bool visible);
    void SetSafeIconVisibility(bool visible);
    void SetReturnToGameGiftIconVisibility(bool visible);
    void SetLibraryIconParticleVisibility(bool visible);
    // The daily button's marks: the calendar is started, its particle stays
    // off and its red dot shows while a video or a news item waits.
    void SetDailyRewardIconParticleVisibility();
    // Read false until the video and news rows exist.
    // A video the stars unlocked has not been shown yet.
    bool CanShowVideoParticle() const;
    // A news item is not collected yet.
    bool CanShowNewsParticle() const;
    void SetInternalShopIconVisibility(bool visible);
    // The map button's red dot by the internal shop's flying-object attention rule.
    void SetInternalShopIconVisibility();
    void SetShopIconParticleSystem();
    bool IsBookSpecialSlotAvailable(int32_t) const { return false; }
    bool IsMainCurrencySpecialSlotAvailable(int32_t) const { return false; }
    bool IsSpecialCurrencySpecialSlotAvailable(int32_t) const { return false; }
    bool IsToolsSpecialSlotAvailable(int32_t) const { return false; }

    // The book button's counter: both kinds' books summed, hidden at 0; the
    // arguments are not used.
    void OnLootBoxCountChange(LootBoxType type, int32_t count);

    // The Back key rule of the map scene; run each frame.
    void HandleBackKey();

    // That entry's window is somewhere on the stack.
    bool IsWindowStacked(WindowType type) const { return IsStacked(Window(type)); }

    // Pushes that entry's window; logs when the scene has none.
    void Push(WindowType type);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    BaseWindow* Window(WindowType type) const;

    engine::Subscription lootBoxCountChange_;
    engine::Subscription starsChanged_;
    bool IsStacked(const BaseWindow* window) const;
    void OpenCollections(const std::string& collectionId);

    engine::Subscription collectionReceived_;
};

}  // namespace game
