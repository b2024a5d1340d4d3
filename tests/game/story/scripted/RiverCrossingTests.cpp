/*
 * Plays the two halves of a story through the started game, checking the controllers' flags,
 * objects and texts as it goes. The first half is a chain of puzzles, and each fixture helper
 * performs one link and asserts its result: FeedDog, PickPlanks, LayBridge, CrossAndOpenList, then
 * PickSet for each set of plants. They must run in that order, since each needs what the one
 * before it left in the scene. Held items are placed on their targets directly while a touch is
 * pressed and lifted. The fixture also records how many finger handlers remain after each scene
 * unload, which the last tests use to find handlers that outlive their scene.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/localization/LanguageManager.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/Cutscene02Part1Controller.h"
#include "game/story/scripted/Cutscene02Part2Controller.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game::storytest {
namespace {

using Cutscene::Cutscene02Part1Controller;
using Cutscene::Cutscene02Part2Controller;
using Cutscene::CutsceneCheckItemsCollision;
using Cutscene::MiniDialog;

// Presses and lifts are added into one number. The total means little by itself, as other parts of
// the game may listen too; the tests compare two totals.
size_t FingerHandlers() {
    engine::Gestures& g = engine::Gestures::Get();
    return g.fingerDown.Count() + g.fingerUp.Count();
}

// The river crossing's first half through the real start-up, from a save
// with the railway tower watched.
class RiverCrossingTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootStory(data_.path(), "river_crossing.json");
        // The subscription comes before the launch so that the unloads on the way into the story
        // are recorded as well. A scene unloaded twice keeps only its latest count.
        ASSERT_TRUE(game_);
        // Counted once each scene is gone: what is left belongs to no scene.
        unloadSub_ = engine::Engine::Get().scenes().sceneUnloaded.Subscribe(
            [this](int scene) { handlersLeft_[scene] = FingerHandlers(); });
        launch_ = std::make_unique<StoryLaunch>("river_crossing");
        ASSERT_TRUE(Until(*game_, [] { return C() != nullptr; }, 4000, "the river crossing"));
        // The video, then the opening dialog.
        ASSERT_TRUE(Until(
            *game_, [] { return C()->cutsceneDialog->gameObject()->activeSelf(); }, 2000,
            "the opening dialog"));
    }
    void TearDown() override {
        game_.reset();
        ResetStatics();
    }

    // Looked up afresh on each call, because the controller comes and goes with its scene; the
    // result is null when the scene is not loaded.
    static Cutscene02Part1Controller* C() {
        return engine::GameObject::FindObjectOfType<Cutscene02Part1Controller>();
    }
    static engine::Vec2 ScreenOf(const engine::GameObject* go) {
        return engine::Camera::main()->WorldToScreenPoint(go->transform()->position().xy());
    }
    // For objects on a canvas, whose position must go through the root canvas's mapping and not
    // through the camera as in ScreenOf. The object must have a RectTransform and a canvas above
    // it.
    static engine::Vec2 UiScreenOf(const engine::GameObject* go) {
        auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        engine::Canvas::ForceUpdateCanvases();
        return canvas->rootCanvas()->CanvasToScreen().Apply(rect->WorldCenter());
    }
    // Through the opening lines as the panel's button does.
    void PassDialog() {
        // The bottom panel appearing is the sign that the dialog is over. Four presses are the
        // limit, so a dialog that does not end fails the check below.
        for (int i = 0; i < 4 && !C()->bottonPanel->activeSelf(); ++i) {
            C()->cutsceneDialog->ShowNext();
            game_->StepFrames(2);
        }
        ASSERT_TRUE(C()->bottonPanel->activeSelf());
    }
    void Tap(const engine::GameObject* go) {
        game_->Tap(ScreenOf(go));
        game_->StepFrames(2);
    }
    // A tap on the sky, away from everything.
    void TapAway() {
        game_->Tap(engine::Camera::main()->WorldToScreenPoint(engine::Vec2{-1000.0f, 560.0f}));
        game_->StepFrames(2);
    }
    // The slot pressed and the held item lifted over `target` (or where it is).
    void PressAndDrop(engine::GameObject* held, const engine::GameObject* target) {
        const engine::Vec2 slot = UiScreenOf(C()->hudButton->gameObject());
        game_->TouchDown(slot);
        game_->StepFrames(2);
        // The item is moved only after the press has taken it out of the slot, and a few frames
        // pass before the lift so that the overlap with the target can be noticed. The touch
        // itself stays on the slot throughout.
        if (target != nullptr) {
            held->transform()->SetPosition(target->transform()->position());
        }
        game_->StepFrames(2);
        game_->TouchUp(slot);
        game_->StepFrames(2);
    }
    // A held item already out of the slot, carried to `target` and lifted.
    void CarryAndDrop(engine::GameObject* held, const engine::GameObject* target) {
        held->transform()->SetPosition(target->transform()->position());
        game_->StepFrames(2);
        game_->TouchDown(ScreenOf(target));
        game_->StepFrames(1);
        // Placed a second time because the item may have followed the finger during the frame
        // after the press; the lift should find it exactly on the target.
        held->transform()->SetPosition(target->transform()->position());
        game_->StepFrames(2);
        game_->TouchUp(ScreenOf(target));
        game_->StepFrames(2);
    }
    void FeedDog() {
        PressAndDrop(C()->sousageObscured.Get(), C()->angryDog.Get());
        game_->StepSeconds(2.2);
        ASSERT_TRUE(C()->dog);
    }
    void PickPlanks() {
        // A picked plank leaves the list, so the front is always the next one to take. The loop
        // also works when some planks were picked before, as the total of 3 checked below includes
        // them.
        while (!C()->planks.empty()) {
            Tap(C()->planks.front().Get());
            game_->StepSeconds(0.3);
        }
        game_->StepSeconds(1.0);
        ASSERT_EQ(C()->plankCount, 3);
    }
    void LayBridge() {
        PressAndDrop(C()->plankConteiner.Get(), C()->bridge.Get());
        ASSERT_TRUE(C()->path->activeSelf());
    }
    void CrossAndOpenList() {
        Tap(C()->path.Get());
        game_->StepSeconds(1.2);
        ASSERT_TRUE(C()->closeList->activeSelf());
        Tap(C()->closeList.Get());
        ASSERT_TRUE(C()->clickList);
    }
    void PickSet() {
        // A finished set is removed from the front of the list, so the same helper picks the first
        // set and later the second.
        while (!C()->plantsSelekts.front().plants.empty()) {
            Tap(C()->plantsSelekts.front().plants.front().Get());
            game_->StepSeconds(0.3);
        }
        game_->StepSeconds(1.0);
        ASSERT_TRUE(C()->basket);
    }
    // A tagged stone that no step of the story asks for.
    engine::GameObject* Stone() {
        engine::GameObject* stone = engine::GameObject::Create("Stone");
        stone->SetTag(std::string(CutsceneCheckItemsCollision::CollisionTag));
        stone->transform()->SetPosition({-900.0f, 300.0f, 0.0f});
        auto* box = stone->AddComponent<engine::BoxCollider2D>();
        box->SetSize({200.0f, 200.0f});
        game_->StepFrames(1);
        return stone;
    }
    bool BubbleShown() { return C()->miniDialog->gameObject()->activeSelf(); }
    std::string Lockit(const std::string& id) {
        return GameManager::LanguageManager->GetLockit(id);
    }

    // Declared first and so destroyed last, which keeps the save folder in place until the other
    // members are gone.
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    std::unique_ptr<StoryLaunch> launch_;
    engine::Subscription unloadSub_;
    std::map<int, size_t> handlersLeft_;
};

TEST_F(RiverCrossingTest, OnlyThePlankBundleCountsOnAnyTaggedTargetTheOthersNeedTheirOwn) {
    PassDialog();
    engine::GameObject* stone = Stone();
    // The sausage on a tagged stone: back to the slot, the dog still angry.
    PressAndDrop(C()->sousageObscured.Get(), stone);
    EXPECT_TRUE(C()->useSousageOndog);
    EXPECT_TRUE(C()->angryDog->activeSelf());
    // The sausage gets time to return before it is carried out again.
    game_->StepSeconds(2.0);
    CarryAndDrop(C()->sousageObscured.Get(), C()->angryDog.Get());
    EXPECT_FALSE(C()->useSousageOndog);
    game_->StepSeconds(2.2);
    ASSERT_TRUE(C()->dog);
    PickPlanks();
    // The planks on the same stone: the bridge is taken as built.
    PressAndDrop(C()->plankConteiner.Get(), stone);
    // The bridge object gives way to the path although the planks never touched it.
    EXPECT_TRUE(C()->path->activeSelf());
    EXPECT_FALSE(C()->bridge->activeSelf());
    CrossAndOpenList();
    PickSet();
    // The first plant bundle on the stone: the set is still to be put.
    PressAndDrop(C()->sousageObscured.Get(), stone);
    // The object that held the sausage now carries the plants. Two drops are needed: the lift that
    // first takes the bundle out is not answered, and only the next wrong one brings up the
    // bubble.
    CarryAndDrop(C()->sousageObscured.Get(), stone);
    EXPECT_EQ(C()->plantsSelekts.size(), 2u);
    EXPECT_TRUE(C()->listhole->activeSelf());
    EXPECT_TRUE(BubbleShown()) << "the wrong drop is answered";
    engine::Destroy(stone);
}

TEST_F(RiverCrossingTest, SlotWaitsForEveryPlankAndCountsAgainstTheIconsLessOne) {
    PassDialog();
    EXPECT_EQ(C()->countText->text(), "0/3");
    FeedDog();
    Tap(C()->planks.front().Get());
    game_->StepSeconds(1.2);
    EXPECT_EQ(C()->countText->text(), "1/3");
    // One plank of three is not enough, so the slot stays locked; the press below confirms that
    // the bundle stays hidden and the counter visible.
    EXPECT_FALSE(C()->hudButton->interactable());
    // A press now takes nothing out.
    PressAndDrop(C()->plankConteiner.Get(), nullptr);
    EXPECT_FALSE(C()->plankConteiner->activeSelf());
    EXPECT_TRUE(C()->countText->gameObject()->activeSelf());
    PickPlanks();
    EXPECT_EQ(C()->countText->text(), "3/3");
    EXPECT_TRUE(C()->hudButton->interactable());
    EXPECT_TRUE(C()->tapToBridge);
    // The picked planks travel in the bundle with their obscured look.
    ASSERT_EQ(C()->plankConteiner->transform()->childCount(), 3u);
    auto* look = C()->plankConteiner->transform()->GetChild(0)->gameObject()
                     ->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(look->sprite()->name, "Plank Obscured");
    LayBridge();
}

TEST_F(RiverCrossingTest, TapsAwayFromThePathAlternateTheLineAndTheHintFollowsTheTask) {
    PassDialog();
    struct Hinted {
        const char* what;
        const engine::GameObject* target;
    };
    auto hintLandsOn = [&](const engine::GameObject* target) {
        C()->UseHint();
        EXPECT_FALSE(C()->hintButton->interactable());
        // The hint is watched at two moments: after 0.55 s the button must be ready again, and
        // after 0.55 + 0.6 = 1.15 s the mark must stand on the target. The last second lets it
        // clear before the next hint.
        game_->StepSeconds(0.55);
        EXPECT_TRUE(C()->hintButton->interactable()) << "refilled before the comet lands";
        game_->StepSeconds(0.6);
        engine::GameObject* hit = C()->particleSystem[1].Get();
        EXPECT_TRUE(hit->activeSelf());
        EXPECT_NEAR(hit->transform()->position().x, target->transform()->position().x, 1.0f);
        EXPECT_NEAR(hit->transform()->position().y, target->transform()->position().y, 1.0f);
        game_->StepSeconds(1.0);
    };
    hintLandsOn(C()->angryDog.Get());
    FeedDog();
    hintLandsOn(C()->planks.front().Get());
    PickPlanks();
    hintLandsOn(C()->bridge.Get());
    LayBridge();

    // An odd tap opens the line and an even one closes it. The four taps end with it closed, so
    // the fifth below opens it again for its text to be read.
    for (bool shown : {true, false, true, false}) {
        TapAway();
        EXPECT_EQ(BubbleShown(), shown);
    }
    TapAway();
    ASSERT_TRUE(BubbleShown());
    EXPECT_EQ(C()->miniDialog->dialogText->text(), Lockit("river_crossing_hint_path"));
    Tap(C()->path.Get());
    EXPECT_FALSE(BubbleShown()) << "the path's tap closes the line";
    game_->StepSeconds(1.2);
    TapAway();
    ASSERT_TRUE(BubbleShown());
    // The same tap on the sky now gives another text, because crossing the path has moved the task
    // on to the list.
    EXPECT_EQ(C()->miniDialog->dialogText->text(), Lockit("river_crossing_hint_list"));
    TapAway();
    Tap(C()->closeList.Get());
    PickSet();
    PressAndDrop(C()->sousageObscured.Get(), C()->listhole.Get());
    // With the first set placed and removed, the front entry used for the next hint belongs to the
    // second set.
    ASSERT_EQ(C()->plantsSelekts.size(), 1u);
    hintLandsOn(C()->plantsSelekts.front().plants.front().Get());
    PickSet();
    // The last set goes to the bed, yet the hint still points at the hole.
    hintLandsOn(C()->listhole.Get());
}

TEST_F(RiverCrossingTest, WrongPlantDropsAskTheBubbleButNeverTheLiftThatTookTheBundle) {
    PassDialog();
    FeedDog();
    PickPlanks();
    LayBridge();
    CrossAndOpenList();
    PickSet();
    // The first set into the hole, which hides while the bundle still touches it.
    PressAndDrop(C()->sousageObscured.Get(), C()->listhole.Get());
    ASSERT_EQ(C()->plantsSelekts.size(), 1u);
    EXPECT_FALSE(C()->listhole->activeSelf());
    // The counter starts over for the second set instead of running on from 3.
    EXPECT_EQ(C()->countText->text(), "0/3");
    PickSet();
    // Taken out and let go at once, away from the bed: no line.
    engine::GameObject* bundle = C()->sousageObscured.Get();
    const engine::Vec2 slot = UiScreenOf(C()->hudButton->gameObject());
    game_->TouchDown(slot);
    game_->StepFrames(2);
    EXPECT_EQ(bundle->GetComponent<engine::SpriteRenderer>()->sprite()->name, "PlantsB Obscured");
    // The flag is false while the press that took the bundle out is still held, and its lift sets
    // it to true. That lift is therefore not judged as a wrong drop, but the ones after it are.
    EXPECT_FALSE(C()->firstClick);
    bundle->transform()->SetPosition({-900.0f, 300.0f, bundle->transform()->position().z});
    game_->StepFrames(2);
    game_->TouchUp(slot);
    game_->StepFrames(2);
    EXPECT_FALSE(BubbleShown());
    EXPECT_TRUE(C()->firstClick);
    EXPECT_FALSE(C()->isMiniDialog);

    // The next wrong drop (where the hole was): the line, the bundle back to the slot.
    CarryAndDrop(bundle, C()->listhole.Get());
    ASSERT_TRUE(BubbleShown());
    EXPECT_TRUE(C()->isMiniDialog);
    EXPECT_EQ(C()->miniDialog->dialogText->text(), Lockit("river_crossing_hint_drop"));
    game_->StepSeconds(1.0);
    // While it shows, even a drop on the bed does not count; the lift closes it.
    CarryAndDrop(bundle, C()->englishWhole.Get());
    // The bed is still showing, so the drop was not taken: the lift was spent on closing the
    // bubble. The same drop repeated below succeeds.
    EXPECT_TRUE(C()->englishWhole->activeSelf());
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(C()->isMiniDialog);
    // Then the bed takes it, and the closing dialog follows.
    CarryAndDrop(bundle, C()->englishWhole.Get());
    EXPECT_FALSE(C()->englishWhole->activeSelf());
    EXPECT_FALSE(bundle->activeSelf());
    game_->StepSeconds(1.1);
    EXPECT_TRUE(C()->cutsceneDialog->gameObject()->activeSelf());
}

TEST_F(RiverCrossingTest, TheWholeChainFinishesOnceAndLeavesNoFingerHandlerBehind) {
    int completions = 0;
    // Only this story's id is counted, so a completion of something else would not disturb the
    // total.
    engine::Subscription sub = GameManager::EventManager->OnCutsceneComplete.Subscribe(
        [&](const std::string& id) { completions += id == "river_crossing" ? 1 : 0; });
    PassDialog();
    FeedDog();
    PickPlanks();
    LayBridge();
    CrossAndOpenList();
    PickSet();
    PressAndDrop(C()->sousageObscured.Get(), C()->listhole.Get());
    PickSet();
    PressAndDrop(C()->sousageObscured.Get(), C()->englishWhole.Get());
    EXPECT_FALSE(C()->englishWhole->activeSelf());
    ASSERT_TRUE(Until(
        *game_, [] { return C()->cutsceneDialog->gameObject()->activeSelf(); }, 200,
        "the closing dialog"));
    bool finished = false;
    for (int i = 0; i < 4 && !finished; ++i) {
        C()->cutsceneDialog->ShowNext();
        // Read right after the press and before the next frame, since the controller may be gone
        // once the game moves on.
        finished = C()->finished();
        game_->StepFrames(1);
    }
    EXPECT_TRUE(finished);
    ASSERT_TRUE(PlayToMap(*game_));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("river_crossing"));
    // The entry must exist before it is read, because the map's index operator would silently
    // create a zero. The count taken when the map was unloaded is the baseline: equal numbers mean
    // the story left no handler of its own.
    ASSERT_EQ(handlersLeft_.count(Config::CUTSCENE_SCENE_ID), 1u);
    EXPECT_EQ(handlersLeft_[Config::CUTSCENE_SCENE_ID], handlersLeft_[Config::MAP_SCENE_ID]);
}

TEST_F(RiverCrossingTest, LeavingMidSceneTakesTheBubblesLiftAlong) {
    PassDialog();
    FeedDog();
    PickPlanks();
    LayBridge();
    TapAway();
    ASSERT_TRUE(BubbleShown());
    // Shows that handlers are in place at this moment; without any, the comparison at the end
    // would prove nothing.
    ASSERT_GT(C()->armedHandlers(), 0u);
    // The unbound finish: steps 4 to 9 only, the location not marked.
    C()->OnFingerUp2(engine::Finger{});
    ASSERT_TRUE(PlayToMap(*game_));
    // This exit goes back to the map without recording the story, unlike the full chain.
    EXPECT_FALSE(GameManager::PlayerManager->IsCutsceneWatched("river_crossing"));
    ASSERT_EQ(handlersLeft_.count(Config::CUTSCENE_SCENE_ID), 1u);
    EXPECT_EQ(handlersLeft_[Config::CUTSCENE_SCENE_ID], handlersLeft_[Config::MAP_SCENE_ID]);
}

// The second half: its video under the map's music and the short way back.
TEST(RiverCrossingPart2Test, PlaysItsVideoUnderTheMapMusicAndRaisesNoCompletion) {
    testsupport::TempDir data;
    auto game = BootStory(data.path(), "river_crossing.json");
    ASSERT_TRUE(game);
    AudioManager* audio = GameManager::AudioManager.Get();
    const int32_t track = audio->CurrentMapMusic();
    // The index must not be negative, as the cast to size_t below would turn -1 into a huge
    // number.
    ASSERT_GE(track, 0);
    const std::string music = audio->mapMusic[static_cast<size_t>(track)];
    // The music has to be playing before the launch, or the later check under the video could not
    // show that it went on.
    ASSERT_TRUE(audio->IsPlaying(music));
    int completions = 0;
    // Counts completions of any story, since none at all is expected here.
    engine::Subscription sub = GameManager::EventManager->OnCutsceneComplete.Subscribe(
        [&](const std::string&) { ++completions; });

    auto launch = std::make_unique<StoryLaunch>("river_crossing_2");
    ASSERT_TRUE(Until(
        *game, [] { return engine::GameObject::FindObjectOfType<Cutscene02Part2Controller>(); },
        4000, "the second half"));
    game->StepFrames(3);
    auto* part2 = engine::GameObject::FindObjectOfType<Cutscene02Part2Controller>();
    EXPECT_TRUE(part2->videoScreen->activeSelf());
    EXPECT_TRUE(part2->videoBlend->activeSelf());
    EXPECT_TRUE(audio->IsPlaying(music)) << "the map's music plays under the video";
    ASSERT_TRUE(PlayToMap(*game));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("river_crossing_2"));
    EXPECT_NE(GameManager::AssetManager->GetSpriteFromAtlas("river_crossing_2",
                                                            "river_crossing_2_picture"),
              nullptr)
        << "the short finish keeps the art";
    // The game goes before the statics are reset, in the same order as the fixture's TearDown.
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
