#include "game/core/LoaderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/hint/HintManager.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/loader/FocusPause.h"
#include "game/loader/LoaderSceneUi.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/challenges/ui/ChallengeLooks.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/progression/library/LibraryManager.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameNotificationManager.h"
#include "game/services/OrvoManager.h"
#include "game/services/PlovenManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/services/wrappers/WrappersManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/ShopManager.h"
#include "game/social/FacebookController.h"
#include "game/story/dialog/DialogManager.h"
#include "game/tools/DebugController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"
// Player state and save.
#include "game/flying/FlyingObjectManager.h"
#include "game/save/PatchManager.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"

namespace game {

engine::GameObject* LoaderScene::CreateServicesObject() {
    engine::GameObject* go = engine::GameObject::Create(GAME_MANAGER_OBJECT_NAME);
    // GameManager first: a second copy of this object sees the live instance and
    // destroys itself together with its services before they matter.
    go->AddComponent<GameManager>();
    go->AddComponent<EventManager>();
    go->AddComponent<TimeManager>();
    // Player state and save: the tutorial first, whose start-up comes before the
    // save load; the migrations after, so they hear the content after the player.
    go->AddComponent<NewTutorialManager>();
    go->AddComponent<PlayerManager>();
    go->AddComponent<PatchManager>();
    go->AddComponent<AssetBundleManager>();
    go->AddComponent<ContentManager>();
    go->AddComponent<AssetManager>();
    go->AddComponent<LanguageManager>();
    go->AddComponent<WindowManager>();
    go->AddComponent<EnergyManager>();
    // Before the save load, which hands it the completed dialogs.
    go->AddComponent<DialogManager>();
    go->AddComponent<LootBoxManager>();
    // Before the save load, which hands it the running and completed effects.
    go->AddComponent<EffectsManager>();
    // Before the save load, which hands it the introduced events.
    go->AddComponent<GameEventManager>();
    // Before the save load, which hands it the collected items.
    go->AddComponent<CollectionManager>();
    go->AddComponent<HintManager>();
    go->AddComponent<LeaderboardManager>();
    go->AddComponent<UpgradeManager>();
    // Before the save load, which hands it the bought statues.
    go->AddComponent<MapDecorationManager>();
    // Before the save load, which hands it the owned flying objects.
    go->AddComponent<FlyingObjectManager>();
    // The built-in sounds are in place before the audio start-up step runs.
    go->AddComponent<AudioManager>()->LoadBuiltInSounds();
    go->AddComponent<GameNotificationManager>();
    // The shop catalogue and the purchase road.
    go->AddComponent<ShopManager>();
    go->AddComponent<SpecialOffersManager>();
    // The branded-goods items, read from the built-in asset at start-up.
    go->AddComponent<MonetizrManager>();
    go->AddComponent<SpecialPromotionsManager>();
    // The story library's catalogue and the player's bought and read parts.
    go->AddComponent<LibraryManager>();
    // Loads the wheel of fortune's scene on top for the shop and the summary.
    go->AddComponent<WOF::GameLoader>();
    // The timed challenges of the content server, with their summary's looks.
    go->AddComponent<ChallengeManager>()->challengeGraphics = ChallengeLooks::Shipped();
    go->AddComponent<PurchasingManager>();
    go->AddComponent<SimpleGameServerManager>();
    go->AddComponent<AnalyticsManager>();
    go->AddComponent<OrvoManager>();
    // The second publisher's manager is never started here; it only takes its slot.
    go->AddComponent<PlovenManager>();
    go->AddComponent<WrappersManager>();
    // The social login, started with the loader and kept for the run.
    go->AddComponent<FacebookController>();
    engine::DontDestroyOnLoad(go);
    return go;
}

namespace {

// The focus and pause log over the loader, a diagnostic that comes with the debug tools.
void BuildFocusPause() {
    engine::RectTransform* root = engine::RectTransform::Create("FocusPauseCanvas");
    root->gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(100);
    engine::RectTransform* rt = engine::RectTransform::Create("FocusPause", root);
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta({800.0f, 400.0f});
    rt->SetAnchoredPosition({20.0f, -20.0f});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(24);
    text->raycastTarget = false;
    auto* focusPause = rt->gameObject()->AddComponent<FocusPause>();
    focusPause->debugText = engine::Ref<engine::Text>(text);
}

}  // namespace

void LoaderScene::Build() {
    CreateServicesObject();
    LoaderSceneUi::Build();
    if (DebugController::IsEnabled()) {
        BuildFocusPause();
    }
}

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::MAIN_SCENE_ID, "Loader", [] { LoaderScene::Build(); });
}

}  // namespace game
