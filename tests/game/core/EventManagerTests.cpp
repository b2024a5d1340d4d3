/*
 * Checks the event manager's two sides: events known by a string name, with listeners that can be
 * added, removed or used once, and typed events with fixed argument lists. Most tests register
 * listeners that append a tag to a shared log, dispatch, and compare the log, so both the calls
 * and their order are checked. The harder cases change the listeners while a dispatch is running
 * or destroy the object that owns one. Each test gets a fresh manager on its own game object.
 */
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// A listener whose life is tied to a game object, unlike Plain. Its two methods write different
// tags, so a test can tell which method of the same target was called.
class Probe final : public engine::Component {
public:
    explicit Probe(std::vector<std::string>* log, std::string tag = "probe")
        : log_(log), tag_(std::move(tag)) {}
    void Hit() { log_->push_back(tag_); }
    void Other() { log_->push_back(tag_ + ".other"); }

private:
    // Not owned: it points at the fixture's log, which must still exist whenever a listener runs.
    std::vector<std::string>* log_;
    std::string tag_;
};

// A plain listener that is no scene object.
struct Plain {
    std::vector<std::string>* log;
    std::string tag;
    void Hit() { log->push_back(tag); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        auto* go = engine::GameObject::Create("Events");
        events = go->AddComponent<EventManager>();
    }
    void TearDown() override { GameManager::ResetRunState(); }

    // Returns a value, and registrations take the address of the variable it is stored in. That
    // variable must stay alive for as long as the name may be dispatched.
    Plain Listener(const std::string& tag) { return Plain{&log, tag}; }

    testsupport::TestGame game;
    EventManager* events = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventManagerTest, RegistersInItsSlot) {
    // No frame has been stepped yet, so the slot is filled while the component is being added.
    EXPECT_EQ(GameManager::EventManager.Get(), events);
}

TEST_F(EventManagerTest, OnceOnlyBelongsToEachListener) {
    struct Case {
        const char* name;
        bool firstOnce;
        bool secondOnce;
        std::vector<std::string> afterTwoDispatches;
        size_t leftAfter;
    };
    // Each row gives the calls over two dispatches and the number of listeners left. In "plain
    // then once" the first dispatch runs a and b, b is then spent, and the second runs a alone,
    // which leaves one. A flag kept per name instead of per listener would fail the two mixed
    // rows.
    const std::vector<Case> cases = {
        {"once alone", true, false, {"a"}, 0},
        {"plain then once", false, true, {"a", "b", "a"}, 1},
        {"once then plain", true, false, {"a", "b", "b"}, 1},
        {"both once", true, true, {"a", "b"}, 0},
        {"both plain", false, false, {"a", "b", "a", "b"}, 2},
    };
    for (const Case& c : cases) {
        log.clear();
        // Drops the registrations of the round before, which point at an a and b that no longer
        // exist.
        events->Clear();
        Plain a = Listener("a");
        Plain b = Listener("b");
        std::string name = c.name;
        if (c.firstOnce) {
            events->AddOnce(name, &a, &Plain::Hit);
        } else {
            events->Add(name, &a, &Plain::Hit);
        }
        // "once alone" has no second listener.
        if (name != "once alone") {
            if (c.secondOnce) {
                events->AddOnce(name, &b, &Plain::Hit);
            } else {
                events->Add(name, &b, &Plain::Hit);
            }
        }
        events->Dispatch(name);
        events->Dispatch(name);
        EXPECT_EQ(log, c.afterTwoDispatches) << c.name;
        EXPECT_EQ(events->ListenerCount(name), c.leftAfter) << c.name;
        // A name stays known even when its last once-only listener is spent, as in the rows that
        // end with 0.
        EXPECT_TRUE(events->IsKnown(name)) << c.name;
    }
}

TEST_F(EventManagerTest, DialogContinuationsRunOnceWhileTheWindowKeepsListening) {
    // The building-upgrade window listens to every dialog's end; scenes register a
    // continuation for the next one only.
    int window = 0;
    std::vector<std::string> continuations;
    events->Add(EventManager::DIALOG_COMPLETED, nullptr, "window", [&] { ++window; });
    events->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "before",
                    [&] { continuations.push_back("before"); });
    // The first dispatch runs the window and "before", the second the window alone. "after" is
    // registered next and runs in the third, and the fourth is again for the window alone, so the
    // window counts 4.
    events->Dispatch(EventManager::DIALOG_COMPLETED);
    events->Dispatch(EventManager::DIALOG_COMPLETED);
    events->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "after",
                    [&] { continuations.push_back("after"); });
    events->Dispatch(EventManager::DIALOG_COMPLETED);
    events->Dispatch(EventManager::DIALOG_COMPLETED);
    EXPECT_EQ(window, 4);
    EXPECT_EQ(continuations, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(events->ListenerCount(EventManager::DIALOG_COMPLETED), 1u);
}

TEST_F(EventManagerTest, UnknownNamesAndRemovals) {
    Plain a = Listener("a");
    // None of these three calls may create an entry for a name that was never added, so it must
    // still be unknown afterwards.
    events->Dispatch("never");
    events->Remove("never", &a, &Plain::Hit);
    events->RemoveAll("never");
    EXPECT_FALSE(events->IsKnown("never"));

    // Removing the last listener leaves the name known.
    events->AddOnce("n", &a, &Plain::Hit);
    // Remove finds a once-only listener by the same target and method as a plain one; how it was
    // added does not matter.
    events->Remove("n", &a, &Plain::Hit);
    EXPECT_TRUE(events->IsKnown("n"));
    events->Dispatch("n");
    EXPECT_TRUE(log.empty());

    // A name first used with AddOnce does not make a later Add once-only.
    events->Add("n", &a, &Plain::Hit);
    events->Dispatch("n");
    events->Dispatch("n");
    EXPECT_EQ(log.size(), 2u);

    events->Clear();
    EXPECT_FALSE(events->IsKnown("n"));
}

TEST_F(EventManagerTest, ListenersAreTargetAndMethod) {
    auto* go = engine::GameObject::Create("P");
    Probe* p = go->AddComponent<Probe>(&log, "p");
    Plain a = Listener("a");
    // Adding the same pair twice makes two registrations, not one. Listeners run in the order they
    // were added, so p comes twice before p.other.
    events->Add("e", p, &Probe::Hit);
    events->Add("e", p, &Probe::Hit);
    events->Add("e", p, &Probe::Other);
    events->Add("e", &a, &Plain::Hit);
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"p", "p", "p.other", "a"}));

    // One Remove takes out one registration of that pair only.
    log.clear();
    events->Remove("e", p, &Probe::Hit);
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"p", "p.other", "a"}));

    // Callable form: identified by owner and key.
    log.clear();
    // The log lambdas below share the owner p, so only the key tells them apart. The earlier
    // registrations are removed first, or they would show up in the same log.
    events->RemoveAll("e");
    events->Add("e", p, "k1", [&] { log.push_back("k1"); });
    events->Add("e", p, "k2", [&] { log.push_back("k2"); });
    events->Remove("e", p, "k1");
    events->Remove("e", nullptr, "k2");  // other owner: nothing
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"k2"}));
}

TEST_F(EventManagerTest, ListenerOfADestroyedOwnerIsDroppedNotCalled) {
    auto* go = engine::GameObject::Create("Owner");
    Probe* p = go->AddComponent<Probe>(&log, "p");
    auto* other = engine::GameObject::Create("Other");
    // Four kinds of owner: a component, the game object that holds it, none at all, and an
    // unrelated object. Destroying go ends the first two together. A listener with a null owner
    // has no life to follow and stays until it is removed.
    events->Add("e", p, &Probe::Hit);
    events->Add("e", go, "lambda", [&] { log.push_back("owned lambda"); });
    events->Add("e", nullptr, "free", [&] { log.push_back("free"); });
    events->Add("e", other, "x", [&] { log.push_back("other"); });
    EXPECT_EQ(events->ListenerCount("e"), 4u);

    engine::Destroy(go);  // memory goes at the end of the frame, the handles now
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"free", "other"}));
    EXPECT_EQ(events->ListenerCount("e"), 2u);

    game.Step();  // the object's memory is gone now; dispatch must not touch it
    log.clear();
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"free", "other"}));
}

TEST_F(EventManagerTest, OwnerDestroyedByAnEarlierListenerOfTheSameDispatch) {
    auto* go = engine::GameObject::Create("Owner");
    Probe* p = go->AddComponent<Probe>(&log, "p");
    // Registered first so that it runs before the probe. The owner is alive when the dispatch
    // begins and gone when its turn comes, so the check has to be made just before each call and
    // not once at the start.
    events->Add("e", nullptr, "killer", [&] {
        log.push_back("killer");
        engine::Destroy(go);
    });
    events->Add("e", p, &Probe::Hit);
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
}

TEST_F(EventManagerTest, DispatchIsReentrant) {
    // A listener raises another event, adds and removes listeners.
    events->Add("outer", nullptr, "1", [&] {
        log.push_back("outer1");
        // A nested dispatch runs to its end before this listener goes on, which is why "inner"
        // stands between "outer1" and "outer2" in the log.
        events->Dispatch("inner");
        events->Add("outer", nullptr, "late", [&] { log.push_back("late"); });
        events->Remove("outer", nullptr, "3");
    });
    events->Add("outer", nullptr, "2", [&] { log.push_back("outer2"); });
    events->Add("outer", nullptr, "3", [&] { log.push_back("outer3"); });
    events->Add("inner", nullptr, "i", [&] { log.push_back("inner"); });
    events->Dispatch("outer");
    // Added during the dispatch: from the next one; removed: at once.
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner", "outer2"}));

    log.clear();
    // Starts from an empty list again. If listener 1 were still there, the next dispatch would run
    // it once more and it would add another "late".
    events->RemoveAll("outer");
    events->Add("outer", nullptr, "late", [&] { log.push_back("late"); });
    events->Dispatch("outer");
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(EventManagerTest, ListenersAddedDuringAOnceOnlyDispatchWaitForTheNext) {
    // The first dispatch runs a alone and spends it, while the two listeners it adds wait. The
    // second runs "added" and "next", which spends "next", and the third runs "added" alone.
    events->AddOnce("popup", nullptr, "a", [&] {
        log.push_back("a");
        events->Add("popup", nullptr, "added", [&] { log.push_back("added"); });
        events->AddOnce("popup", nullptr, "next", [&] { log.push_back("next"); });
    });
    events->Dispatch("popup");
    events->Dispatch("popup");
    events->Dispatch("popup");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "added", "next", "added"}));
    EXPECT_EQ(events->ListenerCount("popup"), 1u);
}

TEST_F(EventManagerTest, NestedDispatchOfTheSameNameRunsAOnceListenerOnce) {
    int depth = 0;
    events->AddOnce("o", nullptr, "a", [&] {
        log.push_back("a");
        // Only the first run dispatches again. Without this guard, a manager that failed to spend
        // the listener before calling it would recurse without end instead of failing the
        // comparison.
        if (depth++ == 0) {
            events->Dispatch("o");
        }
    });
    events->Add("o", nullptr, "b", [&] { log.push_back("b"); });
    events->Dispatch("o");
    // The inner dispatch finds a already spent and runs b; the outer one goes on with b.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(events->ListenerCount("o"), 1u);
}

TEST_F(EventManagerTest, ClearFromAListenerIsSafe) {
    // Clear takes b away while the running dispatch has yet to reach it. b must not be called, and
    // the dispatch must not bring the name back when it finishes.
    events->Add("e", nullptr, "a", [&] {
        log.push_back("a");
        events->Clear();
    });
    events->Add("e", nullptr, "b", [&] { log.push_back("b"); });
    events->Dispatch("e");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(events->IsKnown("e"));
}

TEST_F(EventManagerTest, TypedEvents) {
    // The seven preset events carry one empty handler each.
    EXPECT_EQ(events->OnHOComplete.Count(), 1u);
    EXPECT_EQ(events->OnHOPlayed.Count(), 1u);
    EXPECT_EQ(events->OnPuzzleComplete.Count(), 1u);
    EXPECT_EQ(events->OnCutsceneComplete.Count(), 1u);
    EXPECT_EQ(events->OnPernamentEnergyBuyed.Count(), 1u);
    EXPECT_EQ(events->OnSectorUnlocked.Count(), 1u);
    EXPECT_EQ(events->OnWheelOfFortuneReward.Count(), 1u);
    EXPECT_EQ(events->OnResourceChanged.Count(), 0u);
    events->OnHOComplete.Dispatch("loc");  // only the empty handler runs

    // Declared before the subscriptions whose lambdas write to it, so it is destroyed after them.
    std::vector<std::string> seen;
    auto s1 = events->OnResourceChanged.Subscribe(
        [&](Config::Resources r, const std::string& sector, bool animate) {
            seen.push_back(std::string(Config::ResourceName(r)) + "/" + sector +
                           (animate ? "/anim" : ""));
        });
    auto s2 = events->OnDropCompleted.Subscribe(
        [&](const std::string& sector, const std::string& location, Config::Resources r) {
            seen.push_back(sector + "/" + location + "/" + std::string(Config::ResourceName(r)));
        });
    auto s3 = events->OnUpgradeSectorFinish.Subscribe(
        [&](const std::string& map, const std::string& sector, bool delay) {
            seen.push_back(map + "/" + sector + (delay ? "/delay" : ""));
        });
    // Each flag adds a suffix only when it is true: the animated change ends in "/anim", while the
    // upgrade, sent with delay false, is just "orvo/sector_46". The log also proves that the
    // arguments arrive in the declared order.
    events->DispatchOnResourceChanged(Config::Resources::ENERGY, "sector_46", true);
    events->DispatchOnDropCompleted("sector_46", "lucys_trunk", Config::Resources::ENERGY);
    events->DispatchSectorUpgradeFinish("orvo", "sector_46", false);
    events->DispatchMapSectorSelected();  // no subscriber: nothing happens
    EXPECT_EQ(seen, (std::vector<std::string>{"ENERGY/sector_46/anim",
                                              "sector_46/lucys_trunk/ENERGY", "orvo/sector_46"}));

    // Clear empties the three bundle events only.
    int bundleCalls = 0;
    auto b1 =
        events->OnAssetBundleDownload.Subscribe([&](const std::string&, float) { ++bundleCalls; });
    auto b2 = events->OnAssetBundleDownloadCompleted.Subscribe(
        [&](const std::string&, int32_t) { ++bundleCalls; });
    events->Clear();
    events->DispatchAssetBundleDownload("orvo", 0.5f);
    events->DispatchAssetBundleDownloadCompleted("orvo", 2);
    EXPECT_EQ(bundleCalls, 0);
    // The one handler left is s1 from above. Clear must leave it alone, although both bundle
    // lambdas are gone and bundleCalls stays at 0.
    EXPECT_EQ(events->OnResourceChanged.Count(), 1u);
}

}  // namespace
}  // namespace game
