// The desktop input of play scripts: keys, the mouse wheel, a two-finger
// pinch and typed text, as the window would deliver them.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down what the input showed it, frame by frame.
class InputLog : public Component {
public:
    std::vector<Key> downs;
    std::vector<Key> ups;
    std::u32string typed;
    float scroll = 0.0f;
    int scrollFrames = 0;
    Vec2 scrollAt{};
    int mostFingers = 0;
    float firstSpan = 0.0f;
    float lastSpan = 0.0f;

protected:
    // Key edges and typed text are kept in order of arrival, while scroll and touches are folded
    // into totals and extremes, so a test can check them after the script has ended. Keys that
    // change in the same frame are logged in enum order, not in the order they were sent.
    void Update() override {
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            if (Input::GetKeyDown(static_cast<Key>(k))) {
                downs.push_back(static_cast<Key>(k));
            }
            if (Input::GetKeyUp(static_cast<Key>(k))) {
                ups.push_back(static_cast<Key>(k));
            }
        }
        for (char32_t c : Input::textInput()) {
            typed.push_back(c);
        }
        if (Input::mouseScrollDelta() != 0.0f) {
            scroll += Input::mouseScrollDelta();
            ++scrollFrames;
            // Overwritten on each scrolling frame, so it ends as the position of the last one.
            scrollAt = Input::pointerPosition();
        }
        const auto& touches = Input::touches();
        // A running maximum, because the fingers are gone again by the time a test looks.
        mostFingers = std::max(mostFingers, static_cast<int>(touches.size()));
        if (touches.size() == 2) {
            const float span = (touches[0].position - touches[1].position).Length();
            // Zero means no span has been seen yet; the first nonzero one is kept, while lastSpan
            // follows every later frame with two touches.
            firstSpan = firstSpan == 0.0f ? span : firstSpan;
            lastSpan = span;
        }
    }
};

struct Fixture {
    testsupport::TestGame game;
    InputLog* log = nullptr;
    InputField* field = nullptr;

    Fixture() : game(testsupport::TestGame::Options{}) {
        auto* root = RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<CanvasScaler>();
        root->gameObject()->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        log = GameObject::Create("Log")->AddComponent<InputLog>();
        auto* box = RectTransform::Create("NameField", root);
        box->Place({0, 0}, {600, 500}, {500, 90});
        box->gameObject()->AddComponent<Image>();
        field = box->gameObject()->AddComponent<InputField>();
        auto* text = RectTransform::Create("Text", box);
        text->StretchToParent();
        auto* label = text->gameObject()->AddComponent<Text>();
        // The text lies over the whole box; as no raycast target it leaves taps to the box's Image
        // and so to the field.
        label->raycastTarget = false;
        field->textComponent = Ref<Text>(label);
    }

    // Runs the script to its end; its failure, empty when it passed.
    std::string Run(const std::string& text) {
        // Each call parses and attaches its own runner to the same game, so focus, field text and
        // the log carry over from one call to the next within a test.
        PlayScript script;
        std::string error;
        EXPECT_TRUE(PlayScript::Parse(text, "input", script, error)) << error;
        ScriptRunner runner(std::move(script));
        runner.Attach(game.engine());
        EXPECT_TRUE(game.RunUntil([&] { return runner.finished(); }, 600, "script end"));
        // The runner is still attached here, so input sent by the last step, such as the release
        // of a key, can reach the log before the runner is destroyed.
        game.StepFrames(2);
        return runner.exitCode() == 0 ? std::string() : runner.failure();
    }
};

TEST(ScriptInputTest, KeysGoDownAndUpAndPrintableOnesTypeTheirText) {
    Fixture f;
    EXPECT_EQ(f.Run("key f11\nkey d\nkey 7\nkey escape\n"), "");
    EXPECT_EQ(f.log->downs, (std::vector<Key>{Key::F11, Key::D, Key::Digit7, Key::Escape}));
    // Equal lists mean that each key was released once, and in the order they were pressed.
    EXPECT_EQ(f.log->ups, f.log->downs);
    // Only the printable ones type, as the window's text input does.
    EXPECT_EQ(f.log->typed, U"d7");
}

TEST(ScriptInputTest, WheelStepsArriveOneAFrameAtThePoint) {
    Fixture f;
    EXPECT_EQ(f.Run("wheel 480 270 -3\n"), "");
    // A total of -3 over three scrolling frames, with the sign kept: one step a frame, not a
    // single jump of -3.
    EXPECT_FLOAT_EQ(f.log->scroll, -3.0f);
    EXPECT_EQ(f.log->scrollFrames, 3);
    // Reference 480,270 from the top left is screen 480,810 from the bottom left.
    EXPECT_FLOAT_EQ(f.log->scrollAt.x, 480.0f);
    EXPECT_FLOAT_EQ(f.log->scrollAt.y, 810.0f);
}

TEST(ScriptInputTest, PinchSpreadsTwoFingersToTheScale) {
    Fixture f;
    EXPECT_EQ(f.Run("pinch 960 540 2.5 0.5\n"), "");
    EXPECT_EQ(f.log->mostFingers, 2);
    ASSERT_GT(f.log->firstSpan, 0.0f);
    // Only the ratio of the spans is checked, so the starting distance of the fingers is left
    // open; anything from 2.45 to 2.55 passes.
    EXPECT_NEAR(f.log->lastSpan / f.log->firstSpan, 2.5f, 0.05f);
    EXPECT_TRUE(Input::touches().empty()) << "both fingers lift at the end";
}

TEST(ScriptInputTest, TypeFillsTheFocusedFieldAndFailsWithoutOne) {
    Fixture f;
    // Nothing has been tapped yet, so no field has focus and the step must fail instead of
    // dropping the text.
    const std::string unfocused = f.Run("type Hello\n");
    EXPECT_NE(unfocused.find("input:1: type Hello: no text field has focus"), std::string::npos)
        << unfocused;
    EXPECT_NE(unfocused.find("scene:"), std::string::npos) << "names the screen: " << unfocused;
    EXPECT_EQ(f.field->text(), "");

    // Reference 850,535 is the field's middle (screen 850,545).
    EXPECT_EQ(f.Run("tap 850 535\nframes 1\ntype \"Grüße an alle\"\nframes 1\n"), "");
    // The umlauts and the ß take two bytes each in UTF-8, so this also shows that typing goes by
    // character and not by byte.
    EXPECT_EQ(f.field->text(), "Grüße an alle");
}

TEST(ScriptInputTest, BadInputLinesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text fails at parse time, before any game exists. Key names are case-sensitive: "d" is
    // a key and "D" is not. A wrong count of numbers and a number out of range get different
    // messages, as the wheel lines show.
    const Case cases[] = {
        {"key hyper\n",
         "s:1: unknown key 'hyper' (escape, f11, plus, minus, return, a-z, 0-9 ...)"},
        {"key D\n", "s:1: unknown key 'D' (escape, f11, plus, minus, return, a-z, 0-9 ...)"},
        {"wheel 10 10 0\n", "s:1: wheel needs a whole number of steps other than 0"},
        {"wheel 10 10 1.5\n", "s:1: wheel needs a whole number of steps other than 0"},
        {"wheel 10 10\n", "s:1: wheel takes 3 number(s)"},
        {"pinch 10 10 0 1\n", "s:1: pinch needs a scale above 0"},
        {"pinch 10 10 2 -1\n", "s:1: pinch needs a value of 0 or more"},
        {"type\n", "s:1: type needs a text"},
        {"expect-layout now\n", "s:1: expect-layout takes 0 number(s)"},
    };
    for (const Case& c : cases) {
        PlayScript script;
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(c.text, "s", script, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
