/*
 * Tests the credits window from the records it lists to the way it scrolls, and the parser that
 * makes those records from text. The fixture builds the window from its template and hands it to
 * the windows creator, so that ShowCreditsWindow opens the very instance the tests hold. Records
 * have to be added before the window is shown, since showing turns them into text lines under the
 * scroll parent. Time moves only when a test steps the game, which lets the delay, the speed and
 * the pauses be checked as numbers.
 */
#include "game/ui/settings/CreditsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "game/ui/settings/CreditsDatabase.h"
#include "game/ui/settings/CreditsItem.h"
#include "tests/support/DropsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class CreditsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* go = CreditsWindow::BuildTemplate(world.windowsParent());
        // The template is kept hidden until the game shows it, so the work done on showing happens
        // inside the test.
        go->SetActive(false);
        window = go->GetComponent<CreditsWindow>();
        world.ui()->windowsCreator->Set(WindowType::CreditsWindow, window);
    }
    // Gives the texts in child order, which is the order on screen. Every child has to carry a
    // Text, the blank gaps included, because the component is used without a null check.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (engine::Transform* child : window->scrollViewParentTransform->children()) {
            out.push_back(child->gameObject()->GetComponent<engine::Text>()->text());
        }
        return out;
    }
    // Makes 8 lines: a role, three names and a gap, then a role, one name and a gap. It must run
    // before the window is shown; the built-in credits are then not used.
    void UseTwoRoles() {
        CreditsRecord code{"credits", {"Ann", "Bo", "credits"}};
        CreditsRecord art{"settings", {"Cy"}};
        window->credits.Add(code);
        window->credits.Add(art);
    }

    testsupport::DropsWorld world;
    CreditsWindow* window = nullptr;
};

TEST_F(CreditsWindowTest, ListsTheBuiltInCreditsOnceWithRolesNamesAndGaps) {
    world.ui()->ShowCreditsWindow();
    ASSERT_TRUE(world.windows->IsLastWindow(window));
    // The generated asset: three roles of one name each.
    ASSERT_EQ(window->credits.Count(), 3u);
    EXPECT_EQ(window->credits.Get(0).Get(0), "Game design and code: the Lanternhall team");
    const std::vector<std::string> lines = Lines();
    // Three roles with a role line, a name line and a gap each: 3 x 3 = 9.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(window->LineCount(), 9);
    EXPECT_EQ(lines[1], "Game design and code: the Lanternhall team");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[0].substr(0, 3), "<b>");

    world.windows->RemoveWindow();
    world.ui()->ShowCreditsWindow();
    EXPECT_EQ(Lines().size(), 9u);  // not built twice
    // 1 is the top of the list and 0 its end, so a window shown again starts from the top.
    EXPECT_FLOAT_EQ(window->VerticalPosition(), 1.0f);
}

TEST_F(CreditsWindowTest, RolesAreLocalizedInCapitalsAndNamesOnlyWhenTheyAreIds) {
    UseTwoRoles();
    world.ui()->ShowCreditsWindow();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    // The expected text comes from the language manager when there is one, and otherwise is the id
    // itself, so the test does not depend on one language's wording.
    LanguageManager* language = GameManager::LanguageManager.Get();
    const std::string credits = language ? language->GetLockit("credits") : "credits";
    std::string upper = credits;
    for (auto& c : upper) {
        // std::toupper is defined only for unsigned char values and EOF, hence the cast for bytes
        // that may be negative as plain char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(lines[0], "<b>" + upper + "</b>");
    EXPECT_EQ(lines[1], "Ann");
    // The third name is also a text id, so it is translated, but without the bold tags and
    // capitals of a role; "Ann" is no id and stays as written.
    EXPECT_EQ(lines[3], credits);
    EXPECT_EQ(lines[4], "");
    auto* role =
        window->scrollViewParentTransform->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    auto* name =
        window->scrollViewParentTransform->GetChild(1)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(role->fontSize(), CreditsItem::PositionFontSize);
    EXPECT_EQ(name->fontSize(), CreditsItem::NameFontSize);
}

TEST_F(CreditsWindowTest, ScrollsAfterASecondAtTwoLinesPerSecondAndTouchesHoldIt) {
    UseTwoRoles();
    world.ui()->ShowCreditsWindow();
    EXPECT_FLOAT_EQ(window->buttonCloseImage->color().a, 0.0f);
    // The first second is the wait before scrolling: the list stays at the top while the close
    // button fades in from alpha 0 to 1.
    world.game().StepSeconds(1.0);
    EXPECT_NEAR(window->VerticalPosition(), 1.0f, 0.01f);
    EXPECT_NEAR(window->buttonCloseImage->color().a, 1.0f, 0.01f);
    EXPECT_TRUE(window->IsListeningToTouches());
    world.game().StepSeconds(2.0);  // half of the 4 s scroll of 8 lines
    EXPECT_NEAR(window->VerticalPosition(), 0.5f, 0.02f);

    // The finger stays down for a whole second, in which a running scroll would have gone from 0.5
    // to 0.25.
    world.game().TouchDown({960.0f, 540.0f});
    world.game().StepSeconds(1.0);
    const float held = window->VerticalPosition();
    EXPECT_NEAR(held, 0.5f, 0.03f);
    world.game().TouchUp({960.0f, 540.0f});
    world.game().StepSeconds(1.0);  // the rest at the same speed: 2 s
    // About 4 of the 8 lines are left at release, which take 2 s, so one second covers half of the
    // rest: 0.5 becomes 0.25.
    EXPECT_NEAR(window->VerticalPosition(), held / 2.0f, 0.03f);
    // One second of scrolling remains; the extra 0.1 s makes sure the end is reached.
    world.game().StepSeconds(1.1);
    EXPECT_NEAR(window->VerticalPosition(), 0.0f, 0.01f);
}

TEST_F(CreditsWindowTest, HidingStopsTheScrollAndTheTouches) {
    UseTwoRoles();
    world.ui()->ShowCreditsWindow();
    // One second of waiting and one of scrolling, so the list is on the move at about 0.75 when it
    // is hidden; a scroll still running would reach 0.5 in the next second.
    world.game().StepSeconds(2.0);
    world.windows->RemoveWindow();
    EXPECT_FALSE(window->IsListeningToTouches());
    EXPECT_FALSE(window->gameObject()->activeSelf());
    const float at = window->VerticalPosition();
    world.game().StepSeconds(1.0);
    EXPECT_FLOAT_EQ(window->VerticalPosition(), at);
}

TEST(CreditsDatabaseTest, ParsesSectionsAndRejectsBrokenText) {
    const std::string bom = "\xEF\xBB\xBF";
    // The byte order mark is skipped, the number among the names is dropped, and so is the section
    // without a title. A title without names is kept as a record with none, which leaves two
    // records.
    CreditsDatabase db = CreditsDatabase::Parse(
        bom + R"({"sections":[{"title":"a","names":["x","y",3]},{"names":["z"]},{"title":"b"}]})");
    ASSERT_EQ(db.Count(), 2u);
    EXPECT_EQ(db.Get(0).Names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(db.Get(1).Count(), 0u);
    // Empty text, cut-off JSON, a root that is not an object and sections that are not an array:
    // each must give an empty database together with an error message.
    for (const char* broken : {"", "{", "[]", R"({"sections":{}})"}) {
        std::string error;
        EXPECT_TRUE(CreditsDatabase::Parse(broken, &error).Empty()) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

}  // namespace
}  // namespace game
