/*
 * Checks the dialog and tip steps of a story by running small action trees built in code. The
 * helpers produce JSON for a panel and for action nodes that refer to the panel's objects by path,
 * so the names on both sides have to agree. A test starts such a tree, presses the confirm button
 * or taps the screen, and then compares what the panel shows and the order in which actions ended,
 * taken from a shared log. Some tests change the loaded content first, which must happen before
 * the tree starts.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/MapDatabase.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/PlayDialogAction.h"
#include "tests/game/story/StoryStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::storytest {
namespace {

// The RectTransform goes in front of the given components, so callers list only what is special to
// the object.
J Ui(const std::string& name, std::vector<J> components, std::vector<J> children = {}) {
    J all = J::array({{{"type", "RectTransform"}}});
    for (J& c : components) {
        all.push_back(std::move(c));
    }
    return {{"name", name}, {"components", all}, {"children", std::move(children)}};
}
J Component(const std::string& type) {
    return {{"type", type}};
}

// A two-slot dialog panel and a tip label, as a story template holds them.
J Panel() {
    // The name text is a child of its frame, so hiding the frame hides the name with it.
    auto nameFrame = [](const std::string& name) {
        return Ui(name, {Component("Image")}, {Ui("Name", {Component("Text")})});
    };
    return Ui(
        "Canvas", {Component("Canvas")},
        {Ui("LeftPortrait", {Component("Image")}), Ui("RightPortrait", {Component("Image")}),
         nameFrame("LeftName"), nameFrame("RightName"), Ui("Line", {Component("Text")}),
         Ui("Confirm", {Component("Image"), Component("Button")}), Ui("Tip", {Component("Text")})});
}

// The order of the slots matters: entry 0 of a line's names and persons belongs to the left side,
// entry 1 to the right. The paths repeat the object names used in Panel(), so a rename there has
// to be made here too.
J Talk(const std::string& name, int index) {
    auto slot = [](const std::string& side) {
        return J{{"_image", Ref("Canvas/" + side + "Portrait")},
                 {"_name", Ref("Canvas/" + side + "Name/Name")},
                 {"_nameFrameImage", Ref("Canvas/" + side + "Name")}};
    };
    return Node(name, "Cutscene.PlayDialogAction",
                {{"_dialogIndex", index},
                 {"_characters", J::array({slot("Left"), slot("Right")})},
                 {"_dialogText", Ref("Canvas/Line")},
                 {"_confirmButton", Ref("Canvas/Confirm")}});
}

J TipStep(const std::string& name, int index) {
    return Node(name, "Cutscene.PlayTipAction",
                {{"_tipIndex", index}, {"_tipText", Ref("Canvas/Tip")}});
}

// Expected texts are looked up by id and not spelled out, so the tests hold when the wording
// changes.
std::string English(const std::string& id) {
    return GameManager::LanguageManager->GetLockit(id);
}

// What one slot of the panel shows: an empty name or sprite means hidden.
struct Slot {
    std::string name;
    std::string sprite;
    bool operator==(const Slot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Slot& s) {
    return os << "{name \"" << s.name << "\", sprite \"" << s.sprite << "\"}";
}

// Goes by the active state, not by the content: a hidden frame reads as an empty name even if its
// text is still there. An active portrait without a sprite reads as "(no sprite)", so it cannot
// pass for a hidden one.
Slot Shown(const Tree& tree, const std::string& side) {
    Slot out;
    engine::GameObject* frame = tree.Find("Canvas/" + side + "Name");
    if (frame->activeSelf()) {
        out.name = tree.Get<engine::Text>("Canvas/" + side + "Name/Name")->text();
    }
    engine::GameObject* portrait = tree.Find("Canvas/" + side + "Portrait");
    if (portrait->activeSelf()) {
        const auto& sprite = portrait->GetComponent<engine::Image>()->sprite();
        out.sprite = sprite != nullptr ? sprite->name : "(no sprite)";
    }
    return out;
}

// Looks through the whole log, so a test that uses an action name again has to clear the log
// before the next run.
bool Ended(const std::string& name) {
    return std::find(Log().begin(), Log().end(), "end:" + name) != Log().end();
}

class DialogTipActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootToStage(data_.path(), "story_night_watch.json", "night_watch");
        ASSERT_NE(game_, nullptr);
        // The log is shared between tests, so entries left by earlier ones or by the boot are
        // dropped here.
        Log().clear();
    }
    void TearDown() override {
        game_.reset();
        ResetStatics();
    }

    // Hands out the loaded content itself, not a copy, so a test can edit it in place.
    MapDatabase& Content() { return *GameManager::ContentManager->maps.at(GameManager::MapId); }
    // The reference points into the loaded content, so the actions see what a test writes through
    // it. An unknown id fails the test, and the first location is returned just so that there is
    // something valid to refer to.
    Location& LocationRecord(const std::string& id) {
        for (Sector& sector : Content().sectors) {
            for (Location& location : sector.locations) {
                if (location.id == id) {
                    return location;
                }
            }
        }
        ADD_FAILURE() << "no location " << id;
        return Content().sectors.front().locations.front();
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
};

// The story's own dialog: three lines by order, one press each; the third
// press completes the action.
TEST_F(DialogTipActionTest, ADialogShowsItsLinesInOrderAndNeedsOnePressEach) {
    Tree tree(Holder(Seq("S", {Talk("Talk", 0)}), {Panel()}));
    tree.Start();
    auto* confirm = tree.Get<engine::Button>("Canvas/Confirm");
    const std::vector<std::pair<std::string, std::vector<Slot>>> lines = {
        {"night_watch_talk_1", {{"Tom", "tom_surprise"}, {"Ada", "ada_normal"}}},
        {"night_watch_talk_2", {{"Tom", "tom_normal"}, {"Ada", "ada_smile"}}},
        {"night_watch_talk_3", {{"Tom", "tom_smile"}, {"Ada", "ada_normal"}}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].first);
        EXPECT_EQ(tree.Get<engine::Text>("Canvas/Line")->text(), English(lines[i].first));
        EXPECT_EQ(Shown(tree, "Left"), lines[i].second[0]);
        EXPECT_EQ(Shown(tree, "Right"), lines[i].second[1]);
        // Checked ahead of each press: even with the last line showing, the action is still
        // waiting.
        EXPECT_FALSE(Ended("Talk"));
        // Each line listens once: a press moves one line on.
        EXPECT_EQ(confirm->onClick.Count(), 1u);
        confirm->Press();
    }
    // Both ends are logged within the third press, the dialog's before its sequence's, with no
    // frame stepped in between.
    EXPECT_EQ(Log(), (std::vector<std::string>{"end:Talk", "end:S"}));
    EXPECT_EQ(confirm->onClick.Count(), 0u);
}

TEST_F(DialogTipActionTest, AWatchedLocationSkipsItsDialogAtOnce) {
    // The mark has to be set before the tree starts, since the skip is decided there: the text
    // stays empty and the button gets no listener.
    GameManager::PlayerManager->AddWatchedCutscene("night_watch");
    Tree tree(Holder(Seq("S", {Talk("Talk", 0)}), {Panel()}));
    tree.Start();
    EXPECT_EQ(Log(), (std::vector<std::string>{"end:Talk", "end:S"}));
    EXPECT_EQ(tree.Get<engine::Text>("Canvas/Line")->text(), "");
    EXPECT_EQ(tree.Get<engine::Button>("Canvas/Confirm")->onClick.Count(), 0u);
}

// Names and portraits are read per slot only from lists that cover every
// slot of the panel; an empty entry hides only its own slot.
TEST_F(DialogTipActionTest, NamesAndPortraitsShowPerSlotFromListsThatCoverThePanel) {
    struct LineCase {
        const char* what;
        std::vector<std::string> persons;
        std::vector<std::string> names;
        Slot left;
        Slot right;
    };
    // The panel has two slots. A list of three covers them and its last entry goes unused, while a
    // list of one is too short and is dropped whole: with persons {"tom"} even the left portrait
    // stays hidden, although entry 0 exists.
    const std::vector<LineCase> cases = {
        {"a names list shorter than the slots shows no names",
         {"tom", "ada", ""},
         {"Tom"},
         {"", "tom_normal"},
         {"", "ada_normal"}},
        {"an empty name hides only its frame",
         {"tom", "ada", ""},
         {"Tom", "", ""},
         {"Tom", "tom_normal"},
         {"", "ada_normal"}},
        {"an empty person for slot 1 hides that portrait only",
         {"tom", "", ""},
         {"Tom", "Ada", ""},
         {"Tom", "tom_normal"},
         {"Ada", ""}},
        {"a persons list shorter than the slots shows no portraits",
         {"tom"},
         {"Tom", "Ada", ""},
         {"Tom", ""},
         {"Ada", ""}},
        {"names are shown as stored",
         {"vodud", "henry", ""},
         {"Vodud", "Henry", ""},
         {"Vodud", "vodud_normal"},
         {"Henry", "henry_normal"}},
    };
    int order = 0;
    // The cases become successive lines of a single dialog, told apart by order 1 to 5, so one
    // press moves from one case to the next and the fifth press ends the action.
    for (const LineCase& c : cases) {
        Dialog line;
        line.id = "slot_rules";
        line.persons = c.persons;
        line.names = c.names;
        // The version picks the portrait: person "tom" with Normal shows the sprite "tom_normal".
        line.personVersions = {Dialog::PersonVersion::Normal, Dialog::PersonVersion::Normal,
                               Dialog::PersonVersion::Normal};
        line.textId = "night_watch_talk_1";
        line.order = ++order;
        Content().dialogs.push_back(line);
    }
    // Index 2 matches the index given to Talk below.
    LocationRecord("night_watch").cutsceneLocation.dialogs[2] = "slot_rules";
    Tree tree(Holder(Seq("S", {Talk("Talk", 2)}), {Panel()}));
    tree.Start();
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Shown(tree, "Left"), c.left);
        EXPECT_EQ(Shown(tree, "Right"), c.right);
        tree.Get<engine::Button>("Canvas/Confirm")->Press();
    }
    EXPECT_TRUE(Ended("Talk"));
}

// Which dialog an index names, for a story, a puzzle and a hidden-object
// location; a dialog without lines completes at once.
TEST_F(DialogTipActionTest, TheDialogIdComesFromTheLocationsOwnPart) {
    // Puts a dialog into the puzzle's own list, so that index 1 of fair_swap has something to
    // find.
    LocationRecord("fair_swap").miniGameLocation.dialogs[1] = "night_watch_talk";
    struct IdCase {
        const char* location;
        int index;
        std::string id;
        size_t errors;
    };
    // An empty entry inside the list is ordinary content and gives no error, as with night_watch
    // at 1. An index outside it, such as 5 or -1, also gives an empty id but reports one error.
    const std::vector<IdCase> cases = {
        {"night_watch", 0, "night_watch_talk", 0},
        {"night_watch", 1, "", 0},
        {"fair_swap", 1, "night_watch_talk", 0},
        {"lucys_trunk", 0, "", 0},
        // Past the list (5 entries): an empty dialog and a content error.
        {"night_watch", 5, "", 1},
        {"fair_swap", -1, "", 1},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.index));
        GameManager::LocationId = c.location;
        // The sector is kept in step with the location, because the cases may lie in different
        // sectors.
        GameManager::SectorId =
            GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, c.location)->id;
        LogCapture errors("content error");
        EXPECT_EQ(Cutscene::PlayDialogAction::DialogId(c.index, "Talk"), c.id);
        // Counted before the action plays, since playing it may look up the same bad index and
        // report it again.
        EXPECT_EQ(errors.lines.size(), c.errors);

        // Played through the action: a dialog without lines ends at once.
        Log().clear();
        Tree tree(Holder(Seq("S", {Talk("Talk", c.index)}), {Panel()}));
        tree.Start();
        // A dialog with lines must still be waiting here, as nobody has pressed the button.
        EXPECT_EQ(Ended("Talk"), c.id.empty());
        // The tree is removed and a frame stepped, so that the next case does not meet the panel
        // of this one.
        engine::Destroy(tree.root());
        game_->Step();
    }
}

// A tip shows its text and waits for the next tap; the tap that closes one
// tip is not taken by a tip that starts in the same frame.
TEST_F(DialogTipActionTest, ATipWaitsForATapAfterTheFrameItAppearedIn) {
    // Both steps show the same tip, so the log, not the text, tells which of them has ended.
    Tree tree(Holder(Seq("S", {TipStep("Tip1", 0), TipStep("Tip2", 0)}), {Panel()}));
    tree.Start();
    // The tip ignores taps in the frame it appears in, so one frame has to pass before the first
    // tap can count.
    game_->Step();
    EXPECT_EQ(tree.Get<engine::Text>("Canvas/Tip")->text(), English("night_watch_tip"));
    EXPECT_NE(English("night_watch_tip").find("lanterns"), std::string::npos);
    const engine::Vec2 anywhere{400.0f, 700.0f};
    game_->Tap(anywhere);
    // The marker splits the log between the taps: if the first tap closed both tips, "end:Tip2"
    // would stand before it.
    Log().push_back("tapped once");
    game_->StepFrames(3);
    game_->Tap(anywhere);
    EXPECT_EQ(Log(), (std::vector<std::string>{"end:Tip1", "tapped once", "end:Tip2", "end:S"}));
}

TEST_F(DialogTipActionTest, ATipPastTheLocationsListIsAnEmptyTipAndAContentError) {
    LogCapture errors("content error");
    // A location has ten tips, 0 to 9, so 10 is the first index past the list.
    Tree tree(Holder(Seq("S", {TipStep("Tip", 10)}), {Panel()}));
    tree.Start();
    game_->Step();
    EXPECT_EQ(errors.Count("tip 10"), 1u);
    // The same text an empty entry of the list gives: the missing-text mark.
    EXPECT_EQ(tree.Get<engine::Text>("Canvas/Tip")->text(), English(""));
    // The error does not stall the story: the empty tip waits for a tap like any other and then
    // ends.
    game_->Tap({400.0f, 700.0f});
    EXPECT_EQ(Log(), (std::vector<std::string>{"end:Tip", "end:S"}));
}

}  // namespace
}  // namespace game::storytest
