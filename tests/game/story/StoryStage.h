#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneAssets.h"
#include "game/story/FallbackAction.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/story/StoryTrees.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::storytest {

using namespace maptest;
using J = nlohmann::ordered_json;

// A scene with only what a story step meets in scene 4: a main camera whose
// world units are reference pixels (the origin at the screen's centre) and the
// UI's event system. The game's services stay from the boot.
constexpr int STAGE_SCENE = 41;

inline void BuildStage() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(540.0f);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// The game booted as the app does, on the map, then the stage loaded with the
// given location current.
inline std::unique_ptr<testsupport::TestGame> BootToStage(const std::filesystem::path& dataDir,
                                                          const std::string& saveFixture,
                                                          const std::string& locationId) {
    ResetStatics();
    Cutscene::FallbackAction::Enabled = true;
    PlaceSave(dataDir, saveFixture);
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dataDir;
    o.registerScenes = [](engine::SceneManager& scenes) {
        scenes.RegisterScene(STAGE_SCENE, "StoryStage", &BuildStage);
    };
    auto game = std::make_unique<testsupport::TestGame>(o);
    EXPECT_TRUE(RunToMap(*game));
    game->LoadScene(STAGE_SCENE);
    game->Step();
    GameManager::LocationId = locationId;
    const Sector* sector =
        GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, locationId);
    GameManager::SectorId = sector != nullptr ? sector->id : std::string();
    RegisterStoryComponents();
    return game;
}

// Templates built here name sounds as the stories do ("sounds/<name>").
inline engine::TemplateInstantiateOptions StoryAssets() {
    engine::TemplateInstantiateOptions options;
    options.assets = [](std::string_view name) {
        return Cutscene::CutsceneAssets::Resolve(name, GameManager::LocationId);
    };
    return options;
}

// Screen pixels of a world point under the main camera.
inline engine::Vec2 ScreenOf(engine::Vec3 world) {
    return engine::Camera::main()->WorldToScreenPoint(world.xy());
}

// The sounds started since the last call, as "sound:<name>".
class SoundLog {
public:
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        const auto& events = engine::AudioSystem::Current().nullBackend()->events();
        for (size_t i = seen_; i < events.size(); ++i) {
            if (events[i].kind != engine::NullAudioBackend::Event::Kind::Started ||
                events[i].music) {
                continue;
            }
            std::string clip = events[i].clip;
            if (clip.size() > 4 && clip.ends_with(".wav")) {
                clip.resize(clip.size() - 4);
            }
            out.push_back("sound:" + clip);
        }
        seen_ = events.size();
        return out;
    }

private:
    size_t seen_ = 0;
};

// Template JSON of one object: an action (or any component) with its fields,
// inactive unless said otherwise, and its children.
inline J Node(const std::string& name, const std::string& type, J fields = J::object(),
              std::vector<J> children = {}, bool active = false) {
    J node = {{"name", name}, {"active", active}};
    if (!type.empty()) {
        node["components"] = J::array({{{"type", type}, {"fields", std::move(fields)}}});
    }
    node["children"] = std::move(children);
    return node;
}
inline J Ref(const std::string& path) {
    return {{"ref", path}};
}
inline J Refs(const std::vector<std::string>& paths) {
    J out = J::array();
    for (const std::string& p : paths) {
        out.push_back(Ref(p));
    }
    return out;
}
// A leaf that waits for the test (StoryTrees.h's probe).
inline J P(const std::string& name) {
    return Node(name, "Test.Probe");
}
// One that finishes inside its Execute.
inline J Now(const std::string& name) {
    return Node(name, "Test.Probe", {{"instant", true}});
}
inline J Seq(const std::string& name, std::vector<J> kids) {
    return Node(name, "Cutscene.SequenceAction", J::object(), std::move(kids));
}
inline J Loop(const std::string& name, std::vector<J> kids) {
    return Node(name, "Cutscene.RepeatableSequenceAction", J::object(), std::move(kids));
}
// A world object at a reference point, with a box to tap when `size` is set.
inline J Spot(const std::string& name, engine::Vec2 at, engine::Vec2 size = {},
              std::vector<J> extra = {}) {
    J components = J::array();
    if (size.x > 0.0f) {
        components.push_back({{"type", "BoxCollider2D"}, {"fields", {{"size", {size.x, size.y}}}}});
    }
    for (J& c : extra) {
        components.push_back(std::move(c));
    }
    return {{"name", name},
            {"transform", {{"position", {at.x, at.y, 0.0f}}}},
            {"components", components}};
}
// The tree under test is the holder's first child and is active; the holder
// starts inactive, so activating it runs the tree. Scenery sits beside it.
inline std::string Holder(J tree, std::vector<J> scenery = {}) {
    tree["active"] = true;
    std::vector<J> kids{std::move(tree)};
    for (J& s : scenery) {
        kids.push_back(std::move(s));
    }
    return J{{"name", "Holder"}, {"active", false}, {"children", kids}}.dump();
}

}  // namespace game::storytest
