/*
 * Builds small story trees from JSON, starts them on a booted stage and checks the interactive
 * parts: the item bar, hints, two puzzles, trigger zones and idle animation loops. Helper
 * functions return pieces of JSON that name each other by path, and a tree turns them into live
 * objects that the tests look up by the same paths. Steps write entries such as "end:Use" to a
 * shared log, and counting them shows whether a step ran or ended. The log is shared state, so it
 * is cleared after the boot and again wherever a test reuses step names. Tests with several cases
 * destroy one tree and step two frames before building the next.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/story/interaction/AnimatorLoopController.h"
#include "game/story/interaction/HintAnimation.h"
#include "game/story/interaction/HintController.h"
#include "game/story/interaction/Inventory.h"
#include "game/story/interaction/PuzzleMinigame.h"
#include "game/story/interaction/SlotsMinigame.h"
#include "game/story/interaction/TriggerActivator.h"
#include "tests/game/story/StoryStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game::storytest {
namespace {

// Counts exact matches, so a step that ends twice gives 2 and is not taken for a single end.
int Count(const std::string& entry) {
    return static_cast<int>(std::count(Log().begin(), Log().end(), entry));
}

// The sprites have no content. The tests compare pointers, so each call has to give a new object.
engine::SpritePtr MakeSprite() {
    return std::make_shared<engine::Sprite>();
}

// The fields default to an empty object, which leaves the component with its own default values.
J Comp(const std::string& type, J fields = J::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootToStage(data_.path(), "story_lamplighter.json", "lamplighter");
        ASSERT_NE(game_, nullptr);
        // The boot itself can leave entries in the log, and they would be counted with those of
        // the test.
        Log().clear();
    }
    // The log is not cleared here because SetUp does that for the next test. The fallback switch
    // is static and outlives the game, so it is put back on by hand.
    void TearDown() override {
        game_.reset();
        ResetStatics();
        Cutscene::FallbackAction::Enabled = true;
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
};

// --- The bar ----------------------------------------------------------------

J Bar() {
    // The template for one slot, from which the bar makes a slot for each item added. Its
    // reference to Item is relative to the slot, so each copy points at its own picture.
    J slot = {
        {"name", "Slot"},
        {"components", J::array({Comp("RectTransform"), Comp("Image"),
                                 Comp("Cutscene.InventorySlot", {{"_itemImage", Ref("Item")}})})},
        {"children",
         J::array({{{"name", "Item"},
                    {"components", J::array({Comp("RectTransform"), Comp("Image")})}}})}};
    // References outside the template start at the tree's root, hence Bar/Content and not just
    // Content.
    J bar = Spot("Bar", {0.0f, -400.0f}, {},
                 {Comp("Cutscene.Inventory", {{"_contentTransform", Ref("Bar/Content")},
                                              {"_inventorySlotTemplate", {{"template", slot}}}})});
    // The slots are made under this child, which is where the tests look for them and their order.
    bar["children"] = J::array({Spot("Content", {0.0f, -400.0f})});
    return bar;
}

// The size gives the item a collider as well, which it needs in order to be grabbed.
J Item(const std::string& name, engine::Vec2 at) {
    return Spot(name, at, {50.0f, 50.0f}, {Comp("SpriteRenderer"), Comp("Cutscene.InventoryItem")});
}

J ItemStep(const std::string& name, const std::string& type, const std::string& item,
           J more = J::object()) {
    // The two references are the same for the steps that use the bar. Extra fields are laid over
    // them, so an extra with the same name would win.
    J fields = {{"_inventory", Ref("Bar")}, {"_item", Ref(item)}};
    for (auto& [k, v] : more.items()) {
        fields[k] = v;
    }
    return Node(name, type, fields);
}

TEST_F(InteractionTest, ADropBesideTheTargetsSendsTheItemBackAndOnTheOverlapItIsUsedOnce) {
    // The add step ends by itself, so right after the start the use step is the one waiting for a
    // drop.
    J story =
        Seq("Story",
            {ItemStep("Add", "Cutscene.AddItemAction", "Cup"),
             ItemStep("Use", "Cutscene.UseItemAction", "Cup", {{"_colliders", Refs({"A", "B"})}})});
    // Target A is centred on x = 0 and B on x = 40, each 100 wide. They overlap from -10 to 50,
    // and the later drop at x = 30 lies in both.
    Tree tree(Holder(
        story, {Bar(), Item("Cup", {300.0f, 200.0f}), Spot("A", {0.0f, 0.0f}, {100.0f, 100.0f}),
                Spot("B", {40.0f, 0.0f}, {100.0f, 100.0f})}));
    tree.Start();
    auto* item = tree.Get<Cutscene::InventoryItem>("Cup");
    auto* renderer = tree.Get<engine::SpriteRenderer>("Cup");
    auto* collider = tree.Get<engine::Collider2D>("Cup");
    auto* slot = tree.Get<Cutscene::Inventory>("Bar")->GetSlot(item);
    ASSERT_NE(slot, nullptr);
    auto* slotImage = slot->_itemImage.Get();
    // Read before the item is moved, as the place it has to come back to.
    const engine::Vec3 home = slot->transform()->position();
    // Resting over its slot: invisible, grabbable.
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(item->transform()->position().xy(), home.xy());

    item->OnSelect();
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(slotImage->enabled());
    // Far outside both targets. Letting go here must undo the grab: the renderer goes off, the
    // slot's picture comes back, and the collider stays on for another try.
    item->transform()->SetPosition({600.0f, 300.0f, 0.0f});
    item->OnDeselect();
    EXPECT_EQ(Count("end:Use"), 0);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(slotImage->enabled());
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(item->transform()->position().xy(), home.xy());

    // Inside both targets: the first listed takes it, once.
    item->OnSelect();
    item->transform()->SetPosition({30.0f, 0.0f, 0.0f});
    // Both colliders contain the drop point, so a use per target would log two ends instead of
    // one.
    item->OnDeselect();
    EXPECT_EQ(Count("end:Use"), 1);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_FALSE(collider->enabled());
    // The slot stays until a removal.
    EXPECT_NE(tree.Get<Cutscene::Inventory>("Bar")->GetSlot(item), nullptr);
}

TEST_F(InteractionTest, SlotsFollowTheirItemsLockAndUnlockAndTheThirdIsTheThirdChild) {
    // The hold step never ends by itself, which keeps the story running while the bar is handled
    // directly.
    J story = Seq("Story", {ItemStep("Add1", "Cutscene.AddItemAction", "One"),
                            ItemStep("Add2", "Cutscene.AddItemAction", "Two"),
                            ItemStep("Add3", "Cutscene.AddItemAction", "Three"), P("hold")});
    Tree tree(Holder(story,
                     {Bar(), Item("One", {0, 0}), Item("Two", {100, 0}), Item("Three", {200, 0})}));
    // The item's sprites are set before the start, because the start adds the items and creates
    // their slots.
    auto* three = tree.Get<Cutscene::InventoryItem>("Three");
    const engine::SpritePtr lockedItem = MakeSprite();
    const engine::SpritePtr openItem = MakeSprite();
    three->_inventoryLockedSprite = lockedItem;
    three->_inventoryUnlockedSprite = openItem;
    tree.Start();
    auto* bar = tree.Get<Cutscene::Inventory>("Bar");
    Cutscene::InventorySlot* slot = bar->GetSlot(three);
    ASSERT_NE(slot, nullptr);
    // Position in the bar is the order of the children, so the third item added must own the child
    // at index 2.
    const auto& children = tree.Find("Bar/Content")->transform()->children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[2], slot->transform());

    // Background sprites belong to the slot, not to the item, so they can be set just after the
    // slot exists.
    const engine::SpritePtr lockedBg = MakeSprite();
    const engine::SpritePtr openBg = MakeSprite();
    slot->_lockedSprite = lockedBg;
    slot->_unlockedSprite = openBg;
    // Locking changes two pictures together: the background from the slot's own pair and the item
    // picture from the item's pair.
    bar->Lock(three);
    EXPECT_EQ(slot->_bgImage->sprite(), lockedBg);
    EXPECT_EQ(slot->_itemImage->sprite(), lockedItem);
    bar->Unlock(three);
    EXPECT_EQ(slot->_bgImage->sprite(), openBg);
    EXPECT_EQ(slot->_itemImage->sprite(), openItem);

    // Removing the middle item must not disturb the mapping of the others: the third keeps the
    // very same slot object, not a new one.
    bar->Remove(tree.Get<Cutscene::InventoryItem>("Two"));
    EXPECT_EQ(bar->GetSlot(tree.Get<Cutscene::InventoryItem>("Two")), nullptr);
    EXPECT_EQ(bar->GetSlot(three), slot);
}

// --- Hints ------------------------------------------------------------------

// A root with a hint button, its controller and comet (a 1 s move and a
// burst of 0.5 s), and the given steps.
std::string HintStory(std::vector<J> steps, std::vector<J> scenery = {}) {
    J button = Node("HintButton", "Button", J::object(), {}, true);
    button["components"].push_back(Comp("RectTransform"));
    J fill = Node("Fill", "Image", J::object(), {}, true);
    J comet = Node("Comet", "ParticleSystem", {{"playOnAwake", false}});
    // The burst does not loop and lasts 0.5 s. Together with the move of 1 s this gives the comet
    // its full duration of 1.5 s.
    J burst = Node("Burst", "ParticleSystem",
                   {{"playOnAwake", false}, {"looping", false}, {"duration", 0.5}});
    // The controller and the animation share one object, which is why the tests fetch both from
    // Hints.
    J hints = Node("Hints", "Cutscene.HintController",
                   {{"_trigger", Ref("HintButton")}, {"_refillImage", Ref("Fill")}}, {}, true);
    hints["components"].push_back(
        Comp("Cutscene.HintAnimation", {{"_target", Ref("Comet")},
                                        {"_from", Ref("HintButton")},
                                        {"_targetParticles", Ref("Comet")},
                                        {"_destinationParticles", Ref("Burst")},
                                        {"_durationInSeconds", 1.0}}));
    // The given steps become children of the story's controller, which knows the hint controller
    // and can tell it which step is running.
    J story = Node("Story", "Cutscene.CutsceneController", {{"_hintController", Ref("Hints")}},
                   std::move(steps));
    std::vector<J> all = {button, fill, comet, burst, hints};
    // The scenery goes beside the story, not inside it, so it does not become part of the
    // sequence.
    for (J& s : scenery) {
        all.push_back(std::move(s));
    }
    return Holder(story, all);
}

TEST_F(InteractionTest, AHintDuringAStepWithoutAnAnswerDoesNothingAndLeavesTheButtonOn) {
    struct Case {
        const char* what;
        J step;
    };
    // Both kinds hold steps that offer no place to point at, so there is nothing for a hint to
    // show, whether the children run in turn or together.
    const std::vector<Case> cases = {
        {"sequence", Seq("Plain", {P("a")})},
        {"group", Node("Plain", "Cutscene.GroupAction", J::object(), {P("a"), P("b")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(HintStory({c.step, P("after")}));
        tree.Start();
        game_->Step();
        auto* hints = tree.Get<Cutscene::HintController>("Hints");
        tree.Get<engine::Button>("HintButton")->Press();
        EXPECT_TRUE(hints->destinations().empty());
        // The press must not cost the player anything: without a destination no refill starts and
        // the button stays ready.
        EXPECT_TRUE(hints->hintEnabled());
        EXPECT_FALSE(tree.Find("Comet")->activeSelf());
        // The next case uses the same names, so the old tree has to be gone before the new one is
        // looked up.
        engine::Destroy(tree.root());
        game_->StepFrames(2);
    }
}

TEST_F(InteractionTest, TwoPointsFollowEachOtherByTheCometsDurationAndATouchStopsTheSecond) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touched" : "untouched");
        Tree tree(HintStory({P("wait")}));
        tree.Start();
        game_->Step();
        auto* hints = tree.Get<Cutscene::HintController>("Hints");
        auto* comet = tree.Get<Cutscene::HintAnimation>("Hints");
        EXPECT_FLOAT_EQ(comet->Duration(), 1.5f);
        engine::GameObject* trail = tree.Find("Comet");
        // Gives the points directly instead of through the button, so the timing can be tested
        // without a step that has two answers.
        hints->Use(std::vector<engine::Vec3>{{100, 0, 0}, {-200, 50, 0}});
        EXPECT_FALSE(trail->activeSelf());  // the first point waits one frame
        game_->Step();
        EXPECT_TRUE(trail->activeSelf());
        EXPECT_EQ(comet->_end, engine::Vec2(100, 0));
        if (touch) {
            // Half way through the comet's move of 1 s. The touch is nowhere near a target, since
            // a touch anywhere is enough to stop the hint.
            game_->StepSeconds(0.5);
            game_->TouchDown({10.0f, 10.0f});
            game_->Step();
            game_->TouchUp({10.0f, 10.0f});
            EXPECT_FALSE(trail->activeSelf());
        }
        // At 60 frames a second 1.5 s is 90 frames. Untouched, 88 frames still show the first
        // point and three more bring the second. Touched, about 31 frames have passed before
        // these, so the second point would be long overdue if it were still coming.
        game_->StepFrames(88);  // 1.5 s after the first point, less two frames
        EXPECT_EQ(comet->_end, engine::Vec2(100, 0));
        game_->StepFrames(3);
        // After the touch the end point stays at the first place and the trail stays off, so the
        // second flight was cancelled and not just hidden.
        EXPECT_EQ(comet->_end, touch ? engine::Vec2(100, 0) : engine::Vec2(-200, 50));
        EXPECT_EQ(trail->activeSelf(), !touch);
        engine::Destroy(tree.root());
        game_->StepFrames(2);
    }
}

TEST_F(InteractionTest, TheButtonTakesAPressAgainAtFullFillAndTheCometGoesWithTheHintedStep) {
    // One collider gives one answer, so the hint has exactly one destination.
    J tap = Node("T", "Cutscene.TapObjectAction", {{"_colliders", Refs({"Target"})}});
    Tree tree(HintStory({tap, P("after")}, {Spot("Target", {200.0f, 100.0f}, {80.0f, 80.0f})}));
    tree.Start();
    game_->Step();
    auto* hints = tree.Get<Cutscene::HintController>("Hints");
    auto* fill = tree.Get<engine::Image>("Fill");
    tree.Get<engine::Button>("HintButton")->Press();
    ASSERT_EQ(hints->destinations().size(), 1u);
    EXPECT_TRUE(tree.Find("Comet")->activeSelf());
    EXPECT_FALSE(hints->hintEnabled());
    // The fill drops to empty at the press and climbs back from there, and the button stays locked
    // until it is full.
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    int frames = 0;
    // The limit of 600 frames, or 10 s, ends the loop if the fill never gets there.
    while (fill->fillAmount() < 1.0f && frames < 600) {
        EXPECT_FALSE(hints->hintEnabled()) << "at fill " << fill->fillAmount();
        game_->Step();
        ++frames;
    }
    // The refill takes 2 s, or 120 frames. The tolerance of 0.05 s allows for three frames.
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05);
    EXPECT_TRUE(hints->hintEnabled());

    // The comet lands, bursts, and goes when the hinted tap completes.
    game_->StepSeconds(0.1);
    EXPECT_TRUE(tree.Find("Burst")->activeSelf());
    // A second hint starts the comet again. It is now in flight when the step ends, which is the
    // case to be tested.
    tree.Get<engine::Button>("HintButton")->Press();
    EXPECT_TRUE(tree.Find("Comet")->activeSelf());
    // The step is finished directly, without a tap, so it is its completion and not a touch that
    // clears the comet, the burst and the destinations.
    tree.Action("Story/T")->Finish();
    EXPECT_FALSE(tree.Find("Comet")->activeSelf());
    EXPECT_FALSE(tree.Find("Burst")->activeSelf());
    EXPECT_TRUE(hints->destinations().empty());
}

// --- Puzzles ----------------------------------------------------------------

J Selectors() {
    // The tap selector starts switched off, because the puzzle turns it on when play begins. It
    // reports the same piece twice in a row, which the puzzle needs for deselecting a piece and
    // the lock for turning one wheel again.
    J tap = Spot("TapSelect", {0, 0});
    tap["components"] =
        J::array({{{"type", "Selector"}, {"enabled", false}, {"fields", {{"selectAgain", true}}}}});
    // Reacts to the press itself and starts switched on. The puzzle switches it off while it is
    // being played.
    J press = Spot("PressSelect", {0, 0}, {}, {Comp("Selector", {{"trigger", "down"}})});
    return J::array({tap, press});
}

// A ring of two inner pieces; `order` lists their indexes by position.
std::string Ring(const std::vector<int>& order) {
    std::vector<J> pivots;
    J inner = J::array();
    for (size_t p = 0; p < order.size(); ++p) {
        // A pivot is named after its piece's index, not its position. Ring({1, 0}) puts Pivot1 on
        // the left at x = -100 with no rotation and Pivot0 on the right at x = 100 turned by 90
        // degrees.
        const std::string name = "Pivot" + std::to_string(order[p]);
        J piece = Spot(
            "Piece", {0, 0}, {40.0f, 40.0f},
            {Comp("SpriteRenderer"), Comp("Selectable"),
             Comp("Cutscene.PuzzleMinigameElement", {{"_type", "inner"}, {"_index", order[p]}})});
        J pivot = Spot(name, {-100.0f + 200.0f * p, 0.0f});
        pivot["transform"]["rotation"] = 90.0f * static_cast<float>(p);
        pivot["children"] = J::array({piece});
        pivots.push_back(pivot);
        // The elements are listed by position while each carries its own index, so the ring is
        // solved when the two agree.
        inner.push_back(Ref(name + "/Piece"));
    }
    // The host ends when the ring reports that it is solved. Taps outside Board go to the fallback
    // step instead.
    J host = Node("Host", "Cutscene.PlayMinigameAction",
                  {{"_colliders", Refs({"Board"})},
                   {"_controller", Ref("Ring")},
                   {"_fallback", Ref("Nudge")}});
    std::vector<J> scenery = {
        Spot("Board", {0, 0}, {500.0f, 200.0f}),
        Spot("Ring", {0, 0}, {},
             {Comp("Cutscene.PuzzleMinigameController", {{"_tapSelect", Ref("TapSelect")},
                                                         {"_pressSelect", Ref("PressSelect")},
                                                         {"_innerElements", inner},
                                                         {"_outerElements", J::array()}})}),
        P("Nudge")};
    for (J& s : Selectors()) {
        scenery.push_back(s);
    }
    for (J& p : pivots) {
        scenery.push_back(p);
    }
    return Holder(Seq("Story", {host, P("after")}), scenery);
}

// Selects a piece through the selector directly. No touch or hit test is involved, so it works
// wherever the pieces stand.
void Pick(const Tree& tree, const std::string& piece) {
    tree.Get<engine::Selector>("TapSelect")->Select(tree.Get<engine::Selectable>(piece));
}

TEST_F(InteractionTest, ARingIsReportedOnlyAfterASwapAndTheLastSwapCompletesWhileItTurns) {
    {
        // The pieces are already in order, but the step must not end before the player has done
        // something.
        SCOPED_TRACE("solved at the start");
        Tree tree(Ring({0, 1}));
        tree.Start();
        game_->StepFrames(3);
        EXPECT_TRUE(tree.Get<engine::Selector>("TapSelect")->enabled());
        EXPECT_FALSE(tree.Get<engine::Selector>("PressSelect")->enabled());
        Pick(tree, "Pivot0/Piece");
        EXPECT_TRUE(tree.Get<Cutscene::PuzzleMinigameElement>("Pivot0/Piece")->shining());
        Pick(tree, "Pivot0/Piece");  // the same piece again: deselected, no swap
        EXPECT_FALSE(tree.Get<Cutscene::PuzzleMinigameElement>("Pivot0/Piece")->shining());
        EXPECT_EQ(Count("end:Host"), 0);
        // The first pick marks the piece and the second swaps the two. From the solved order this
        // breaks the ring, so the step still must not end.
        Pick(tree, "Pivot0/Piece");
        Pick(tree, "Pivot1/Piece");  // out of place now
        EXPECT_EQ(Count("end:Host"), 0);
        // Gives the turn time to finish before the pieces are picked again.
        game_->StepSeconds(0.6);
        Pick(tree, "Pivot1/Piece");
        Pick(tree, "Pivot0/Piece");
        // The swap back restores the order, and now the result counts because it came from a swap.
        EXPECT_EQ(Count("end:Host"), 1);
        engine::Destroy(tree.root());
        game_->StepFrames(2);
    }
    {
        SCOPED_TRACE("two pieces out of place");
        Log().clear();
        // One swap solves this ring, so the same swap has to both start the turn and end the step.
        Tree tree(Ring({1, 0}));
        tree.Start();
        game_->StepFrames(3);
        auto* piece0 = tree.Get<Cutscene::PuzzleMinigameElement>("Pivot0/Piece");
        auto* renderer = tree.Get<engine::SpriteRenderer>("Pivot0/Piece");
        // Read before the swap. While it turns, the piece is drawn one step higher so that it
        // passes over its neighbours, and it must come back to this value.
        const int order = renderer->sortingOrder();
        Pick(tree, "Pivot0/Piece");
        Pick(tree, "Pivot1/Piece");
        // The end is reported at once, while the piece is still turning, so the story does not
        // wait for the animation.
        EXPECT_EQ(Count("end:Host"), 1);
        EXPECT_TRUE(piece0->rotating());
        EXPECT_EQ(renderer->sortingOrder(), order + 1);
        // The step is over: the puzzle takes no more input and hands the press back.
        EXPECT_FALSE(tree.Get<engine::Selector>("TapSelect")->enabled());
        EXPECT_TRUE(tree.Get<engine::Selector>("PressSelect")->enabled());
        // The turn goes on after the step has ended, and it still has to tidy up after itself.
        game_->StepSeconds(0.6);
        EXPECT_FALSE(piece0->rotating());
        EXPECT_EQ(renderer->sortingOrder(), order);
        // Pivot0 began on the right at 90 degrees. It has taken over the left place, whose
        // rotation is 0.
        EXPECT_FLOAT_EQ(tree.Find("Pivot0")->transform()->localRotation(), 0.0f);
    }
}

TEST_F(InteractionTest, ATapOnThePuzzleNeverNudgesAndOneBesideItDoes) {
    Tree tree(Ring({1, 0}));
    tree.Start();
    game_->StepFrames(2);
    // Board is 200 high around y = 0, so it reaches to y = 100. The tap at 50 is on it and the one
    // at 400 is well outside.
    game_->Tap(ScreenOf({0.0f, 50.0f, 0.0f}));
    EXPECT_EQ(Count("run:Nudge"), 0);
    game_->Tap(ScreenOf({0.0f, 400.0f, 0.0f}));
    EXPECT_EQ(Count("run:Nudge"), 1);
    // A nudge answers a stray tap and must leave the puzzle itself unsolved.
    EXPECT_EQ(Count("end:Host"), 0);
}

// A lock of one wheel of three symbols.
std::string Lock(int start, int target) {
    // The start value and the codes count symbols from 1, while the wheel's current state counts
    // from 0.
    J wheel = Spot("Wheel", {0, 0}, {80.0f, 80.0f},
                   {Comp("SpriteRenderer"), Comp("Selectable"),
                    Comp("Cutscene.SlotsMinigameElement",
                         {{"_states", Refs({"S1", "S2", "S3"})}, {"startValue", start}})});
    J host = Node("Host", "Cutscene.PlayMinigameAction",
                  {{"_colliders", Refs({"Wheel"})}, {"_controller", Ref("Lock")}});
    std::vector<J> scenery = {
        wheel,
        Spot("Lock", {0, 0}, {},
             {Comp("Cutscene.SlotsMinigameController", {{"_tapSelect", Ref("TapSelect")},
                                                        {"_startCode", {start}},
                                                        {"_targetCode", {target}},
                                                        {"_slots", Refs({"Wheel"})},
                                                        {"_hints", Refs({"Marker"})}})}),
        Spot("Marker", {0, 100}),
    };
    // The symbols are objects with a renderer each. The wheel shows a symbol by taking over the
    // sprite of the matching one.
    for (const char* s : {"S1", "S2", "S3"}) {
        scenery.push_back(Spot(s, {0, 0}, {}, {Comp("SpriteRenderer")}));
    }
    for (J& s : Selectors()) {
        scenery.push_back(s);
    }
    return Holder(Seq("Story", {host, P("after")}), scenery);
}

TEST_F(InteractionTest, LockWheelsCycleAndTheCodeIsTestedOnlyAfterATurn) {
    struct Case {
        const char* what;
        int start;
        int target;
        int taps;
        int shownSymbol;  // counted from 1
        bool solved;
    };
    // Three symbols wrap around, so one turn from 3 gives 1. The second case never turns and so is
    // not solved, although it stands on the code. From 2, one tap gives 3, and three taps go
    // through 3 and 1 back to 2.
    const std::vector<Case> cases = {
        {"past the last symbol", 3, 1, 1, 1, true},
        {"started on the code", 2, 2, 0, 2, false},
        {"turned off the code", 2, 2, 1, 3, false},
        {"cycled back to it", 2, 2, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the step name Host, so an end logged by an earlier case would be counted
        // again.
        Log().clear();
        Tree tree(Lock(c.start, c.target));
        std::vector<engine::SpritePtr> symbols;
        // The symbols get distinct sprites before the start, so that the wheel can be matched to
        // one of them by pointer.
        for (const char* s : {"S1", "S2", "S3"}) {
            symbols.push_back(MakeSprite());
            tree.Get<engine::SpriteRenderer>(s)->SetSprite(symbols.back());
        }
        tree.Start();
        game_->StepFrames(2);
        for (int i = 0; i < c.taps; ++i) {
            tree.Get<engine::Selector>("TapSelect")->Select(tree.Get<engine::Selectable>("Wheel"));
        }
        // The state is raised by one to match the table, and the sprite check below takes one off
        // again to index the list.
        EXPECT_EQ(tree.Get<Cutscene::SlotsMinigameElement>("Wheel")->CurrentState() + 1,
                  c.shownSymbol);
        EXPECT_EQ(tree.Get<engine::SpriteRenderer>("Wheel")->sprite(),
                  symbols[static_cast<size_t>(c.shownSymbol - 1)]);
        // In the last case the code is tested after each of the three turns, but just the third
        // matches, so the step ends once.
        EXPECT_EQ(Count("end:Host"), c.solved ? 1 : 0);
        engine::Destroy(tree.root());
        game_->StepFrames(2);
    }
}

// --- Zones and idle loops ---------------------------------------------------

TEST_F(InteractionTest, AZoneFiresWhenEveryTriggerIsInsideAndDropsOnAnyExit) {
    // The zone is 200 wide around the origin, so it reaches 100 to each side. The three movers
    // start at least 490 away from its centre.
    J zone = Spot("Zone", {0, 0}, {},
                  {Comp("BoxCollider2D", {{"size", {200, 200}}, {"isTrigger", true}}),
                   Comp("Cutscene.TriggerActivator",
                        {{"_triggers", Refs({"T1", "T2"})}, {"_targets", Refs({"Glow"})}})});
    J glow = Spot("Glow", {0, 0});
    glow["active"] = false;
    Tree tree(Holder(Seq("Story", {P("hold")}),
                     {zone, glow, Spot("T1", {500, 0}, {20, 20}), Spot("T2", {500, 300}, {20, 20}),
                      Spot("Other", {-500, 0}, {20, 20})}));
    tree.Start();
    game_->Step();
    // Steps a frame after the move, because entering and leaving are noticed when the frame runs
    // and not when the position is set.
    auto move = [&](const std::string& name, engine::Vec2 to) {
        tree.Find(name)->transform()->SetPosition({to.x, to.y, 0.0f});
        game_->Step();
    };
    engine::GameObject* lit = tree.Find("Glow");
    move("T1", {0, 0});
    // One of the two triggers is not enough.
    EXPECT_FALSE(lit->activeSelf());
    move("T2", {30, 30});
    EXPECT_TRUE(lit->activeSelf());
    // The zone is already lit and both triggers are inside, so a further object entering changes
    // nothing.
    move("Other", {-30, 0});
    EXPECT_TRUE(lit->activeSelf());
    move("Other", {-500, 0});  // not a trigger, and still it drops the zone
    EXPECT_FALSE(lit->activeSelf());
    // Entering lights the zone again, although this object is not on the list. What counts is that
    // both triggers are still inside when something comes in.
    move("Other", {-30, 0});
    EXPECT_TRUE(lit->activeSelf());
    tree.Get<engine::Collider2D>("T1")->SetEnabled(false);  // a collider switched off leaves
    game_->Step();
    EXPECT_FALSE(lit->activeSelf());
}

TEST_F(InteractionTest, AnIdleLoopRepeatsItsClipWithinItsBoundsAndRests) {
    struct Case {
        const char* what;
        int minRepeats;
        int maxRepeats;
        float delay;
        std::vector<int> playFrames;  // the runs a cycle may take, at 0.5 s a clip
    };
    // A clip of 0.5 s is 30 frames. Bounds of 2 and 4 give 2 or 3 repeats, so 60 or 90 frames. The
    // upper bound is left out, and a run of 120 frames would fail.
    const std::vector<Case> cases = {
        {"defaults", 1, 1, 1.0f, {30}},
        {"two to four", 2, 4, 0.25f, {60, 90}},
    };
    // The clip loops by itself, so the animator would play on without end. The number of repeats
    // comes from the controller switching the animator off and on.
    const std::string graph =
        R"({"default": "Idle", "states": [{"name": "Idle", "clip": {"name": "Idle",
            "length": 0.5, "loop": true, "curves": [{"property": "localRotation",
            "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 20}]}]}}]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixed seed gives the same repeats on each run, so whether both lengths turn up does
        // not depend on luck.
        engine::Random::InitState(41);
        J fields = J::object();
        // The first case passes no fields at all, so it tests the component's own defaults against
        // the numbers in the table.
        if (c.maxRepeats != 1) {
            fields = {{"_minRepeats", c.minRepeats},
                      {"_maxRepeats", c.maxRepeats},
                      {"_minDelay", c.delay},
                      {"_maxDelay", c.delay}};
        }
        J crow = Spot("Crow", {0, 0}, {},
                      {{{"type", "Animator"}, {"fields", {{"graph", J::parse(graph)}}}},
                       Comp("Cutscene.AnimatorLoopController", fields)});
        Tree tree(Holder(Seq("Story", {P("hold")}), {crow}));
        tree.Start();
        game_->Step();
        auto* animator = tree.Get<engine::Animator>("Crow");
        std::vector<int> plays;
        std::vector<int> rests;
        bool on = animator->enabled();
        int run = 0;
        // 12 s is enough for several cycles. The longest one is 90 frames of play and 15 of rest,
        // or 1.75 s, and the default one is 1.5 s.
        for (int frame = 0; frame < 60 * 12; ++frame) {
            game_->Step();
            ++run;
            // The old state is still in the flag here, so the length goes to the kind of run that
            // has just ended. A run still open when the loop ends is not recorded.
            if (animator->enabled() != on) {
                (on ? plays : rests).push_back(run);
                on = animator->enabled();
                run = 0;
            }
        }
        ASSERT_GE(plays.size(), 3u);
        std::vector<int> seen;
        for (size_t i = 1; i < plays.size(); ++i) {  // the first run started before the count
            const int p = plays[i];
            bool fits = false;
            for (int want : c.playFrames) {
                // Two frames either way allow for the switch being seen a little late. The allowed
                // lengths are 30 frames apart, so no run can fit two of them.
                fits = fits || std::abs(p - want) <= 2;
                if (std::abs(p - want) <= 2 &&
                    std::find(seen.begin(), seen.end(), want) == seen.end()) {
                    seen.push_back(want);
                }
            }
            EXPECT_TRUE(fits) << "a run of " << p << " frames";
        }
        // Each allowed length has to turn up at least once. Without this a controller that always
        // played the minimum would pass.
        EXPECT_EQ(seen.size(), c.playFrames.size());
        for (int r : rests) {
            // The minimum and maximum delay are equal, so the rest is known: 60 frames for 1 s and
            // 15 for 0.25 s.
            EXPECT_NEAR(r, c.delay * 60.0f, 2.0f);
        }
        engine::Destroy(tree.root());
        game_->StepFrames(2);
    }
}

}  // namespace
}  // namespace game::storytest
