/*
 * Covers the drag-from step of play scripts, from its text to the finished gesture. The first test
 * only parses, and checks the stored names and numbers or the reason for a refusal. The second
 * loads a scene with a draggable crate, attaches a script runner to the engine and steps the game
 * until the script ends, then looks at where the crate came to rest.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/DragFollow.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(DragFromTest, TakesANameAPointAndADurationAndRefusesAnythingElse) {
    PlayScript script;
    std::string error;
    ASSERT_TRUE(PlayScript::Parse("drag-from \"Preview_p 3\" 960 -40 0.5\n", "s", script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].names, (std::vector<std::string>{"Preview_p 3"}));
    // A negative Y is accepted, so the point may lie above the screen; a negative duration is
    // refused below.
    EXPECT_EQ(script.steps[0].numbers, (std::vector<double>{960, -40, 0.5}));

    struct Case {
        const char* line;
        const char* why;
    };
    for (const Case& c : {Case{"drag-from Piece 960 0.5", "a name, X Y and a duration"},
                          Case{"drag-from Piece Well 540 0.5", "'Well' is not a number"},
                          Case{"drag-from Piece 960 540 -1", "a duration of 0 or more"},
                          Case{"drag-from \"Piece 960 540 1", "no closing quote"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(PlayScript::Parse(c.line, "s", script, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// A world crate that follows the finger that pressed it.
void CrateScene(SceneManager& scenes) {
    scenes.RegisterScene(0, "crate", []() {
        auto* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        // Half a height of 540 makes the view 1080 units tall, so on a 1080 pixel high screen one
        // world unit is one pixel.
        cam->AddComponent<Camera>()->SetOrthographicSize(540);
        auto* board = GameObject::Create("Board")->AddComponent<Selector>();
        board->trigger = Selector::Trigger::Down;
        auto* crate = GameObject::Create("Crate");
        crate->AddComponent<BoxCollider2D>()->SetSize({120, 120});
        crate->AddComponent<Selectable>();
        crate->AddComponent<DragFollow>();
        crate->transform()->SetPosition({-600, 200, 0});
    });
}

TEST(DragFromTest, TheNamedObjectIsCarriedToTheReferencePoint) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(CrateScene));
    game.LoadScene(0);
    PlayScript script;
    std::string error;
    // Reference 1440 810 is world (480, -270) on the 1920 x 1080 screen.
    ASSERT_TRUE(PlayScript::Parse("drag-from Crate 1440 810 0.4\ndrag-from Nothing 0 0 0.1\n", "s",
                                  script, error))
        << error;
    ScriptRunner runner(std::move(script));
    runner.Attach(game.engine());
    // The cap keeps a script that never finishes from hanging the test.
    for (int i = 0; i < 200 && !runner.finished(); ++i) {
        game.Step();
    }
    ASSERT_TRUE(runner.finished());
    // The second line names an object the scene lacks, so failure is expected.
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(runner.currentLine(), 2) << "the first drag passed: " << runner.failure();
    EXPECT_NE(runner.failure().find("no visible object named or labelled \"Nothing\""),
              std::string::npos)
        << runner.failure();
    const Vec3 at = GameObject::Find("Crate")->transform()->position();
    // Reference Y counts down from the top: 1440 - 960 = 480 and 540 - 810 = -270.
    EXPECT_NEAR(at.x, 480, 1.0);
    EXPECT_NEAR(at.y, -270, 1.0);
}

}  // namespace
}  // namespace engine
