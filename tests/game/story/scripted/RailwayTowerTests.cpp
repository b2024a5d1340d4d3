/*
 * Drives two story scenes with simulated touches and checks their controllers' public state after
 * each step. The fixture boots the game for each test, launches a story by id and offers helpers
 * that build on each other: ToCrowbar plays up to the first puzzle, and ToRakeInSlot goes on from
 * there to the second. The controller's stage is the main thread: helpers act, step some frames,
 * then require the stage they expect. Completion events gather in completed_, so a test can tell a
 * finish that raises one from a finish that does not.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/Cutscene01Part1Controller.h"
#include "game/story/scripted/Cutscene01Part2Controller.h"
#include "game/story/scripted/ScriptedCutscene.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep15AndHalfController.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace game::storytest {
namespace {

using Cutscene::Cutscene01Part1Controller;
using Cutscene::Cutscene01Part2Controller;
using Cutscene::ScriptedCutscene;
using Stage = Cutscene01Part2Controller::Stage;

engine::Vec2 WorldScreen(const engine::GameObject* go) {
    return engine::Camera::main()->WorldToScreenPoint(go->transform()->position().xy());
}

// Gives the centre of a UI element on the screen. Canvases are updated first so that the rectangle
// is current, and the point goes through the root canvas's mapping even when the element sits
// under a nested canvas. The component needs a RectTransform and a canvas above it.
engine::Vec2 UiScreen(const engine::Component* c) {
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter());
}

// The railway tower's stories played through the real start-up from a save
// that unlocked both, with the tutorial skipped.
class RailwayTowerTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests use game_
    // without checking it. Completed ids are kept in order of arrival, duplicates included.
    void SetUp() override {
        game_ = BootStory(data_.path(), "story_railway_tower.json");
        ASSERT_TRUE(game_);
        completions_ = GameManager::EventManager->OnCutsceneComplete.Subscribe(
            [this](const std::string& id) { completed_.push_back(id); });
    }
    void TearDown() override {
        // The callback captures this fixture and hangs on the game's event manager, so it is
        // released before the game goes; the statics are reset last.
        completions_.Reset();
        game_.reset();
        ResetStatics();
    }

    // Starts a story and steps the game until its controller exists. ASSERT cannot be used in a
    // function that returns a value, so a timeout is only recorded and null comes back for the
    // caller to check. Launching again replaces launch_, and the new object is built before the
    // old one is destroyed.
    template <typename T>
    T* Launch(const std::string& id) {
        launch_ = std::make_unique<StoryLaunch>(id);
        EXPECT_TRUE(Until(
            *game_, [] { return engine::GameObject::FindObjectOfType<T>() != nullptr; }, 4000, id));
        return engine::GameObject::FindObjectOfType<T>();
    }
    static Cutscene01Part2Controller* Tower() {
        return engine::GameObject::FindObjectOfType<Cutscene01Part2Controller>();
    }
    // The scene may still be loading while this polls, hence the null check before the stage is
    // read.
    bool UntilStage(Stage stage, int frames = 600) {
        return Until(
            *game_, [stage] { return Tower() != nullptr && Tower()->stage() == stage; }, frames,
            "the tower's next stage");
    }
    // Lines turned as the panel's button does, until the stage moves on.
    void TurnLines(Stage from) {
        // Six presses are the limit: a stage that never moves on fails the check below instead of
        // looping forever.
        for (int i = 0; i < 6 && Tower()->stage() == from; ++i) {
            Tower()->cutsceneDialogs->ShowNext();
            game_->StepFrames(2);
        }
        ASSERT_NE(Tower()->stage(), from);
    }
    // The video, both dialogs: the crowbar waits in the slot.
    void ToCrowbar() {
        ASSERT_NE(Launch<Cutscene01Part2Controller>("railway_tower_2"), nullptr);
        ASSERT_TRUE(UntilStage(Stage::FirstDialog));
        TurnLines(Stage::FirstDialog);
        TurnLines(Stage::SecondDialog);
        ASSERT_EQ(Tower()->stage(), Stage::CrowbarArmed);
    }
    // A finger from one screen point to another over a few frames.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        game_->TouchDown(from);
        game_->StepFrames(1);
        // Eight equal moves with a frame after each, so the game sees the finger travel instead of
        // jump. From x 0 to x 80 it passes 10, 20 and so on up to 80, and is lifted there.
        for (int i = 1; i <= 8; ++i) {
            game_->TouchMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            game_->StepFrames(1);
        }
        game_->TouchUp(to);
        game_->StepFrames(2);
    }
    engine::Vec2 Slot() { return UiScreen(Tower()->inventoryButton.Get()); }
    void Tap(const engine::GameObject* go) {
        game_->Tap(WorldScreen(go));
        game_->StepFrames(2);
    }
    // The door open, the wood moved and the rake flown into the slot.
    void ToRakeInSlot() {
        ToCrowbar();
        Drag(Slot(), WorldScreen(Tower()->closedDoor.Get()));
        ASSERT_EQ(Tower()->stage(), Stage::WoodAndRake);
        Tap(Tower()->woodOnObject.Get());
        Tap(Tower()->rakeObject.Get());
        ASSERT_EQ(Tower()->stage(), Stage::RakeFlying);
        // The stage is checked on both sides of this wait, which shows that the rake arrives after
        // a flight and not with the tap itself.
        game_->StepSeconds(1.1);
        ASSERT_EQ(Tower()->stage(), Stage::RakeInSlot);
    }
    engine::Vec3 HintLanding() {
        Tower()->UseHint();
        game_->StepSeconds(1.1);
        EXPECT_TRUE(Tower()->hit->activeSelf());
        return Tower()->hit->transform()->position();
    }

    // Declared first and so destroyed last: the folder with the save outlives the other members.
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    std::unique_ptr<StoryLaunch> launch_;
    engine::Subscription completions_;
    std::vector<std::string> completed_;
};

// The tower's opening video is heard: its sample file has a sound track, the
// track reaches the audio backend while the video plays, at the music volume
// of the settings and silent with the music off.
TEST_F(RailwayTowerTest, TheOpeningVideosSoundIsHeardAtTheMusicVolume) {
    engine::NullAudioBackend* backend = engine::AudioSystem::Current().nullBackend();
    ASSERT_NE(backend, nullptr);
    // The real decoder, as the app plays videos (the harness's stand-in has no sound).
    engine::VideoPlayer::SetBackend("ffmpeg");
    AudioManager* audio = GameManager::AudioManager.Get();
    audio->SetVolume(AudioManager::MusicVolume, 1.0f);
    ASSERT_NE(Launch<Cutscene01Part1Controller>("railway_tower_1"), nullptr);
    const std::string clip = "railway_tower_1_intro";

    // The stored file's sound: 16-bit samples of an audible tone past the
    // 44 bytes of the WAV header.
    std::unique_ptr<engine::VideoDecoder> decoder = engine::VideoDecoder::Create("ffmpeg");
    std::string error;
    ASSERT_TRUE(decoder->Open(Cutscene::CutsceneLoader::VideoPath(clip + ".m4v").string(), &error))
        << error;
    EXPECT_TRUE(decoder->info().hasAudio);
    const engine::Bytes wav = decoder->DecodeAudio();
    // More than 4000 bytes past the header means over 2000 samples, so the loop below has enough
    // data for its peak to mean something.
    ASSERT_GT(wav.size(), 44u + 4000u);
    int peak = 0;
    // The low byte comes first: 0x30 then 0x11 gives 0x1130, or 4400. Testing at + 1 keeps an odd
    // last byte from being read as half a sample.
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        const auto v = static_cast<int16_t>(wav[at] | (wav[at + 1] << 8));
        // Widened to int first, since -32768 has no positive counterpart in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 2000);

    ASSERT_TRUE(Until(
        *game_, [&] { return backend->CurrentGain(clip) >= 0.0f; }, 600, "the video's sound"));
    game_->StepFrames(2);
    const float loud = backend->CurrentGain(clip);
    EXPECT_GT(loud, 0.5f);
    audio->SetVolume(AudioManager::MusicVolume, 0.5f);
    // The volume is set on the manager but read at the backend, so frames are stepped to let the
    // change reach the playing clip.
    game_->StepFrames(2);
    const float half = backend->CurrentGain(clip);
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, loud);
    // The effects' volume is not the video's.
    audio->SetVolume(AudioManager::SfxVolume, 0.0f);
    game_->StepFrames(2);
    EXPECT_FLOAT_EQ(backend->CurrentGain(clip), half);
    audio->SetVolume(AudioManager::MusicVolume, 0.0f);
    game_->StepFrames(2);
    EXPECT_LT(backend->CurrentGain(clip), 1e-3f);
}

TEST_F(RailwayTowerTest, FirstVisitTurnsLinesOnAnyLiftAndLeavesWithoutCompletingOrDroppingArt) {
    Cutscene01Part1Controller* c = Launch<Cutscene01Part1Controller>("railway_tower_1");
    ASSERT_NE(c, nullptr);
    ::game::CutsceneDialogs* lines = c->cutsceneDialogs.Get();
    // A tap during the video turns nothing.
    game_->StepFrames(5);
    // If the dialog had already begun, the tap below would test something else, so the test stops
    // here.
    ASSERT_FALSE(c->dialogStarted());
    game_->Tap({20, 20});
    game_->StepFrames(2);
    EXPECT_EQ(lines->currentDialog, -1);
    ASSERT_TRUE(Until(
        *game_, [c] { return c->dialogStarted(); }, 600, "the dialog"));
    EXPECT_TRUE(c->blurBlend->activeSelf());
    EXPECT_FALSE(c->videoBlend->activeSelf());
    EXPECT_FALSE(c->videoPlayer->gameObject()->activeSelf());
    EXPECT_EQ(lines->currentDialog, 0);
    const size_t count = lines->dialogs.size();
    ASSERT_EQ(count, 3u);
    // There are three lines and the first, index 0, is already up. Taps 1 and 2 show indexes 1 and
    // 2; the third has no line left to show and ends the dialog, so no index is checked after it.
    for (size_t i = 1; i <= count; ++i) {
        game_->Tap({20, 20});
        game_->StepFrames(2);
        if (i < count) {
            EXPECT_EQ(lines->currentDialog, static_cast<int>(i));
        }
    }
    ASSERT_TRUE(PlayToMap(*game_));
    EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("railway_tower_1"));
    EXPECT_TRUE(completed_.empty()) << "the short finish raises no completion";
    // The second visit ends the other way: after its full finish the same sprite name in its own
    // atlas gives null.
    EXPECT_NE(GameManager::AssetManager->GetSpriteFromAtlas("railway_tower_1", "Door Closed"),
              nullptr)
        << "the short finish keeps the location's art";
}

TEST_F(RailwayTowerTest, CrowbarOpensTheDoorOverAnyTaggedObjectAndBouncesBackElsewhere) {
    struct Case {
        const char* what;
        bool onCobweb;  // else beside the door first, then on the door
    };
    for (const Case& k : {Case{"the door after a miss", false}, Case{"the cobweb", true}}) {
        ToCrowbar();
        Cutscene01Part2Controller* t = Tower();
        engine::GameObject* crowbar = t->crowbarTransform->gameObject();
        // Taps on the wood and the rake do nothing while the door is shut.
        Tap(t->woodOnObject.Get());
        Tap(t->rakeObject.Get());
        EXPECT_TRUE(t->woodOnObject->activeSelf()) << k.what;
        EXPECT_FALSE(t->woodOffObject->activeSelf()) << k.what;
        EXPECT_TRUE(t->rakeObject->activeSelf()) << k.what;
        EXPECT_FALSE(t->useRakeOnTheSpiderWeb) << k.what;

        if (!k.onCobweb) {
            // The offset is in world units and is converted to the screen afterwards, so the miss
            // keeps the same distance from the door whatever the screen size.
            const engine::Vec3 door = t->closedDoor->transform()->position();
            const engine::Vec2 beside = engine::Camera::main()->WorldToScreenPoint(
                engine::Vec2{door.x - 500.0f, door.y + 300.0f});
            Drag(Slot(), beside);
            EXPECT_EQ(t->stage(), Stage::CrowbarArmed) << k.what;
            EXPECT_TRUE(crowbar->activeSelf()) << "it stays out, armed";
            EXPECT_TRUE(t->chainOn->activeSelf());
            // Home in distance / 1000 s, on the slot's icon.
            game_->StepSeconds(1.2);
            // The slot belongs to a canvas and the crowbar to the world, so the slot's screen
            // point is turned back into world units before the two are compared.
            const engine::Vec2 home = engine::Camera::main()->ScreenToWorldPoint(Slot());
            EXPECT_NEAR(crowbar->transform()->position().x, home.x, 2.0f);
            EXPECT_NEAR(crowbar->transform()->position().y, home.y, 2.0f);
        }
        engine::GameObject* target = k.onCobweb ? t->scobwebObject.Get() : t->closedDoor.Get();
        Drag(UiScreen(t->inventoryButton.Get()), WorldScreen(target));
        // Both cases share these checks: a drop on the cobweb opens the door just as a drop on the
        // door does.
        EXPECT_EQ(t->stage(), Stage::WoodAndRake) << k.what;
        EXPECT_FALSE(t->useCrowbarOnTheDor);
        EXPECT_FALSE(crowbar->activeSelf());
        EXPECT_FALSE(t->closedDoor->activeSelf());
        EXPECT_FALSE(t->chainOn->activeSelf());
        EXPECT_TRUE(t->chainOff->activeSelf());
        EXPECT_TRUE(t->hintButton->gameObject()->activeSelf());
        EXPECT_EQ(t->iconImageTransform->gameObject()->GetComponent<engine::Image>()->sprite(),
                  t->rakeInventorySprite);
        // Further lifts no longer reach the crowbar.
        game_->Tap({20, 20});
        game_->StepFrames(2);
        EXPECT_FALSE(crowbar->activeSelf());
        if (!k.onCobweb) {
            // The next case launches the story again in the same game, so this one must first get
            // back to the map. The cobweb case is the last and leaves its scene to TearDown.
            ScriptedCutscene::ShortFinish();
            ASSERT_TRUE(PlayToMap(*game_));
        }
    }
}

TEST_F(RailwayTowerTest, HintGoesToTheDoorThenTheRakeThenTheDoorAgainOnceTheRakeIsTaken) {
    ToCrowbar();
    Cutscene01Part2Controller* t = Tower();
    // Both places are read up front, before the door is hidden and the rake taken.
    const engine::Vec3 door = t->closedDoor->transform()->position();
    const engine::Vec3 rake = t->rakeObject->transform()->position();
    struct Landing {
        const char* when;
        engine::Vec3 at;
    };
    // The mark is one object that moves from hint to hint, so each landing is copied when seen and
    // compared at the end.
    std::vector<Landing> landings;
    landings.push_back({"crowbar in the slot", HintLanding()});
    Drag(Slot(), WorldScreen(t->closedDoor.Get()));
    ASSERT_EQ(t->stage(), Stage::WoodAndRake);
    landings.push_back({"door open", HintLanding()});
    Tap(t->woodOnObject.Get());
    Tap(t->rakeObject.Get());
    EXPECT_FALSE(t->hit->activeSelf()) << "taking the rake clears the mark";
    game_->StepSeconds(1.1);
    ASSERT_EQ(t->stage(), Stage::RakeInSlot);
    // The door is hidden by now; its place still marks the rake's use.
    landings.push_back({"rake in the slot", HintLanding()});
    const engine::Vec3 expected[] = {door, rake, door};
    for (size_t i = 0; i < landings.size(); ++i) {
        EXPECT_NEAR(landings[i].at.x, expected[i].x, 1.0f) << landings[i].when;
        EXPECT_NEAR(landings[i].at.y, expected[i].y, 1.0f) << landings[i].when;
    }
}

TEST_F(RailwayTowerTest, RakeOnTheCobwebWaitsASecondThenClosingDialogVideoAndOneCompletion) {
    ToRakeInSlot();
    Cutscene01Part2Controller* t = Tower();
    engine::GameObject* rake = t->rakeInventoryObject.Get();
    // A miss brings it home and keeps it armed.
    Drag(Slot(), {30, 600});
    EXPECT_EQ(t->stage(), Stage::RakeArmed);
    EXPECT_TRUE(rake->activeSelf());
    // The rake needs time to fly home before the next drag starts from the slot.
    game_->StepSeconds(1.5);
    Drag(Slot(), WorldScreen(t->scobwebObject.Get()));
    EXPECT_EQ(t->stage(), Stage::Ending);
    EXPECT_FALSE(t->scobwebObject->activeSelf());
    EXPECT_FALSE(t->bottomPanel->activeSelf());
    EXPECT_FALSE(rake->activeSelf());
    // The tutorial is skipped in this save: straight to the 1 s wait.
    game_->StepSeconds(0.8);
    EXPECT_EQ(t->stage(), Stage::Ending);
    EXPECT_FALSE(t->cutsceneDialogs->gameObject()->activeSelf());
    // Together the two waits make 1.2 s. The stage must not have changed after 0.8 s and must have
    // changed now, which brackets the one-second wait from both sides.
    game_->StepSeconds(0.4);
    ASSERT_EQ(t->stage(), Stage::ClosingDialog);
    EXPECT_TRUE(t->blurBlend->activeSelf());
    // A stored tutorial callback running the ending later starts nothing new.
    t->ShowEndCutscene();
    // The count covers the ending that already ran, so it must still be 1 after the second call.
    EXPECT_EQ(t->endingsStarted(), 1);
    TurnLines(Stage::ClosingDialog);
    ASSERT_EQ(t->stage(), Stage::ClosingVideo);
    // The watched mark and the completion event come apart here: the mark is set once the closing
    // dialog is over, the event only after the video.
    EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("railway_tower_2"));
    EXPECT_TRUE(completed_.empty()) << "not before the closing video ends";
    // Extra presses on the panel's button after its last line change nothing.
    t->cutsceneDialogs->ShowNext();
    EXPECT_EQ(t->stage(), Stage::ClosingVideo);
    ASSERT_TRUE(PlayToMap(*game_));
    // Comparing the whole list checks the id and also that it was raised just once.
    EXPECT_EQ(completed_, std::vector<std::string>{"railway_tower_2"});
    EXPECT_EQ(GameManager::AssetManager->GetSpriteFromAtlas("railway_tower_2", "Door Closed"),
              nullptr);
}

TEST_F(RailwayTowerTest, OnceItsTutorialStepIsDoneTheStoryStartsNoStepAndEndsOnce) {
    // A player past the guided puzzle, the tour itself not finished.
    GameManager::PlayerManager->SetIsTutorialCompleted(false);
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // Clearing comes first; after the two calls below it would wipe the steps they add.
    tutorial->RemoveProgress();
    tutorial->AddCompletedStep("step15");
    tutorial->AddCompletedStep("step15AndHalf");
    ToRakeInSlot();
    ASSERT_NE(tutorial->Step15AndHalf.Get(), nullptr) << "the scene's step is registered";
    EXPECT_FALSE(tutorial->Step15AndHalf->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->InTutorialMode);
    Cutscene01Part2Controller* t = Tower();
    Drag(Slot(), WorldScreen(t->scobwebObject.Get()));
    ASSERT_EQ(t->stage(), Stage::Ending);
    // This is the same wait as with the tutorial skipped, so reaching the closing dialog now shows
    // that no tutorial step held the ending up.
    game_->StepSeconds(1.2);
    EXPECT_EQ(t->stage(), Stage::ClosingDialog);
    t->ShowEndCutscene();
    EXPECT_EQ(t->endingsStarted(), 1);
}

}  // namespace
}  // namespace game::storytest
