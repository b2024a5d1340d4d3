#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class AchievementsManager;
class AnalyticsManager;
class AssetBundleManager;
class AssetManager;
class AudioManager;
class ChallengeManager;
class CollectionManager;
class ContentManager;
class DailyNewsManager;
class DailyRewardManager;
class DialogManager;
class EffectsManager;
class EnergyManager;
class EventManager;
class FacebookController;
class FlyingObjectController;
class FlyingObjectManager;
class GameEventManager;
class GameNotificationManager;
class HOSceneLogic;
class HOUIController;
class HintManager;
class HoPanel;
class LanguageManager;
class LeaderboardManager;
class LibraryManager;
class LootBoxManager;
class MapController;
class MapDecorationManager;
class MonetizrManager;
class NewTutorialManager;
class OrvoManager;
class PatchManager;
class PlayerManager;
class PlovenManager;
class PurchasingManager;
class QuestManager;
class ShopManager;
class SimpleGameServerManager;
class SpecialOffersManager;
class SpecialPromotionsManager;
class TimeManager;
class TooltipController;
class UIController;
class UpgradeManager;
class WindowManager;
class WrappersManager;
namespace WOF {
class GameLoader;
}  // namespace WOF

// The one object that lives for the whole run: the service locator (every
// service and scene controller stores itself in its slot when created), the
// state that one scene hands to the next, the start-up order of the services,
// the reachability poll and the per-frame touch check.
class GameManager final : public engine::Component {
public:
    static inline engine::Ref<GameManager> Instance;

    // Service slots. A slot whose object was destroyed reads empty.
    static inline engine::Ref<::game::AudioManager> AudioManager;
    static inline engine::Ref<::game::AssetManager> AssetManager;
    static inline engine::Ref<::game::ContentManager> ContentManager;
    static inline engine::Ref<::game::PatchManager> PatchManager;
    static inline engine::Ref<::game::AssetBundleManager> AssetBundleManager;
    static inline engine::Ref<::game::EventManager> EventManager;
    static inline engine::Ref<::game::LanguageManager> LanguageManager;
    static inline engine::Ref<::game::WindowManager> WindowManager;
    static inline engine::Ref<::game::PlayerManager> PlayerManager;
    static inline engine::Ref<::game::HintManager> HintManager;
    static inline engine::Ref<::game::QuestManager> QuestManager;
    static inline engine::Ref<::game::CollectionManager> CollectionManager;
    static inline engine::Ref<::game::DialogManager> DialogManager;
    static inline engine::Ref<::game::ShopManager> ShopManager;
    static inline engine::Ref<::game::UpgradeManager> UpgradeManager;
    static inline engine::Ref<::game::LeaderboardManager> LeaderboardManager;
    static inline engine::Ref<::game::TimeManager> TimeManager;
    static inline engine::Ref<::game::EnergyManager> EnergyManager;
    static inline engine::Ref<::game::PurchasingManager> PurchasingManager;
    static inline engine::Ref<::game::LootBoxManager> LootBoxManager;
    static inline engine::Ref<::game::FlyingObjectManager> FlyingObjectManager;
    static inline engine::Ref<::game::AnalyticsManager> AnalyticsManager;
    static inline engine::Ref<::game::NewTutorialManager> NewTutorialManager;
    static inline engine::Ref<::game::GameNotificationManager> GameNotificationManager;
    static inline engine::Ref<::game::PlovenManager> PlovenManager;
    static inline engine::Ref<::game::GameEventManager> GameEventManager;
    static inline engine::Ref<::game::DailyRewardManager> DailyRewardManager;
    static inline engine::Ref<::game::SimpleGameServerManager> SimpleGameServerManager;
    static inline engine::Ref<::game::EffectsManager> EffectsManager;
    static inline engine::Ref<::game::SpecialOffersManager> SpecialOffersManager;
    static inline engine::Ref<::game::OrvoManager> OrvoManager;
    static inline engine::Ref<::game::MapDecorationManager> MapDecorationManager;
    static inline engine::Ref<::game::WrappersManager> WrappersManager;
    static inline engine::Ref<::game::DailyNewsManager> DailyNewsManager;
    static inline engine::Ref<::game::SpecialPromotionsManager> SpecialPromotionsManager;
    static inline engine::Ref<::game::LibraryManager> LibraryManager;
    static inline engine::Ref<::game::MonetizrManager> MonetizrManager;
    static inline engine::Ref<::game::ChallengeManager> ChallengeManager;
    static inline engine::Ref<::game::MapController> MapController;
    static inline engine::Ref<::game::UIController> UIController;
    static inline engine::Ref<::game::TooltipController> TooltipController;
    static inline engine::Ref<::game::HOUIController> HOUIController;
    static inline engine::Ref<::game::HOSceneLogic> HOSceneLogic;
    static inline engine::Ref<::game::HoPanel> HOPanel;
    static inline engine::Ref<::game::FlyingObjectController> FlyingObjectController;
    static inline engine::Ref<::game::AchievementsManager> AchievementsManager;
    static inline engine::Ref<::game::FacebookController> FacebookController;
    // The wheel of fortune's loader, which loads the wheel's scene on top.
    static inline engine::Ref<::game::WOF::GameLoader> WheelOfFortuneGameLoader;

    // Cross-scene state, with the values a run starts with.
    static inline std::string MapId;
    static inline std::string SectorId;
    static inline std::string LocationId;
    static inline int32_t SceneVersion = 0;
    static inline bool IsComboMultiplierAssigned = false;
    static inline bool OpenChangingWindowOnLastSector = false;
    static inline bool ShowPromotions = false;
    static inline bool ShortTimeOfPrestigeAnimation = false;
    static inline bool DisableBackButton = true;
    static inline int32_t LocationsPlayedCounter = 0;
    static inline bool IsTouchCorrect = true;
    // A challenge type: MAIN 0, EVENT 1, NONE 2.
    static inline int32_t OpenChallengeWindow = 2;
    static inline int32_t ComboMultiplier = 0;
    static inline int32_t CurrentLoopedHoModeIndex = 0;
    // Search-mode values of the rotation.
    static inline std::vector<int32_t> LoopedHoModes;
    static inline bool HintForAd = true;
    static inline bool CheckReturnToGameGiftStatus = true;
    static inline bool ReturnToGameGiftStatus = false;

    // Reachability seen by the last poll.
    bool lastInternetConnection = false;

    static constexpr double REACHABILITY_POLL_INTERVAL = 1.0;

    // First live instance wins; true when `self` holds the slot afterwards.
    template <typename T>
    static bool Register(engine::Ref<T>& slot, T* self) {
        if (!slot) {
            slot = engine::Ref<T>(self);
        }
        return slot == self;
    }
    // The newest instance wins (loot books).
    template <typename T>
    static void RegisterNewest(engine::Ref<T>& slot, T* self) {
        slot = engine::Ref<T>(self);
    }

    // A call into a service whose slot is empty is skipped; this leaves the one
    // debug line that says which slot and which call. Services of subsystems
    // that are not built yet always read empty.
    static void LogEmptySlot(std::string_view slot, std::string_view call);

    // True unless the platform reports the network as not reachable.
    static bool IsInternetConnection();

    // The sixteen start-up steps in their fixed order, each through its
    // service's slot; a step whose slot is empty is logged and skipped.
    void Init();

    // One touch in any phase is a clean tap; none is not; with several, any
    // moving or resting finger spoils it.
    static bool ComputeTouchCorrect(const std::vector<engine::Touch>& touches);

    // Every static back to the values of a fresh run (tests boot many runs in one process).
    static void ResetRunState();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine ReachabilityPoll();
    bool IsLiveInstance() const;
};

}  // namespace game
