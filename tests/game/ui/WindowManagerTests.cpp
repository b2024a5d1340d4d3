/*
 * Checks the window stack and the Back key that works on it, using small windows that record their
 * calls. Window calls and the WINDOW_SHOW and WINDOW_HIDE events land in one shared log, so a
 * single comparison proves both what happened and in which order. The null audio backend counts
 * the sounds started. WindowStackTest sets up the services and three windows, and BackKeyTest adds
 * a windows creator and the UI controller on top. Most tests push windows, call Reset to forget
 * that part, then act and compare.
 */
#include "game/ui/WindowManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/ExitWindow.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Points at the running fixture's log. The windows write through it without a check, so they may
// be shown or hidden only between SetUp and TearDown.
std::vector<std::string>* gLog = nullptr;

// Show and Hide log after the base call returns, so whatever the base logs on the way comes before
// the window's own entry.
class TestWindow : public BaseWindow {
public:
    void Show() override {
        BaseWindow::Show();
        gLog->push_back(gameObject()->name() + ".show");
    }
    void Hide() override {
        BaseWindow::Hide();
        gLog->push_back(gameObject()->name() + ".hide");
    }
    // Logs without calling the base, so a stray Close shows up in the log as an extra entry and
    // does nothing else.
    void Close() override { gLog->push_back(gameObject()->name() + ".close"); }
};
// Both exist for their type alone: the stack's type queries are tested against a subclass and an
// unrelated window.
class DerivedWindow final : public TestWindow {};
class OtherWindow final : public TestWindow {};

// 2000 silent samples at a rate of 4000 last half a second, which is shorter than the 0.6 seconds
// stepped in Reset. A longer clip would still be playing there and the next open sound would not
// be counted.
engine::AudioClipPtr Clip(const std::string& name) {
    std::vector<int16_t> samples(2000, 0);
    return engine::AudioClip::FromBytes(name, engine::AudioClip::MakeWav(samples, 1, 4000));
}

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        gLog = &log;
        auto* go = engine::GameObject::Create("Services");
        events = go->AddComponent<EventManager>();
        audio = go->AddComponent<AudioManager>();
        // The sounds are in place before the audio manager's SetUp runs.
        for (const char* name : {"open_window", "promotion", "button_close", "button_click"}) {
            Sound s;
            s.ClipName = name;
            s.ClipType = Sound::Type::None;
            s.Clip = Clip(name);
            audio->data.push_back(std::move(s));
        }
        audio->SetUp();
        stack = go->AddComponent<WindowManager>();
        for (const char* e : {"WINDOW_SHOW", "WINDOW_HIDE"}) {
            std::string name = e;
            // The name is captured by value because the listener outlives this loop's local
            // string.
            events->Add(name, nullptr, "test", [this, name] { log.push_back(name); });
        }
        a = Make<TestWindow>("A");
        b = Make<TestWindow>("B");
        c = Make<TestWindow>("C");
    }
    void TearDown() override {
        gLog = nullptr;
        GameManager::ResetRunState();
    }
    // Gives each window an object of its own, whose name is the prefix of its log entries.
    template <typename T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // Counts the starts since the last Reset, which clears the backend's log, or since the game
    // began if there was none.
    int Sounds(const char* name) {
        return engine::AudioSystem::Current().nullBackend()->StartCount(name);
    }
    // Forgets the log and the sound counts but leaves the stack as it is, so the expectations that
    // follow cover only the calls made after it.
    void Reset() {
        game.StepSeconds(0.6);  // let the last open sound end: it is skipped while playing
        log.clear();
        engine::AudioSystem::Current().nullBackend()->ClearLog();
    }
    // Ordered from bottom to top; the last entry is the current window.
    std::vector<IWindow*> Stack() { return stack->Windows(); }

    testsupport::TestGame game;
    std::vector<std::string> log;
    EventManager* events = nullptr;
    AudioManager* audio = nullptr;
    WindowManager* stack = nullptr;
    TestWindow* a = nullptr;
    TestWindow* b = nullptr;
    TestWindow* c = nullptr;
};

TEST_F(WindowStackTest, PushHidesTheTopAndShowsTheNewOneWithSoundAndEvents) {
    stack->AddWindow(a);
    EXPECT_EQ(log, (std::vector<std::string>{"WINDOW_SHOW", "A.show"}));
    // Multi-touch is off while a window is open and comes back when the stack empties.
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    Reset();
    stack->AddWindow(b);
    EXPECT_EQ(log, (std::vector<std::string>{"A.hide", "WINDOW_HIDE", "WINDOW_SHOW", "B.show"}));
    EXPECT_EQ(Sounds("open_window"), 1);
    EXPECT_EQ(stack->CurrentWindow(), b);
    EXPECT_TRUE(stack->IsLastWindow(b));
    EXPECT_FALSE(stack->IsLastWindow(a));
    // The name joins the object's name and the full C++ type, namespaces included, so moving or
    // renaming TestWindow changes the expected text.
    EXPECT_EQ(stack->GetLastWindowName(), "B (game::(anonymous namespace)::TestWindow)");
}

// The same window is hidden and shown again with its events and sound, and the stack still holds
// it once.
TEST_F(WindowStackTest, PushingTheTopAgainReshowsIt) {
    stack->AddWindow(a);
    Reset();
    stack->AddWindow(a);
    EXPECT_EQ(log, (std::vector<std::string>{"A.hide", "WINDOW_HIDE", "WINDOW_SHOW", "A.show"}));
    EXPECT_EQ(Sounds("open_window"), 1);
    EXPECT_EQ(Stack(), (std::vector<IWindow*>{a}));
}

// From A, B, C, pushing A gives B, C, A: the old entry is taken out rather than left below as a
// duplicate.
TEST_F(WindowStackTest, PushingALowerWindowMovesItUpNeverTwice) {
    stack->AddWindow(a);
    stack->AddWindow(b);
    stack->AddWindow(c);
    stack->AddWindow(a);
    EXPECT_EQ(Stack(), (std::vector<IWindow*>{b, c, a}));
    EXPECT_EQ(stack->CurrentWindow(), a);
}

// Only the shop's promotion window has a sound of its own; every other window
// opens with the open sound.
TEST_F(WindowStackTest, WindowsOpenWithTheOpenSound) {
    auto* other = Make<OtherWindow>("Other");
    stack->AddWindow(other);
    EXPECT_FALSE(WindowManager::IsPromotionWindow(other));
    EXPECT_EQ(Sounds("promotion"), 0);
    EXPECT_EQ(Sounds("open_window"), 1);
}

TEST_F(WindowStackTest, PopShowsTheWindowBelowAndPoppingTheLastEmptiesIt) {
    stack->AddWindow(a);
    stack->AddWindow(b);
    Reset();
    stack->RemoveWindow();
    EXPECT_EQ(log, (std::vector<std::string>{"B.hide", "WINDOW_HIDE", "WINDOW_SHOW", "A.show"}));
    // The window uncovered by a pop plays the open sound as well, just like a newly pushed one.
    EXPECT_EQ(Sounds("open_window"), 1);
    Reset();
    stack->RemoveWindow();
    EXPECT_EQ(log, (std::vector<std::string>{"A.hide", "WINDOW_HIDE"}));
    EXPECT_EQ(stack->CurrentWindow(), nullptr);
    EXPECT_FALSE(stack->HasWindows());
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(stack->GetLastWindowName(), "");
    Reset();
    // On an empty stack all three calls do nothing: no window call and no event reaches the log.
    stack->RemoveWindow();
    stack->CloseWindow();
    stack->RecreateWindow();
    EXPECT_TRUE(log.empty());
}

// D is a TestWindow by inheritance, yet asking for TestWindow does not find it and removing
// TestWindow leaves it on the stack.
TEST_F(WindowStackTest, ExactTypeQueriesIgnoreSubclasses) {
    auto* derived = Make<DerivedWindow>("D");
    stack->AddWindow(derived);
    EXPECT_FALSE(stack->HasWindowType<TestWindow>());
    EXPECT_TRUE(stack->HasWindowType<DerivedWindow>());
    stack->RemoveWindowType<TestWindow>();
    EXPECT_EQ(Stack(), (std::vector<IWindow*>{derived}));
}

TEST_F(WindowStackTest, RemoveWindowTypeOnTopPops) {
    stack->AddWindow(a);
    auto* derived = Make<DerivedWindow>("D");
    stack->AddWindow(derived);
    Reset();
    stack->RemoveWindowType<DerivedWindow>();
    EXPECT_EQ(log, (std::vector<std::string>{"D.hide", "WINDOW_HIDE", "WINDOW_SHOW", "A.show"}));
    // Only A should be left, so one more pop has to empty the stack.
    stack->RemoveWindow();
    EXPECT_FALSE(stack->HasWindows());
}

TEST_F(WindowStackTest, RemoveWindowTypeBelowLeavesTheShownWindowAlone) {
    auto* derived = Make<DerivedWindow>("D");
    stack->AddWindow(derived);
    stack->AddWindow(a);
    Reset();
    stack->RemoveWindowType<DerivedWindow>();
    // The covered window is not hidden again: that would switch the shown
    // window's multi-touch and colliders back on.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(Stack(), (std::vector<IWindow*>{a}));
    EXPECT_EQ(stack->CurrentWindow(), a);
}

// Clear hides from the bottom up and raises no events. Nothing is shown in between, hence no open
// sound. ForceClear only forgets the entries.
TEST_F(WindowStackTest, ClearHidesEveryWindowForceClearHidesNone) {
    stack->AddWindow(a);
    stack->AddWindow(b);
    Reset();
    stack->Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"A.hide", "B.hide"}));
    EXPECT_FALSE(stack->HasWindows());
    EXPECT_EQ(Sounds("open_window"), 0);

    stack->AddWindow(a);
    Reset();
    stack->ForceClear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stack->CurrentWindow(), nullptr);
}

TEST_F(WindowStackTest, DestroyedWindowsDropOutOfTheStack) {
    stack->AddWindow(a);
    stack->AddWindow(b);
    engine::Destroy(a->gameObject());
    // The step lets the destruction take effect before the stack is read.
    game.Step();
    EXPECT_EQ(Stack(), (std::vector<IWindow*>{b}));
    engine::Destroy(b->gameObject());
    game.Step();
    EXPECT_EQ(stack->CurrentWindow(), nullptr);
    stack->RemoveWindow();  // nothing to call
    EXPECT_FALSE(stack->HasWindows());
}

// The map scene's Back key, with the exit window from its template.
class BackKeyTest : public WindowStackTest {
protected:
    // The base SetUp comes first because it creates the stack and the log that the windows here
    // depend on.
    void SetUp() override {
        WindowStackTest::SetUp();
        auto* canvas = engine::RectTransform::Create("Windows");
        creator = canvas->gameObject()->AddComponent<WindowsCreator>();
        creator->windows = WindowsCreator::DefaultTemplates();
        dialog = Make<TestWindow>("Dialog");
        // Emptying this template keeps Create from building the real dialog; the recording window
        // is put in its slot afterwards.
        creator->windows[static_cast<size_t>(WindowType::DialogWindow)] = {};
        creator->Create();
        creator->Set(WindowType::DialogWindow, dialog);
        ui = Make<UIController>("UI");
        ui->windowsCreator = engine::Ref<WindowsCreator>(creator);
        game.Step();  // Start clears DisableBackButton
    }
    // The press is handled during the step, so the stack shows the result only after both calls.
    void Back() {
        game.PressBack();
        game.Step();
    }
    WindowsCreator* creator = nullptr;
    TestWindow* dialog = nullptr;
    UIController* ui = nullptr;
};

TEST_F(BackKeyTest, EmptyStackOpensTheExitWindowAndBackPopsIt) {
    ASSERT_NE(creator->ExitWindow(), nullptr);
    // The creator has already built the exit window, but inactive; the first Back press activates
    // that same object.
    EXPECT_FALSE(creator->ExitWindow()->gameObject()->activeSelf());
    Back();
    EXPECT_EQ(stack->CurrentWindow(), creator->ExitWindow());
    EXPECT_TRUE(creator->ExitWindow()->gameObject()->activeSelf());
    Back();
    EXPECT_FALSE(stack->HasWindows());
    EXPECT_FALSE(creator->ExitWindow()->gameObject()->activeSelf());
}

// The log has no "A.close" entry: Back pops the stack and does not go through the window's Close.
TEST_F(BackKeyTest, PopsWithoutTheWindowsOwnClose) {
    stack->AddWindow(a);
    Reset();
    Back();
    EXPECT_EQ(log, (std::vector<std::string>{"A.hide", "WINDOW_HIDE"}));
}

TEST_F(BackKeyTest, IgnoredOverTheDialogAndWhileDisabled) {
    stack->AddWindow(dialog);
    Back();
    EXPECT_EQ(stack->CurrentWindow(), dialog);
    // An empty stack is the case where Back would open the exit window, so a stack that stays
    // empty proves the flag was obeyed. The flag is set only now because Start clears it.
    stack->ForceClear();
    GameManager::DisableBackButton = true;
    Back();
    EXPECT_FALSE(stack->HasWindows());
}

TEST_F(BackKeyTest, EmptyTemplateEntriesLeaveOnlyThatWindowEmpty) {
    auto* other = engine::RectTransform::Create("OtherWindows")
                      ->gameObject()
                      ->AddComponent<WindowsCreator>();
    other->windows = WindowsCreator::DefaultTemplates();
    // Proves that the template exists by default, so the null below comes from emptying it.
    ASSERT_TRUE(other->windows[static_cast<size_t>(WindowType::PlovenVideoAdLoadingWindow)]);
    other->windows[static_cast<size_t>(WindowType::PlovenVideoAdLoadingWindow)] = {};
    other->Create();
    EXPECT_EQ(other->Get(WindowType::PlovenVideoAdLoadingWindow), nullptr);
    EXPECT_NE(other->GameGuideWindow(), nullptr);
    EXPECT_NE(other->ConfirmationWindow(), nullptr);
    EXPECT_NE(other->Get(WindowType::SettingsWindow), nullptr);
    EXPECT_NE(other->Get(WindowType::NotificationWindow), nullptr);
    // The controller is pointed at the creator with the gap, so Push meets the missing window.
    ui->windowsCreator = engine::Ref<WindowsCreator>(other);
    ui->Push(WindowType::PlovenVideoAdLoadingWindow);  // no template: logged, nothing pushed
    EXPECT_FALSE(stack->HasWindows());
}

// The controller is registered without the test assigning it, and the slot does not keep a
// dangling pointer after the object is destroyed.
TEST_F(BackKeyTest, UiSlotReadsEmptyOnceTheFacadeIsGone) {
    EXPECT_EQ(GameManager::UIController.Get(), ui);
    engine::Destroy(ui->gameObject());
    game.Step();
    EXPECT_FALSE(GameManager::UIController);
}

TEST_F(BackKeyTest, BackdropBlurFollowsTheWindow) {
    auto* cam = engine::GameObject::Create("MapCamera")->AddComponent<engine::Camera>();
    auto* backdrop = engine::RectTransform::Create("Blend");
    auto* blend = backdrop->gameObject()->AddComponent<MobileBlurBlend>();
    blend->blurCamera = engine::Ref<engine::Camera>(cam);
    // Starts inactive so that the check after ShowExitWindow sees a real change.
    backdrop->gameObject()->SetActive(false);
    ui->mobileBlurBlend = engine::Ref<MobileBlurBlend>(blend);
    ui->ShowExitWindow();
    EXPECT_TRUE(cam->blur().enabled);
    EXPECT_TRUE(backdrop->gameObject()->activeSelf());
    stack->RemoveWindow();
    EXPECT_FALSE(cam->blur().enabled);
    EXPECT_FALSE(backdrop->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
