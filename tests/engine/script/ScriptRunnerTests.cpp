/*
 * Runs play scripts against a small two-scene fixture and checks exit codes, failure texts and
 * screenshots, then tests the parser and the coordinate mapping on their own. RegisterFixture
 * builds the scenes; Play loads a script from the test data and PlayText parses one inline, and
 * both hand it to Run, which steps a fresh game until the runner finishes or the frame limit is
 * reached. Tests that need the engine afterwards, a paused clock or a renderer set up the game
 * themselves.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/FileUtil.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kScripts = std::string(LANTERNHALL_TEST_DATA_DIR) + "/scripts/";

Text* RunnerLabel(Transform* parent, const std::string& name, const std::string& text, Rect r) {
    auto* rt = RectTransform::Create(name, parent);
    rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    // Labels must not catch taps: one inside a button would otherwise lie between the pointer and
    // the button's Image.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& label, Rect r) {
    auto* rt = RectTransform::Create(name, parent);
    rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The rectangle given here is only a start; stretching the label to its parent replaces it.
    auto* l = RunnerLabel(rt, "Label", label, {0, 0, r.width, r.height});
    l->rectTransform()->StretchToParent();
    return b;
}

RectTransform* MakeRootCanvas() {
    auto* root = RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<CanvasScaler>();
    root->gameObject()->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    return root;
}

// Some frames after the scene starts its notice reads "Ready". Every frame
// draws a flash whose picture nothing else holds and which goes right after
// it is drawn, before the frame ends.
class Reveal : public Component {
public:
    Ref<Text> notice;

protected:
    void Start() override {
        // The flash is destroyed in the Render phase of the frame that created it, so a picture
        // put together any later would miss it or read a texture that is gone.
        afterDrawing_ = Engine::Get().Hook(FramePhase::Render).Subscribe([this]() {
            if (flash_) {
                Destroy(flash_.Get());
            }
        });
    }
    void Update() override {
        // The count starts with this component's first Update, so the notice changes on the
        // twelfth. The screenshot script waits 0.3 s in this scene, about 18 frames, before it
        // expects "Ready".
        if (++frames_ == 12 && notice) {
            notice->SetText("Ready");
        }
        auto* flash = RectTransform::Create("Flash", transform());
        flash->Place({0, 0}, {700, 300}, {300, 200});
        // Runs from 101 up to 199, drops to 100 at frame 100 and climbs again, so it fits a byte.
        // Neighbouring frames differ in colour, and a screenshot that read the wrong frame would
        // not match.
        const uint8_t shade = static_cast<uint8_t>(100 + frames_ % 100);
        flash->gameObject()->AddComponent<Image>()->SetSprite(std::make_shared<Sprite>(
            Sprite{"flash", Texture::Solid("flash", 4, 4, shade, 200, 40), {0, 0, 4, 4}}));
        flash_ = flash->gameObject();
    }

private:
    int frames_ = 0;
    Ref<GameObject> flash_;
    Subscription afterDrawing_;
};

class BackWatcher : public Component {
public:
    Ref<Text> label;

protected:
    void Update() override {
        if (Input::GetBackKeyDown() && label) {
            label->SetText("Back pressed");
        }
    }
};

void RegisterFixture(SceneManager& scenes) {
    scenes.RegisterScene(0, "fixture", []() {
        RectTransform* root = MakeRootCanvas();
        Text* status = RunnerLabel(root, "Status", "Waiting", {100, 400, 600, 80});
        Ref<Text> statusRef(status);
        Button* play = MakeButton(root, "PlayButton", "Play", {100, 100, 300, 100});
        // The callback holds a Ref and tests it, not a bare pointer, since the label belongs to
        // the scene and can be gone before the button is.
        play->onClick.Add([statusRef]() {
            if (statusRef) {
                statusRef->SetText("Started");
            }
        });
        // Inactive from the start, so a script that names it must fail although the object exists.
        MakeButton(root, "SecretButton", "Secret", {500, 100, 300, 100})
            ->gameObject()
            ->SetActive(false);
        // A button under a panel drawn after it.
        MakeButton(root, "CoveredButton", "Covered", {1300, 100, 200, 100});
        // Spans x 1250 to 1550 and y 50 to 250, which takes in the whole of CoveredButton (1300 to
        // 1500, 100 to 200); no part of the button is left to tap.
        auto* curtain = RectTransform::Create("Curtain", root);
        curtain->Place({0, 0}, {1250, 50}, {300, 200});
        curtain->gameObject()->AddComponent<Image>();
        Button* next = MakeButton(root, "NextButton", "Next", {900, 490, 200, 100});
        next->onClick.Add([]() { Engine::Get().scenes().LoadScene(1); });
    });
    scenes.RegisterScene(1, "second", []() {
        RectTransform* root = MakeRootCanvas();
        Text* title = RunnerLabel(root, "Title", "Second scene", {100, 800, 800, 80});
        root->gameObject()->AddComponent<BackWatcher>()->label = title;
        root->gameObject()->AddComponent<Reveal>()->notice =
            RunnerLabel(root, "Notice", "Not yet", {100, 500, 400, 80});
    });
}

struct RunOutcome {
    int exitCode = -1;
    std::string failure;
    int line = 0;
};

RunOutcome Run(PlayScript script, int maxFrames) {
    // The game is local to the call, so each script starts in scene 0 with nothing left from an
    // earlier one. It also outlives the runner, which is declared after it and so destroyed first.
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixture));
    game.LoadScene(0);
    // Copied before the script is moved into the runner, because the message at the end still
    // needs it.
    const std::string name = script.name;
    ScriptRunner runner(std::move(script));
    // Stands in for real capture and reports success, as this game has no renderer to read a
    // picture from.
    runner.SetScreenshotHook([](const std::string&, std::string*) { return true; });
    runner.Attach(game.engine());
    // The limit keeps a script that never ends from hanging the test; the check after the loop
    // then reports it by name.
    for (int i = 0; i < maxFrames && !runner.finished(); ++i) {
        game.Step();
    }
    EXPECT_TRUE(runner.finished()) << name;
    return {runner.exitCode(), runner.failure(), runner.currentLine()};
}

// At 60 frames a second the default of 2400 frames is 40 s, enough for an expectation to use up
// its 30 s (1800 frames) and still report its failure.
RunOutcome Play(const std::string& file, int maxFrames = 2400) {
    PlayScript script;
    std::string error;
    EXPECT_TRUE(PlayScript::Load(kScripts + file, script, error)) << error;
    return Run(std::move(script), maxFrames);
}

RunOutcome PlayText(const std::string& text, int maxFrames = 2400) {
    PlayScript script;
    std::string error;
    EXPECT_TRUE(PlayScript::Parse(text, "inline", script, error)) << error;
    return Run(std::move(script), maxFrames);
}

TEST(ScriptRunnerTest, TapByLabelChangesTheStatusTheScriptExpects) {
    RunOutcome r = Play("button_label.txt");
    EXPECT_EQ(r.exitCode, 0) << r.failure;
}

TEST(ScriptRunnerTest, TapOnAHiddenButtonFailsNamingItsLine) {
    RunOutcome r = Play("hidden_button.txt");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.failure.find("hidden_button.txt:3:"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("SecretButton"), std::string::npos);
    // What was seen instead: the scene and the buttons that can be tapped.
    EXPECT_NE(r.failure.find("scene: 0 (fixture)"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("PlayButton \"Play\""), std::string::npos) << r.failure;
    // The failure does contain the name, as the target of the tap. Followed by a space and a quote
    // it would be an entry in the list of buttons that can be tapped, and a hidden one must not be
    // there.
    EXPECT_EQ(r.failure.find("SecretButton \""), std::string::npos) << r.failure;
}

TEST(ScriptRunnerTest, ACoveredTargetIsNamedWithWhatCoversIt) {
    RunOutcome r = PlayText("tap-name CoveredButton\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.failure.find("covered or off screen: Canvas/CoveredButton under Canvas/Curtain"),
              std::string::npos)
        << r.failure;
}

TEST(ScriptRunnerTest, FailingExpectSceneExitsOneWithItsLineAfterWaiting) {
    // The hook is static and outlives the runner, so it is set before the run and cleared right
    // after it; otherwise later tests in this process would report an ExitWindow too.
    ScriptRunner::SetTopWindowHook([]() { return std::string("ExitWindow"); });
    RunOutcome r = Play("wrong_scene.txt");
    ScriptRunner::SetTopWindowHook(nullptr);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.failure.find("wrong_scene.txt:3:"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("within 30 s"), std::string::npos);
    EXPECT_NE(r.failure.find("top window: ExitWindow"), std::string::npos) << r.failure;
}

TEST(ScriptRunnerTest, TapByPositionBackAndQuit) {
    // Built here and not through Play, because the quit request is read from the engine after the
    // script has ended.
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixture));
    game.LoadScene(0);
    PlayScript script;
    std::string error;
    ASSERT_TRUE(PlayScript::Load(kScripts + "next_scene.txt", script, error)) << error;
    ScriptRunner runner(std::move(script));
    runner.Attach(game.engine());
    EXPECT_TRUE(game.RunUntil([&]() { return runner.finished(); }, 600, "script end"));
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST(ScriptRunnerTest, WaitCountsFramesEvenWhenTheGameIsPaused) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixture));
    game.LoadScene(0);
    // The time scale is global, so it is put back to 1 at the end of the test for those that
    // follow.
    Time::SetTimeScale(0.0);
    PlayScript script;
    std::string error;
    ASSERT_TRUE(PlayScript::Parse("wait 0.5\n", "pause", script, error)) << error;
    ScriptRunner runner(std::move(script));
    runner.Attach(game.engine());
    // Half a second is 30 frames at 60 a second. After exactly 30 the wait is still running, and
    // two more must end it; a wait on scaled time would never end here.
    game.StepFrames(30);
    EXPECT_FALSE(runner.finished());
    game.StepFrames(2);
    EXPECT_TRUE(runner.finished());
    Time::SetTimeScale(1.0);
}

// Drawing on demand, the frames a script's screenshots read are drawn, after
// waits, expectations, taps and one another, and no other frame is, not even
// those an expectation waits through; each shows what drawing every frame
// shows, also when what it drew went away before its frame ended.
TEST(ScriptRunnerTest, ScreenshotsReadFramesDrawnOnDemand) {
    struct Run {
        std::vector<std::vector<uint8_t>> shots;
        uint64_t drawn = 0;
        int late = 0;
    };
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g"};
    // Plays one script twice, differing only in whether the renderer draws each frame or on
    // demand. The game steps the same way both times, so screenshots with the same name must show
    // the same frame.
    auto play = [&](bool onDemand) {
        Run run;
        testsupport::TestGame::Options small = testsupport::TestGame::WithScenes(RegisterFixture);
        small.width = 480;
        small.height = 270;
        testsupport::TestGame game(small);
        std::string error;
        Renderer renderer(game.engine(), RenderBackend::Create("software", 480, 270, "t", &error));
        EXPECT_TRUE(renderer.backend().draws()) << error;
        renderer.SetDrawOnDemand(onDemand);
        game.LoadScene(0);
        // Counts warnings about a frame that was not drawn; the comparison adds 1 or 0. The sink
        // refers to the local run, so it is removed before run is returned.
        int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
            run.late += level == LogLevel::Warn && text.find("was not drawn") != text.npos;
        });
        const std::string dir = game.dataDir().string() + "/";
        std::string text;
        for (const char* line :
             {"screenshot a", "wait 0.2", "screenshot b", "expect-text Waiting", "screenshot c",
              "tap-name Play", "screenshot d", "frames 3", "expect-text Started", "screenshot e",
              "screenshot f", "wait 0.1", "tap-name Next", "expect-scene 1", "wait 0.3",
              "expect-text Ready", "screenshot g", "quit"}) {
            std::string step = line;
            // A match at position 0 means the step starts with "screenshot ", which is 11
            // characters long. "screenshot a" thus becomes "screenshot <data dir>/a.png", while
            // other steps pass unchanged.
            if (step.rfind("screenshot ", 0) == 0) {
                step = "screenshot " + dir + step.substr(11) + ".png";
            }
            text += step + "\n";
        }
        PlayScript script;
        EXPECT_TRUE(PlayScript::Parse(text, "shots", script, error)) << error;
        ScriptRunner runner(std::move(script));
        runner.Attach(game.engine());
        EXPECT_TRUE(game.RunUntil([&]() { return runner.finished(); }, 600, "script end"));
        Log::RemoveSink(sink);
        EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
        for (const std::string& name : names) {
            // Read while the game is still alive, since the pictures lie in its data directory.
            const ReadResult png = FileUtil::ReadBytes(dir + name + ".png");
            EXPECT_TRUE(png.ok) << name;
            run.shots.push_back(png.bytes);
        }
        run.drawn = renderer.backend().framesSubmitted();
        return run;
    };
    const Run every = play(false);
    const Run demand = play(true);
    EXPECT_EQ(demand.late, 0) << "a screenshot found its frame not drawn";
    // b and c, e and f read one frame each; a screenshot drawn late would add one.
    EXPECT_EQ(demand.drawn, 5u);
    // The three waits alone come to 0.6 s, or 36 frames, so drawing every frame must pass 30. This
    // shows that the low count above comes from drawing on demand and not from a short script.
    EXPECT_GT(every.drawn, 30u);
    for (size_t i = 0; i < names.size(); ++i) {
        // Compares the files byte for byte. Using EXPECT_TRUE on the comparison keeps a mismatch
        // from printing the contents of both pictures.
        EXPECT_TRUE(demand.shots[i] == every.shots[i]) << "screenshot " << names[i];
    }
    // Indexes 5 and 6 are f and g, taken on either side of the scene change. Without this check,
    // two runs of equally blank pictures would pass the loop above.
    EXPECT_FALSE(every.shots[5] == every.shots[6]) << "the second scene is in the last picture";
}

TEST(PlayScriptTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\njump 3\n", "s:2: unknown command 'jump'"},
        {"tap 10\n", "s:1: tap takes 2 number(s)"},
        {"# c\n\nwait soon\n", "s:3: 'soon' is not a number"},
        {"expect-text\n", "s:1: expect-text needs a text"},
        {"frames -2\n", "s:1: frames needs a value of 0 or more"},
        {"tap-any\n", "s:1: tap-any needs at least one name"},
        {"tap-any cup \"Old Key\n", "s:1: tap-any has a name with no closing quote"},
        {"scroll-to row 1 2 3 4\n", "s:1: scroll-to takes a name, X1 Y1 X2 Y2 and a duration"},
        {"scroll-to row 1 2 3 4 -1\n", "s:1: scroll-to needs a duration of 0 or more"},
        {"scroll-to row 1 2 up 4 1\n", "s:1: 'up' is not a number"},
    };
    for (const Case& c : cases) {
        PlayScript script;
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(c.text, "s", script, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    PlayScript script;
    std::string error;
    // The text starts with a UTF-8 byte order mark, which the parser must skip. The literal is
    // split after it because the "e" of "expect-text" is a hex digit and would be read as part of
    // the last escape.
    ASSERT_TRUE(
        PlayScript::Parse("\xEF\xBB\xBF"
                          "expect-text \" two words \"\r\nback\n",
                          "s", script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 2u);
    // Quotes keep the spaces at both ends, and the carriage return before the line feed does not
    // end up in the text.
    EXPECT_EQ(script.steps[0].text, " two words ");
    EXPECT_EQ(script.steps[1].line, 2);
    // The script object is used again, and its first step is now the new one: parsing replaces the
    // old steps and does not append to them.
    ASSERT_TRUE(PlayScript::Parse("tap-any cup \"Old Key\"  lamp\n", "s", script, error)) << error;
    EXPECT_EQ(script.steps[0].names, (std::vector<std::string>{"cup", "Old Key", "lamp"}));
    ASSERT_TRUE(
        PlayScript::Parse("scroll-to \"Old Well\" 640 620 640 -160 0.6\n", "s", script, error))
        << error;
    EXPECT_EQ(script.steps[0].names, (std::vector<std::string>{"Old Well"}));
    // The name is kept apart from the five numbers after it. A negative coordinate is accepted,
    // unlike a negative duration.
    EXPECT_EQ(script.steps[0].numbers, (std::vector<double>{640, 620, 640, -160, 0.6}));
    EXPECT_FALSE(PlayScript::Load("/nonexistent/script.txt", script, error));
}

TEST(ScriptRunnerTest, ReferenceCoordinatesScaleToTheScreenWithTheOriginTopLeft) {
    testsupport::TestGame game;
    // Half the 1920 by 1080 reference on both axes, so lengths halve and y is then flipped:
    // 480,270 becomes 240,135 from the top, which is 540 - 135 = 405 from the bottom.
    game.SetScreenSize(960, 540);
    EXPECT_EQ(ScriptRunner::ReferenceToScreen({0, 0}), (Vec2{0, 540}));
    EXPECT_EQ(ScriptRunner::ReferenceToScreen({1920, 1080}), (Vec2{960, 0}));
    EXPECT_EQ(ScriptRunner::ReferenceToScreen({480, 270}), (Vec2{240, 405}));
}

}  // namespace
