#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// A board of crates seen by a camera, a panel of UI over its left part, and a
// selector that records what a tap reaches.
struct Board {
    Selector* selector = nullptr;
    Camera* camera = nullptr;

    Board() {
        auto* cam = GameObject::Create("BoardCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(540);
        cam->SetTag("MainCamera");
        selector = GameObject::Create("Selector")->AddComponent<Selector>();
        selector->SetCamera(camera);
        auto* root = RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<CanvasScaler>();
        root->gameObject()->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Covers the screen's left third (world x below -320).
        auto* panel = RectTransform::Create("Panel", root);
        panel->Place({0, 0}, {0, 0}, {640, 1080});
        panel->gameObject()->AddComponent<Image>();
    }

    // The named object holds no collider itself; its child does, as a sector's does.
    static GameObject* Crate(const std::string& name, Vec2 at, Vec2 size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({at, 0});
        auto* body = GameObject::Create("Body", go);
        body->AddComponent<BoxCollider2D>(size);
        body->AddComponent<Selectable>();
        return go;
    }
};

struct Outcome {
    int exitCode = -1;
    std::string failure;
};

Outcome Play(testsupport::TestGame& game, const std::string& text) {
    PlayScript script;
    std::string error;
    EXPECT_TRUE(PlayScript::Parse(text, "world.txt", script, error)) << error;
    ScriptRunner runner(std::move(script));
    runner.Attach(game.engine());
    for (int i = 0; i < 120 && !runner.finished(); ++i) {
        game.Step();
    }
    return {runner.exitCode(), runner.failure()};
}

TEST(ScriptWorldTapTest, TapNameReachesTheVisiblePartOfAWorldObject) {
    testsupport::TestGame game;
    Board board;
    // Half under the panel: the tap must land on its uncovered half.
    GameObject* crate = Board::Crate("crate", {-330, 0}, {200, 200});
    Outcome r = Play(game, "tap-name crate\nframes 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.failure;
    ASSERT_NE(board.selector->current(), nullptr);
    EXPECT_EQ(board.selector->current()->gameObject()->parentObject(), crate);
}

TEST(ScriptWorldTapTest, NoneCoveredOrSeveralFailLikeForTheInterface) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Vec2>> crates;  // name, position
        const char* mentions;
    };
    const Case cases[] = {
        {"none", {{"barrel", {300, 0}}}, "no visible object named or labelled \"crate\""},
        {"covered", {{"crate", {-700, 0}}}, "covered or off screen: crate"},
        {"behind another",
         {{"crate", {300, 0}}, {"lid", {300, 0}}},
         "covered or off screen: crate"},
        {"several", {{"crate", {100, 0}}, {"crate", {500, 0}}}, "several objects"},
    };
    for (const Case& c : cases) {
        testsupport::TestGame game;
        Board board;
        for (const auto& [name, at] : c.crates) {
            // A later crate draws above an earlier one at the same place.
            Board::Crate(name, at, {150, 150});
        }
        Outcome r = Play(game, "tap-name crate\n");
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.failure.find(c.mentions), std::string::npos) << c.what << ": " << r.failure;
        EXPECT_EQ(board.selector->current(), nullptr) << c.what;
    }
}

TEST(ScriptWorldTapTest, TapAnyTapsTheFirstNameThatCanBeTappedAndElseGoesOn) {
    testsupport::TestGame game;
    Board board;
    // Under the panel, and two of one name: neither could be tapped by name.
    Board::Crate("barrel", {-700, 0}, {150, 150});
    Board::Crate("box", {100, 0}, {150, 150});
    Board::Crate("box", {400, 0}, {150, 150});
    GameObject* crate = Board::Crate("crate", {300, 300}, {150, 150});
    // Tappable too, but named after crate in the list.
    Board::Crate("lid", {-100, -300}, {150, 150});
    Outcome r = Play(game, "tap-any lamp barrel box crate lid\nframes 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.failure;
    ASSERT_NE(board.selector->current(), nullptr);
    EXPECT_EQ(board.selector->current()->gameObject()->parentObject(), crate);

    testsupport::TestGame second;
    Board other;
    Board::Crate("barrel", {-700, 0}, {150, 150});
    // Nothing to tap: the next step runs.
    r = Play(second, "tap-any lamp barrel\ntap-name lid\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.failure.find(":2: tap-name lid"), std::string::npos) << r.failure;
    EXPECT_EQ(other.selector->current(), nullptr);
}

}  // namespace
