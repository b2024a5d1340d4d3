/*
 * Renders the running game to pictures and checks the layout around them by measuring rectangles
 * in screen pixels. The fixture holds the game and a renderer attached to its engine; a test boots
 * the game, calls Draw once, and then saves named pictures along the way. One test throws the
 * wheel by touch and follows it to the reveal, the other sets the stop by hand over a
 * hidden-object scene. Sizes given in the layout's 1080-high reference are scaled to the screen's
 * height before they are compared.
 */
#include "engine/input/CircleCollider2D.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/loot/BookResourceSlot.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/minigames/wheel/WheelWindows.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

// The wheel and its prize reveal drawn for real at two screen sizes (also
// copied into $LANTERNHALL_SHOT_DIR when it is set): on screen, its buttons
// apart, the wheel's rim where the layout puts it.
namespace game {
namespace {

// A screen size in pixels, the parameter each test is run with.
struct Shot {
    int width;
    int height;
};

class WheelScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // The renderer is built on the game's engine, so it has to go first. The statics are reset
    // last, when no game is left that could use them.
    void TearDown() override {
        renderer.reset();
        game.reset();
        startup_test::ResetStatics();
    }
    // Needs a booted game, since the renderer attaches to its engine.
    void Draw() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Only the frames the screenshots read are drawn; the game plays the same.
        renderer->SetDrawOnDemand(true);
    }
    // Two frames let the latest change settle, then a drawing is asked for and the third frame
    // carries it out. Without the request there would be no new picture to save, because drawing
    // is on demand.
    void Save(const std::string& name) {
        game->StepFrames(2);
        renderer->DrawNextFrame();
        game->StepFrames(1);
        testsupport::SaveScreenshot(*renderer, data.path(), name, GetParam().width,
                                    GetParam().height);
    }
    // Layout is brought up to date first, otherwise the rectangle could date from before the last
    // change. The component's object must have a RectTransform.
    engine::Rect RectOf(const engine::Component* c) {
        engine::Canvas::ForceUpdateCanvases();
        return c->gameObject()->GetComponent<engine::RectTransform>()->WorldRect();
    }
    // Allows half a pixel of rounding at each edge, so a panel laid flush with the screen's border
    // passes.
    void ExpectOnScreen(const engine::Component* c, const std::string& what) {
        const engine::Rect r = RectOf(c);
        EXPECT_GE(r.x, -0.5f) << what;
        EXPECT_GE(r.y, -0.5f) << what;
        EXPECT_LE(r.x + r.width, GetParam().width + 0.5f) << what;
        EXPECT_LE(r.y + r.height, GetParam().height + 0.5f) << what;
    }
    // The visible buttons of the wheel's scene do not overlap.
    void ExpectButtonsApart() {
        std::vector<engine::Button*> shown;
        for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            // Hidden buttons are left out, and so are those of other loaded scenes, such as the
            // map under the wheel, which may well lie behind the wheel's own.
            if (b->gameObject()->activeInHierarchy() &&
                b->gameObject()->scene() ==
                    game->engine().scenes().GetSceneByIndex(Config::WHEEL_OF_FORTUNE_SCENE)) {
                shown.push_back(b);
                ExpectOnScreen(b, b->gameObject()->name());
            }
        }
        // Starting j after i checks each pair once and never a button against itself.
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect a = RectOf(shown[i]);
                const engine::Rect b = RectOf(shown[j]);
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges count as apart: one that spans 0 to 100 and one that starts at
                // 100 pass.
                const bool apart = a.x >= b.x + b.width || b.x >= a.x + a.width ||
                                   a.y >= b.y + b.height || b.y >= a.y + a.height;
                EXPECT_TRUE(apart)
                    << shown[i]->gameObject()->name() << " / " << shown[j]->gameObject()->name();
            }
        }
    }

    // Members are destroyed in reverse order, so the data folder outlives the game that uses it,
    // and the game outlives the renderer.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

// Goes through one whole round in the order a player would see it: the start hint, the throw, the
// quit question during the spin, and the reveal with its offer.
TEST_P(WheelScreenshotTest, TheWheelAndItsRevealFitTheScreen) {
    game = hotest::BootToMap(data.path(), GetParam().width, GetParam().height);
    game->StepFrames(3);
    Draw();
    WOF::GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get();
    loader->Load(
        GameManager::ContentManager->GetWheelOfFortune(GameManager::MapId, "wof_tools_shop"), 1,
        "shots");
    // Loading runs over several frames, and the creator and controller are fetched after it has
    // finished.
    ASSERT_TRUE(game->RunUntil([loader] { return loader->IsReady(); }, 300, "the wheel"));
    Save("wheel");
    WOF::GameController* c = loader->Creator()->Controller();
    WOF::ElementsHolder* holder = c->Group();
    ExpectButtonsApart();
    ExpectOnScreen(holder->InfoContainerGroup.Get(), "the start hint");
    // The rim stands at least 400 reference pixels out, wholly on screen.
    const float scale = static_cast<float>(GetParam().height) / 1080.0f;
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vec3 centreAt = c->Spinner()->transform()->position();
    // The collider's radius is in the wheel's own units, so it is multiplied by the total scale of
    // its parents to get pixels.
    const float radius =
        c->Spinner()->_collider->radius() * c->Spinner()->transform()->lossyScale().x;
    EXPECT_NEAR(centreAt.x, GetParam().width / 2.0f, 1.0f);
    EXPECT_NEAR(centreAt.y, GetParam().height / 2.0f, 1.0f);
    EXPECT_GE(radius, 400.0f * scale);
    EXPECT_LE(radius, GetParam().height / 2.0f) << "the rim stays on screen";
    // The pointer sits beside the spinner under a common parent, not inside it, so it is looked up
    // from there.
    ExpectOnScreen(c->Spinner()
                       ->transform()
                       ->parent()
                       ->Find("Pointer")
                       ->gameObject()
                       ->GetComponent<engine::RectTransform>(),
                   "the pointer");

    // A throw across the top of the wheel, then the reveal under way.
    const engine::Vec2 centre{GetParam().width / 2.0f, GetParam().height / 2.0f};
    // A point 300 reference pixels from the centre, inside the rim's minimum of 400, so the finger
    // stays on the wheel. On the 1280x720 screen 90 degrees gives (640, 560), with y growing
    // upwards.
    auto at = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return engine::Vec2{centre.x + 300.0f * scale * std::cos(a),
                            centre.y + 300.0f * scale * std::sin(a)};
    };
    game->TouchDown(at(120.0f));
    game->Step();
    // Eight moves of 10 degrees lead from 120 down to 40, with a step after each one so that the
    // drag is spread over time like a real throw.
    for (int i = 1; i <= 8; ++i) {
        game->TouchMove(at(120.0f - 10.0f * static_cast<float>(i)));
        game->Step();
    }
    game->TouchUp(at(40.0f));
    // Leaving during the spin asks first.
    game->StepFrames(10);
    // Tapped ten frames after the release, while the wheel is still turning, as the question is
    // expected during a spin.
    launchtest::TapUi(*game, holder->QuitButton.Get());
    WOF::WindowManager* windows = WOF::MinigameManager::Instance->WindowManager();
    ASSERT_NE(windows->Current(), nullptr);
    Save("wheel_quit");
    ExpectButtonsApart();
    // The question is closed without leaving, and the spin must still come to its stop.
    windows->CloseCurrent();
    ASSERT_TRUE(game->RunUntil([c] { return c->DrawnSlot() != nullptr; }, 720, "the stop"));
    // Gives the reveal time to finish its movement before the picture is taken and the texts are
    // measured.
    game->StepSeconds(3.0);
    Save("wheel_reveal");
    ExpectButtonsApart();
    ASSERT_NE(c->DrawnItemObject(), nullptr);
    ExpectOnScreen(holder->DrawnItemText.Get(), "the amount");
    ExpectOnScreen(holder->AdContainerGroup.Get(), "the next-spin offer");
}

// Over a hidden-object scene: the next spin for a video, the double reward,
// the counters at both sides, and the no-ad window.
TEST_P(WheelScreenshotTest, TheOffersOverASceneAndTheNoAdWindowFitTheScreen) {
    game = hotest::BootToMap(data.path(), GetParam().width, GetParam().height);
    ASSERT_TRUE(hotest::LaunchPicture(*game, "lucys_trunk"));
    Draw();
    WOF::GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get();
    loader->Load(
        GameManager::ContentManager->GetWheelOfFortune(
            GameManager::MapId, "wof_lucys_trunk_v" + std::to_string(GameManager::SceneVersion)),
        1, "ho_wheel_of_fortune_ad");
    ASSERT_TRUE(game->RunUntil([loader] { return loader->IsReady(); }, 300, "the wheel"));
    WOF::GameController* c = loader->Creator()->Controller();
    WOF::ElementsHolder* holder = c->Group();
    WOF::WheelSlot* s = c->Sectors()[0].Get();
    // Turns the wheel so that the first sector's middle points straight up, at 90 degrees. The
    // middle lies at Rotation + 180 - Spread / 2 on the unturned wheel. With a rotation of 0 and a
    // spread of 60 that is 150, so the angle becomes -60, and -60 + 150 = 90.
    c->Spinner()->SetAngle(90.0f - (s->Rotation() + 180.0f - s->Spread() / 2.0f));
    // Start and stop are called in the order a real spin would bring them, which skips the throw
    // and makes the drawn sector certain.
    c->OnSpinStart();
    c->OnSpinStop();
    game->StepSeconds(2.5);
    Save("wheel_offers");
    ExpectButtonsApart();
    ExpectOnScreen(holder->AdContainerGroup.Get(), "the next-spin offer");
    ExpectOnScreen(holder->BonusAdContainerGroup.Get(), "the double reward");
    ExpectOnScreen(holder->LeftHOResourcePanelGroup.Get(), "the left counters");
    ExpectOnScreen(holder->BookSlot.Get(), "the book counter");
    ExpectOnScreen(holder->RightHOResourcePanelGroup.Get(), "the right counters");

    game->platform()->ads().SetAvailable(false);
    // Called directly instead of through a tap: with no ad available, the request itself must
    // bring up the window.
    holder->RepeatableAd->WatchAd();
    game->StepFrames(3);
    ASSERT_NE(
        dynamic_cast<WOF::NoAdWindow*>(WOF::MinigameManager::Instance->WindowManager()->Current()),
        nullptr);
    Save("wheel_no_ad");
    ExpectButtonsApart();
}

// Both sizes have the same 16:9 shape, so they test scaling and not a different arrangement.
INSTANTIATE_TEST_SUITE_P(Sizes, WheelScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             // Names the runs by size, for example 1280x720. The names may hold
                             // only letters, digits and underscores, which is why an "x" joins the
                             // numbers.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
