#include "game/core/EventManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/ui/UIController.h"
#include "tests/game/story/dialog/DialogHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

// The dialog sequencer of the booted game over the sample map's dialogs: line
// order, completion and its event, the completed list in the save, and the
// cutscenes' text-only sequencer.
namespace game {
namespace {

using namespace dialogtest;
using V = Dialog::PersonVersion;

// One tap per line: the last one completes the dialog.
void PlayThrough(DialogManager& dialogs, const std::string& id) {
    dialogs.Create(id, nullptr, false);
    for (size_t tap = 0; tap < std::max<size_t>(1, dialogs.dialogs.size()); ++tap) {
        dialogs.NextDialog();
    }
}

TEST(DialogPortraitNames, FollowTheExpression) {
    struct Case {
        V version;
        const char* sprite;
    };
    for (const Case& c : {Case{V::Normal, "lucy_normal"}, Case{V::Smile, "lucy_smile"},
                          Case{V::Surprise, "lucy_surprise"}, Case{V::None, "lucy"},
                          Case{static_cast<V>(7), "lucy"}}) {
        Dialog d = Line({"henry", "lucy", ""}, {}, {V::Smile, c.version, V::None}, 1);
        EXPECT_EQ(DialogManager::GetPersonSpriteName(d, 1), c.sprite);
    }
    // Short lists read as empty slots rather than past their end.
    Dialog shortLine = Line({"lucy"}, {}, {}, 1);
    EXPECT_EQ(DialogManager::GetPersonSpriteName(shortLine, 0), "lucy");
    EXPECT_EQ(DialogManager::GetPersonSpriteName(shortLine, 2), "");
}

class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path());
        dialogs = GameManager::DialogManager.Get();
        events = GameManager::EventManager.Get();
        ASSERT_NE(dialogs, nullptr);
        window = dynamic_cast<DialogWindow*>(GameManager::UIController->DialogWindow());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    std::vector<std::string> TextIds() const {
        std::vector<std::string> out;
        for (const Dialog& d : dialogs->dialogs) {
            out.push_back(d.textId);
        }
        return out;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    DialogManager* dialogs = nullptr;
    EventManager* events = nullptr;
    DialogWindow* window = nullptr;
};

TEST_F(DialogManagerTest, LinesPlayByOrderAndTheLastTapCompletesTheDialog) {
    // Stored with orders 3, 1, 2, 2: equal orders keep the content's order.
    int completions = 0;
    events->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "test", [&] { ++completions; });
    dialogs->Create("dialog_lucy_intro", window, false);
    EXPECT_EQ(TextIds(), (std::vector<std::string>{"dialog_lucy_intro_1", "dialog_lucy_intro_2",
                                                   "dialog_lucy_intro_3", "dialog_lucy_intro_4"}));
    EXPECT_TRUE(dialogs->HasDialogs());
    for (int line = 1; line <= 4; ++line) {
        EXPECT_EQ(TextOf(window->dialogText), English("dialog_lucy_intro_" + std::to_string(line)));
        EXPECT_EQ(completions, 0);
        dialogs->NextDialog();
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dialogs->completedDialogs, std::vector<std::string>{"dialog_lucy_intro"});
    EXPECT_FALSE(dialogs->HasDialogs());

    // Past the end the completion repeats, for listeners that stayed.
    int kept = 0;
    events->Add(EventManager::DIALOG_COMPLETED, nullptr, "kept", [&] { ++kept; });
    dialogs->NextDialog();
    dialogs->NextDialog();
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dialogs->completedDialogs.size(), 3u);
}

TEST_F(DialogManagerTest, ACompletedDialogStillRendersItsFirstLine) {
    dialogs->completedDialogs = {"dialog_henry_intro"};
    dialogs->Create("dialog_henry_intro", window, false);
    EXPECT_FALSE(dialogs->HasDialogs());
    EXPECT_EQ(TextOf(window->dialogText), English("dialog_henry_intro_1"));

    // A dialog without lines renders nothing, and a tap still completes it.
    int completions = 0;
    events->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "test", [&] { ++completions; });
    dialogs->Create("no_such_dialog", window, false);
    EXPECT_FALSE(dialogs->HasDialogs());
    EXPECT_EQ(TextOf(window->dialogText), English("dialog_henry_intro_1"));
    dialogs->NextDialog();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dialogs->completedDialogs.back(), "no_such_dialog");

    // Nor does a window of another kind, or none; advancing works as usual.
    dialogs->Create("dialog_railway", nullptr, false);
    dialogs->NextDialog();
    dialogs->NextDialog();
    EXPECT_EQ(dialogs->completedDialogs.back(), "dialog_railway");
}

TEST_F(DialogManagerTest, RemovingACompletedDialogTakesOneOccurrence) {
    dialogs->completedDialogs = {"dialog_lucy_intro", "dialog_railway", "dialog_lucy_intro"};
    dialogs->Create("dialog_lucy_intro", window, false);
    dialogs->RemoveCompletedDialog("dialog_lucy_intro");
    EXPECT_EQ(dialogs->completedDialogs,
              (std::vector<std::string>{"dialog_railway", "dialog_lucy_intro"}));
    EXPECT_FALSE(dialogs->HasDialogs());
    dialogs->RemoveCompletedDialog("dialog_lucy_intro");
    dialogs->RemoveCompletedDialog("never_completed");
    EXPECT_EQ(dialogs->completedDialogs, std::vector<std::string>{"dialog_railway"});
    EXPECT_TRUE(dialogs->HasDialogs());
}

TEST_F(DialogManagerTest, CutsceneDialogsShowTextAndNameAsStoredAndCallBackOnce) {
    engine::GameObject* panel = engine::GameObject::Create("CutsceneDialogPanel");
    auto* sequencer = panel->AddComponent<CutsceneDialogs>();
    sequencer->dialogText = engine::Ref<engine::Text>(
        engine::GameObject::Create("Text", panel->transform())->AddComponent<engine::Text>());
    sequencer->personNameText = engine::Ref<engine::Text>(
        engine::GameObject::Create("Name", panel->transform())->AddComponent<engine::Text>());
    int callbacks = 0;

    // No lines: nothing shows, nothing completes, nothing calls back.
    sequencer->SetIsCompleted(true);
    sequencer->Create(GameManager::MapId, "no_such_dialog", [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(sequencer->IsCompleted());
    EXPECT_EQ(TextOf(sequencer->dialogText), "");
    sequencer->SetIsCompleted(false);
    sequencer->Create(GameManager::MapId, "no_such_dialog", [&] { ++callbacks; });
    EXPECT_FALSE(sequencer->IsCompleted());

    sequencer->Create(GameManager::MapId, "dialog_port_build", [&] { ++callbacks; });
    EXPECT_FALSE(sequencer->IsCompleted());
    EXPECT_EQ(TextOf(sequencer->dialogText), English("dialog_port_build_1"));
    EXPECT_EQ(TextOf(sequencer->personNameText), "Vodud");
    sequencer->ShowNext();
    EXPECT_EQ(TextOf(sequencer->personNameText), "Lucy");
    EXPECT_EQ(callbacks, 0);
    sequencer->ShowNext();
    EXPECT_TRUE(sequencer->IsCompleted());
    EXPECT_EQ(callbacks, 1);
    // It saves nothing and leaves the game's sequencer alone.
    EXPECT_TRUE(dialogs->completedDialogs.empty());
}

// A continuation added with AddOnce runs for one completion only, whether the
// event was first made by a listener that stays (the building-upgrade window's
// kind) or by the continuation itself.
class DialogContinuationTest : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_P(DialogContinuationTest, RunsOnceWhoeverRegisteredFirst) {
    game = BootToMap(data.path());
    EventManager* events = GameManager::EventManager.Get();
    DialogManager* dialogs = GameManager::DialogManager.Get();
    int once = 0;
    int kept = 0;
    auto addOnce = [&] {
        events->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "once", [&] { ++once; });
    };
    auto addKept = [&] {
        events->Add(EventManager::DIALOG_COMPLETED, nullptr, "kept", [&] { ++kept; });
    };
    if (GetParam()) {
        addKept();
        addOnce();
    } else {
        addOnce();
        addKept();
    }
    for (int play = 0; play < 3; ++play) {
        PlayThrough(*dialogs, "dialog_railway");
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(kept, 3);
}

INSTANTIATE_TEST_SUITE_P(Orders, DialogContinuationTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "KeptListenerFirst" : "ContinuationFirst";
});

// The completed list reaches the save and the next run.
class DialogSaveTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // A new game whose tutorial is not finished starts over on the next run, so
    // the player has skipped it.
    void Boot() {
        game = BootToMap(data.path());
        if (!GameManager::PlayerManager->IsTutorialCompleted()) {
            DeclineTheTutorial(*game);
        }
    }
    void Restart() {
        game.reset();
        Boot();
    }
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(DialogSaveTest, CompletedDialogsComeBackInTheirOrder) {
    Boot();
    DialogManager* dialogs = GameManager::DialogManager.Get();
    EXPECT_TRUE(dialogs->completedDialogs.empty());
    for (const char* id : {"dialog_railway", "dialog_lucy_intro", "dialog_railway"}) {
        PlayThrough(*dialogs, id);
    }
    GameManager::PlayerManager->SaveData();
    Restart();
    dialogs = GameManager::DialogManager.Get();
    EXPECT_EQ(dialogs->completedDialogs,
              (std::vector<std::string>{"dialog_railway", "dialog_lucy_intro", "dialog_railway"}));
    dialogs->Create("dialog_lucy_intro", nullptr, false);
    EXPECT_FALSE(dialogs->HasDialogs());
}

TEST_F(DialogSaveTest, ASaveWithoutTheListStartsWithNoneCompleted) {
    Boot();
    PlayThrough(*GameManager::DialogManager, "dialog_railway");
    PlayerManager* player = GameManager::PlayerManager.Get();
    player->SetResource(Config::Resources::WOOD, 77, false, false);
    SaveData saved = player->BuildSaveData();
    ASSERT_TRUE(saved.dialogData.has_value());
    saved.dialogData.reset();
    ASSERT_TRUE(player->SaveDataFromServer(SaveFile::ToJsonText(saved)));
    Restart();
    // The rest of that save is the player's.
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::WOOD), 77);
    EXPECT_TRUE(GameManager::DialogManager->completedDialogs.empty());
    // And the next save writes the list again.
    SaveData again = GameManager::PlayerManager->BuildSaveData();
    ASSERT_TRUE(again.dialogData.has_value());
    EXPECT_TRUE(again.dialogData->dialogs.empty());
}

}  // namespace
}  // namespace game
