// What a play script counts as shown: text drawn whole, on screen and not
// under a window; and the layout check of expect-layout and screenshot.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Rects are in the 1920x1080 canvas, origin at the bottom left.
RectTransform* Box(Transform* parent, const std::string& name, Rect r) {
    auto* rt = RectTransform::Create(name, parent);
    // The position counts from the parent's bottom left corner, so a nested box is placed relative
    // to its parent: y -25 in a list at y 100 lands at canvas y 75.
    rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    return rt;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, Rect r) {
    auto* t = Box(parent, name, r)->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the text out of hit testing, so a tap on a caption reaches the button it sits on.
    t->raycastTarget = false;
    return t;
}

Image* Picture(Transform* parent, const std::string& name, Rect r) {
    return Box(parent, name, r)->gameObject()->AddComponent<Image>();
}

// With an empty caption no label is made, so a case can add its own text child or test the bare
// rectangle. A caption's box fills the whole button.
Button* MakeButton(Transform* parent, const std::string& name, Rect r,
                   const std::string& caption = "") {
    RectTransform* rt = Box(parent, name, r);
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    if (!caption.empty()) {
        Label(rt, "Label", caption, {0, 0, r.width, r.height});
    }
    return b;
}

// A game with an empty canvas and an event system, built anew for each case so that objects of one
// case cannot cover or overlap those of the next. The game is the first member because it has to
// be running before the constructor body creates objects in it.
struct Screen {
    testsupport::TestGame game;
    RectTransform* root = nullptr;

    Screen() : game(testsupport::TestGame::Options{}) {
        root = RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<CanvasScaler>();
        root->gameObject()->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

// Each case builds one small screen and asks whether a text counts as shown. Siblings are drawn in
// the order they are created, so a case decides what covers what by the order of its calls.
TEST(ShownTextTest, OnlyTextDrawnWholeOnScreenAndUncoveredCounts) {
    struct Case {
        const char* what;
        const char* text;  // what expect-text asks for
        std::function<void(RectTransform*)> build;
        // A single dash means the text must not count as shown, but the reason is not compared.
        const char* why;  // empty: shown
    };
    const Case cases[] = {
        {"a label in its box", "Ready",
         [](RectTransform* root) {
             Label(root, "Status", "Ready", {100, 800, 400, 60});
         },
         ""},
        {"a plate too narrow for the percent sign", "100%",
         [](RectTransform* root) {
             // At 62 units wide the text wraps into 2 lines, and a height of 40 has room for only
             // 1, so part of it is never drawn.
             Label(root, "Plate", "100%", {100, 800, 62, 40});
         },
         "Canvas/Plate clipped: 1 of 2 lines fit its height"},
        {"the plate's visible digits are not its text", "100",
         [](RectTransform* root) {
             Label(root, "Plate", "100%", {100, 800, 62, 40});
         },
         "-"},
        {"a label half outside its list's mask", "Second row",
         [](RectTransform* root) {
             // The list's lower edge is at canvas y 100 and the row spans 75 to 125, so the mask
             // cuts away its lower half.
             RectTransform* list = Box(root, "List", {100, 100, 400, 300});
             list->gameObject()->AddComponent<RectMask>();
             Label(list, "Row", "Second row", {0, -25, 400, 50});
         },
         "Canvas/List/Row clipped: cut by a mask"},
        {"a panel slid off screen", "Settings",
         [](RectTransform* root) {
             // The panel starts at x 1950, past the 1920 wide canvas, and takes its title with it.
             RectTransform* panel = Box(root, "Panel", {1950, 300, 500, 400});
             Label(panel, "Title", "Settings", {0, 300, 500, 80});
         },
         "Canvas/Panel/Title off screen"},
        {"a panel half off screen", "Settings",
         [](RectTransform* root) {
             // The box runs from x 1780 to 2080, so its last 160 units are past the right edge.
             // The reason says partly, unlike that of the panel above.
             Label(root, "Title", "Settings", {1780, 300, 300, 80});
         },
         "Canvas/Title off screen: partly off screen"},
        {"a window over the label", "Ready",
         [](RectTransform* root) {
             // The window spans x 0 to 900 and y 500 to 1000, which holds the whole label. It is
             // created later and so lies on top.
             Label(root, "Status", "Ready", {100, 800, 400, 60});
             Picture(root, "Window", {0, 500, 900, 500});
         },
         "Canvas/Status covered: under Canvas/Window"},
        {"a clear picture over the label", "Ready",
         [](RectTransform* root) {
             Label(root, "Status", "Ready", {100, 800, 400, 60});
             // The same rectangle as the window above, but with alpha 0 it hides nothing and must
             // not count as a cover.
             Picture(root, "Glass", {0, 500, 900, 500})->SetAlpha(0.0f);
         },
         ""},
        {"a window under the label", "Ready",
         [](RectTransform* root) {
             // The same two objects as in the covered case with the calls swapped: now the label
             // is drawn last and stays readable.
             Picture(root, "Window", {0, 500, 900, 500});
             Label(root, "Status", "Ready", {100, 800, 400, 60});
         },
         ""},
    };
    for (const Case& c : cases) {
        Screen screen;
        c.build(screen.root);
        std::string why;
        // No frame is stepped after the build, so the answer has to come from the objects as they
        // stand.
        const bool shown = ScriptRunner::IsTextVisible(c.text, &why);
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(shown) << c.what << ": " << why;
        } else {
            EXPECT_FALSE(shown) << c.what;
            if (std::string(c.why) != "-") {
                EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
            }
        }
    }
}

TEST(LayoutCheckTest, FindsWhatAPlayerWouldSeeAsBroken) {
    struct Case {
        const char* what;
        std::function<void(RectTransform*)> build;
        std::vector<const char*> findings;  // each found in the report; none: a clean screen
    };
    const Case cases[] = {
        {"two buttons side by side with their own labels",
         [](RectTransform* root) {
             // Play ends at x 400, exactly where Shop begins. A shared edge is not an overlap.
             MakeButton(root, "Play", {100, 100, 300, 100}, "Play");
             MakeButton(root, "Shop", {400, 100, 300, 100}, "Shop");
         },
         {}},
        {"two buttons overlapping",
         [](RectTransform* root) {
             // Play reaches x 400 and y 200 while Shop starts at 350 and 120, so they share an
             // area of 50 x 80.
             MakeButton(root, "Play", {100, 100, 300, 100});
             MakeButton(root, "Shop", {350, 120, 300, 100});
         },
         {"buttons Canvas/Play (100,100 300x100) and Canvas/Shop (350,120 300x100) overlap"}},
        {"a title running into a button that is not its own",
         [](RectTransform* root) {
             // The title's box ends at x 400 and the button starts at 360. The label is no child
             // of the button, so it cannot pass as its caption.
             Label(root, "Title", "A title too long", {100, 300, 300, 60});
             MakeButton(root, "Close", {360, 290, 80, 80});
         },
         {"button Canvas/Close (360,290 80x80) overlaps the label Canvas/Title"}},
        {"a button partly off screen",
         [](RectTransform* root) {
             // 1850 + 120 = 1970 and 1000 + 120 = 1120, past the right and top edges of 1920 x
             // 1080.
             MakeButton(root, "Corner", {1850, 1000, 120, 120});
         },
         {"button Canvas/Corner is partly off screen (1850,1000 120x120)"}},
        {"a price wrapping past its button",
         [](RectTransform* root) {
             Button* b = MakeButton(root, "Buy", {100, 100, 160, 60});
             Text* price = Label(b->transform(), "Price", "[price not found]", {0, 0, 160, 60});
             // Lets the second line be drawn below or above the box instead of being dropped. One
             // label then gives two findings: it outgrows its own box, and it also leaves the
             // button.
             price->verticalOverflow = Text::VerticalOverflow::Overflow;
         },
         {"label Canvas/Buy/Price \"[price not found]\" does not fit its box: wrapped to 2 lines "
          "past its height",
          "runs past the edge of Canvas/Buy (100,100 160x60)"}},
        {"a line wider than its box",
         [](RectTransform* root) {
             Text* t = Label(root, "Timer", "00m 10s", {100, 100, 60, 60});
             // Without wrapping the text stays on one line, so the fault is its width and not its
             // number of lines.
             t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
         },
         {"label Canvas/Timer \"00m 10s\" does not fit its box: a line is"}},
        {"a price running past its button's edge",
         [](RectTransform* root) {
             // The box covers x 270 to 330 inside a button 300 wide. Its text is centred on 300,
             // so half of it hangs past the edge.
             Button* b = MakeButton(root, "Again", {100, 100, 300, 100});
             Label(b->transform(), "Cost", "10", {270, 20, 60, 60});
         },
         {"runs past the edge of Canvas/Again (100,100 300x100)"}},
        {"a counter badge hanging off its button's corner",
         [](RectTransform* root) {
             // The badge also sticks out, by 34 to the right and above, but its count lies within
             // the badge's own picture, so nothing is reported.
             Button* b = MakeButton(root, "Back", {100, 100, 300, 100}, "Back");
             Image* badge = Picture(b->transform(), "Badge", {270, 70, 64, 64});
             Label(badge->transform(), "Count", "5", {0, 0, 64, 64});
         },
         {}},
        {"a turned card's button just under its old price",
         [](RectTransform* root) {
             // In the card's own frame the button ends at y 150 and the price starts at 160, so
             // they are 10 apart. Upright bounds around the turned shapes would overlap, since 300
             // units at 20 degrees rise by about 103; the check must not be fooled by that.
             RectTransform* card = Box(root, "Card", {800, 300, 400, 600});
             card->SetRotation(20.0f);
             MakeButton(card, "Buy", {50, 50, 300, 100});
             Label(card, "OldPrice", "200", {50, 160, 300, 46});
         },
         {}},
        {"overlapping buttons under a window that takes their taps",
         [](RectTransform* root) {
             // The same overlap that is a fault above. Under a full-screen picture the player
             // cannot tap either button, so it no longer counts.
             MakeButton(root, "Play", {100, 100, 300, 100});
             MakeButton(root, "Shop", {350, 120, 300, 100});
             Picture(root, "Dimmer", {0, 0, 1920, 1080})->SetColor({0, 0, 0, 0.6f});
             MakeButton(root, "Ok", {800, 500, 300, 100}, "OK");
         },
         {}},
        {"a dimmer that catches taps under a popup and its button",
         [](RectTransform* root) {
             // This button is larger than the screen on every side, yet it is faulted neither for
             // reaching past the edges nor for lying under the hint and the Play button.
             MakeButton(root, "Dimmer", {-500, -300, 3000, 1800});
             Label(root, "Hint", "Tap Play!", {700, 600, 400, 80});
             MakeButton(root, "Play", {800, 400, 300, 100}, "Play");
         },
         {}},
        {"a tutorial's copy named after its field over the button it copies",
         [](RectTransform* root) {
             // The copy has the same rectangle as the original, and its name differs only in the
             // case of the first letter. With the dimmer between them, the pair is not an overlap.
             MakeButton(root, "PlayButton", {100, 100, 300, 100}, "Play");
             Picture(root, "Dimmer", {0, 0, 1920, 1080})->SetColor({0, 0, 0, 0.6f});
             MakeButton(root, "playButton", {100, 100, 300, 100}, "Play");
         },
         {}},
        {"a tutorial lifting a button over its dimmer",
         [](RectTransform* root) {
             MakeButton(root, "Play", {100, 100, 300, 100}, "Play");
             Picture(root, "Dimmer", {0, 0, 1920, 1080})->SetColor({0, 0, 0, 0.6f});
             MakeButton(root, "Play", {100, 100, 300, 100}, "Play");
         },
         {}},
    };
    for (const Case& c : cases) {
        Screen screen;
        c.build(screen.root);
        const std::vector<std::string> found = ScriptRunner::CheckLayout();
        const std::string report = Joined(found);
        // The texts are searched for in the joined report, so their order does not matter; the
        // count is what catches findings nobody expected.
        EXPECT_EQ(found.size(), c.findings.size()) << c.what << ":\n" << report;
        for (const char* f : c.findings) {
            EXPECT_NE(report.find(f), std::string::npos) << c.what << ":\n" << report;
        }
    }
}

// A screenshot of a broken screen fails the script after writing the picture;
// layout-off before it lets a busy screen pass; expect-layout names the fault.
TEST(LayoutCheckTest, ScreenshotsRunTheCheckUnlessTheScriptTurnedItOff) {
    struct Case {
        const char* script;
        const char* failure;  // empty: passes
    };
    const Case cases[] = {
        {"screenshot shot.png\n", "s:1: screenshot shot.png: the layout check found 1 fault(s):"},
        {"expect-layout\n", "buttons Canvas/Play (100,100 300x100) and Canvas/Shop"},
        {"# a busy screen on purpose\nlayout-off\nscreenshot shot.png\n", ""},
        {"layout-off\nexpect-layout\n", "s:2: expect-layout: the layout check found"},
    };
    for (const Case& c : cases) {
        // The two buttons overlap in every case, so only the script decides whether the run
        // passes.
        Screen screen;
        MakeButton(screen.root, "Play", {100, 100, 300, 100});
        MakeButton(screen.root, "Shop", {350, 120, 300, 100});
        PlayScript script;
        std::string error;
        ASSERT_TRUE(PlayScript::Parse(c.script, "s", script, error)) << error;
        ScriptRunner runner(std::move(script));
        int shots = 0;
        // Stands in for writing the picture: it counts the calls and reports success, so a failure
        // can only come from the layout check.
        runner.SetScreenshotHook([&](const std::string&, std::string*) {
            ++shots;
            return true;
        });
        runner.Attach(screen.game.engine());
        EXPECT_TRUE(screen.game.RunUntil([&] { return runner.finished(); }, 60, "script end"));
        if (std::string(c.failure).empty()) {
            EXPECT_EQ(runner.exitCode(), 0) << c.script << runner.failure();
        } else {
            EXPECT_EQ(runner.exitCode(), 1) << c.script;
            EXPECT_NE(runner.failure().find(c.failure), std::string::npos) << runner.failure();
        }
        const bool screenshots = std::string(c.script).find("screenshot") != std::string::npos;
        // One picture is expected even when the script fails, because the shot is taken before the
        // fault is reported. The last case shows that layout-off does not silence an explicit
        // expect-layout.
        EXPECT_EQ(shots, screenshots ? 1 : 0) << c.script;
    }
}

}  // namespace
