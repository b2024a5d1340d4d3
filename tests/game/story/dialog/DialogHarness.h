#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/tutorial/windows/SkipTutorialWindow.h"
#include "game/ui/UiCanvas.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::dialogtest {

using namespace startup_test;

// A scene with only what the hidden-object dialog window meets in its own
// scene: the picture's camera with its video player, the scene logic that
// holds it, and a window canvas with the video drawn behind the window.
constexpr int BARE_SCENE = 40;

inline void BuildBareScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(
        engine::Color::FromRgba8(30, 24, 20));
    cameraObject->AddComponent<engine::VideoPlayer>();
    auto* camera = cameraObject->AddComponent<HoCamera>();
    auto* logic = engine::GameObject::Create("HOSceneLogic")->AddComponent<HOSceneLogic>();
    logic->hoCamera = engine::Ref<HoCamera>(camera);

    engine::RectTransform* canvas = UiCanvas::Create("WindowsCanvas", 30);
    engine::RectTransform* video = engine::RectTransform::Create("VideoSurface", canvas);
    video->StretchToParent();
    video->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
    video->gameObject()->AddComponent<engine::VideoSurface>()->player =
        engine::Ref<engine::VideoPlayer>(cameraObject->GetComponent<engine::VideoPlayer>());
    NewDialogWindow::BuildTemplate(canvas)->SetActive(false);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// The game booted as the app does, on the map after consent; the bare scene
// is registered beside the game's own.
inline std::unique_ptr<testsupport::TestGame> BootToMap(const std::filesystem::path& dataDir,
                                                        int width = 1920, int height = 1080) {
    ResetStatics();
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dataDir;
    o.width = width;
    o.height = height;
    o.registerScenes = [](engine::SceneManager& scenes) {
        scenes.RegisterScene(BARE_SCENE, "DialogBareScene", &BuildBareScene);
    };
    auto game = std::make_unique<testsupport::TestGame>(o);
    EXPECT_TRUE(RunToMap(*game));
    return game;
}

// Makes a location of the sample map current, as the map's launch does.
inline const Location* SetLocation(const std::string& locationId) {
    ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector = content->GetSectorForLocation(GameManager::MapId, locationId);
    GameManager::LocationId = locationId;
    GameManager::SectorId = sector != nullptr ? sector->id : std::string();
    GameManager::SceneVersion = 0;
    return content->GetLocation(GameManager::MapId, GameManager::SectorId, locationId);
}

inline engine::GameObject* FindDeep(engine::GameObject* root, std::string_view name) {
    for (engine::Transform* child : root->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() == name) {
            return go;
        }
        if (engine::GameObject* found = FindDeep(go, name)) {
            return found;
        }
    }
    return nullptr;
}

// A tap at the centre of a named object under root, where a finger lands:
// it must be the top of the interface there.
inline void TapOn(testsupport::TestGame& game, engine::GameObject* root, std::string_view name) {
    engine::GameObject* go = FindDeep(root, name);
    ASSERT_NE(go, nullptr) << name;
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>()->rootCanvas();
    const engine::Rect r = rt->WorldRect();
    const engine::Vec2 centre =
        canvas->CanvasToScreen().Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    engine::GameObject* top = engine::EventSystem::RaycastTop(centre);
    ASSERT_NE(top, nullptr) << name << " is not tappable";
    ASSERT_TRUE(top == go || top->transform()->IsChildOf(go->transform()))
        << name << " is covered by " << top->name();
    game.Tap(centre);
    game.Step();
}

// A new game offers to skip the tutorial on the map; the player says no to it.
inline void DeclineTheTutorial(testsupport::TestGame& game) {
    engine::GameObject* no = nullptr;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            auto* offer = engine::GameObject::FindObjectOfType<SkipTutorialWindow>(true);
            no = offer != nullptr ? FindDeep(offer->gameObject(), "NoButton") : nullptr;
            return no != nullptr && no->activeInHierarchy();
        },
        600, "the tutorial's offer"));
    TapOn(game, no->transform()->parent()->gameObject(), "NoButton");
    game.StepFrames(2);
    ASSERT_TRUE(GameManager::PlayerManager->IsTutorialCompleted());
    // The daily gifts open after the skip; the player closes them.
    maptest::CloseDailyGiftsWhenShown(game);
}

inline std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : std::string("<no label>");
}

inline bool Shown(const engine::Ref<engine::Image>& image) {
    return image && image->gameObject()->activeSelf();
}

inline std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : std::string();
}

inline std::string English(const std::string& lockitId) {
    return GameManager::LanguageManager->GetLockit(lockitId);
}

// A line made in the test, for what the sample content does not hold.
inline Dialog Line(std::vector<std::string> persons, std::vector<std::string> names,
                   std::vector<Dialog::PersonVersion> versions, int32_t speaker,
                   std::string textId = "dialog_railway_1", std::string specialObjectId = {}) {
    Dialog d;
    d.id = "test_dialog";
    d.persons = std::move(persons);
    d.names = std::move(names);
    d.personVersions = std::move(versions);
    d.speakingPerson = speaker;
    d.textId = std::move(textId);
    d.specialObjectId = std::move(specialObjectId);
    return d;
}

}  // namespace game::dialogtest
