/*
 * Checks the order in which the engine calls component callbacks, and what happens when objects
 * are switched, moved or destroyed in between. Small components write their calls to one shared
 * log, and the tests compare that log with the expected sequence after stepping the game. Awake
 * and OnEnable come as soon as a component is added to an active object at run time; Start and the
 * per-frame calls come from Step. Destroy marks objects at once but leaves callbacks and freeing
 * to the end of the frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Shared by the components below and by the tests. It outlives a single test, so the fixture
// clears it before each one.
std::vector<std::string> g_log;

// Logs its callbacks under its tag. Update is logged only the first time but counted every time,
// so a test can run many frames without filling the log.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag, bool spawnChild = false)
        : tag_(std::move(tag)), spawnChild_(spawnChild) {}

    int updates = 0;

protected:
    void Awake() override {
        g_log.push_back(tag_ + ".Awake");
        // The child is made in the middle of this Awake, so its own Awake and OnEnable land in the
        // log before this component's OnEnable.
        if (spawnChild_) {
            GameObject* child = GameObject::Create(tag_ + "-child", gameObject());
            child->AddComponent<Recorder>(tag_ + "-child");
        }
    }
    void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_log.push_back(tag_ + ".Start"); }
    void Update() override {
        if (updates++ == 0) {
            g_log.push_back(tag_ + ".Update");
        }
    }
    void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
    bool spawnChild_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

// While a scene is being built, Awake waits until the build function is done. So b already exists
// when a awakes and makes its child, which is why the creation order is a, b, a-child and why b
// starts before the child. Starts all come before the first Update.
TEST_F(LifecycleTest, SceneBuildRunsAwakeEnablePairsThenStartsThenUpdates) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes([](SceneManager& scenes) {
        scenes.RegisterScene(3, "fixture", [] {
            GameObject::Create("a")->AddComponent<Recorder>("a", true);
            GameObject::Create("b")->AddComponent<Recorder>("b");
        });
    }));
    game.LoadScene(3);
    game.Step();

    std::vector<std::string> expected = {
        "a.Awake",
        "a-child.Awake",
        "a-child.OnEnable",
        "a.OnEnable",
        "b.Awake",
        "b.OnEnable",
        // Starts and Updates follow creation order: the child was made during a's Awake.
        "a.Start",
        "b.Start",
        "a-child.Start",
        "a.Update",
        "b.Update",
        "a-child.Update",
    };
    EXPECT_EQ(g_log, expected);
}

// Outside a scene build nothing is held back: AddComponent itself runs Awake and OnEnable, and
// only Start waits for the step.
TEST_F(LifecycleTest, RuntimeObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    testsupport::TestGame game;
    GameObject* go = GameObject::Create("late");
    auto* rec = go->AddComponent<Recorder>("late");
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    EXPECT_EQ(rec->updates, 0);
    game.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                               "late.Update"}));
}

// The recorder is added while its parent is inactive, so even Awake has to wait for the
// activation. Switching the parent changes the child's activeInHierarchy and leaves its activeSelf
// alone.
TEST_F(LifecycleTest, ActivationReachesChildrenAndInactiveObjectsAwakeLater) {
    testsupport::TestGame game;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent);
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_log.empty()) << "an inactive object must not awake";

    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_log.back(), "c.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    // A child inactive by itself stays inactive when the parent comes back.
    child->SetActive(false);
    // The child was already disabled through its parent, so the log must stay as long as it is now
    // when the parent returns.
    size_t before = g_log.size();
    parent->SetActive(true);
    EXPECT_EQ(g_log.size(), before);
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentDoesNotUpdateAndTogglesEnableCallbacks) {
    testsupport::TestGame game;
    auto* rec = GameObject::Create("x")->AddComponent<Recorder>("x");
    // Disabled before the first step, so the component is awake but has not started; three frames
    // pass without an Update.
    rec->SetEnabled(false);
    EXPECT_EQ(g_log.back(), "x.OnDisable");
    game.StepFrames(3);
    EXPECT_EQ(rec->updates, 0);
    rec->SetEnabled(true);
    EXPECT_EQ(g_log.back(), "x.OnEnable");
    game.Step();
    EXPECT_EQ(rec->updates, 1);
}

// Logs every frame's Update and LateUpdate, unlike Recorder.
class Ticker : public Component {
public:
    explicit Ticker(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Update() override { g_log.push_back(tag_ + ".U"); }
    void LateUpdate() override { g_log.push_back(tag_ + ".L"); }

private:
    std::string tag_;
};

// Overrides no callback at all, so there is nothing to call on it in a frame.
class Quiet : public Component {};

// Five components without per-frame calls stand between a and b, and dropping them must not
// disturb the order of the two. In a frame, all Updates run before the first LateUpdate.
TEST_F(LifecycleTest, PerFrameCallsKeepCreationOrderWhileComponentsWithoutThemDropOut) {
    testsupport::TestGame game;
    GameObject* go = GameObject::Create("x");
    auto* a = go->AddComponent<Ticker>("a");
    for (int i = 0; i < 5; ++i) {
        go->AddComponent<Quiet>();
    }
    go->AddComponent<Ticker>("b");
    game.StepFrames(3);
    std::vector<std::string> frame = {"a.U", "b.U", "a.L", "b.L"};
    std::vector<std::string> three;
    for (int i = 0; i < 3; ++i) {
        three.insert(three.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(g_log, three);

    // One goes, one comes after the rest, one pauses: the others keep their order.
    g_log.clear();
    // Destroys one component only; its object and b live on. The log for the coming step no longer
    // holds any call on a.
    Destroy(a);
    game.Step();
    go->AddComponent<Quiet>();
    auto* c = GameObject::Create("y")->AddComponent<Ticker>("c");
    game.Step();
    // Skipping c for a frame must not cost it its place: once enabled again, it runs after b as
    // before.
    c->SetEnabled(false);
    game.Step();
    c->SetEnabled(true);
    game.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.U", "b.L",                // a is gone at once
                                               "b.U", "c.U", "b.L", "c.L",  //
                                               "b.U", "b.L",                //
                                               "b.U", "c.U", "b.L", "c.L"}));
}

// Logs its frames like Ticker, and once armed runs an action from its Update
// or its LateUpdate.
class Switcher : public Component {
public:
    std::function<void()> inUpdate;
    std::function<void()> inLateUpdate;

protected:
    void Update() override {
        g_log.push_back("d.U");
        // The exchange takes the action out of the member before calling it. It therefore runs
        // once, in the frame it was armed for, and stays alive in fn while it works.
        if (auto fn = std::exchange(inUpdate, nullptr)) {
            fn();
        }
    }
    void LateUpdate() override {
        g_log.push_back("d.L");
        if (auto fn = std::exchange(inLateUpdate, nullptr)) {
            fn();
        }
    }
};

// Only active, enabled components are walked each frame; one switched while
// the walk runs is treated as if every component were walked in creation
// order: one made ready before the running one waits for the next frame, one
// after it runs in this frame, one switched off or destroyed is skipped.
TEST_F(LifecycleTest, ComponentsSwitchedDuringTheFrameRunOrWaitByCreationOrder) {
    using Log = std::vector<std::string>;
    // The three are created in the order p, d, q. Since d does the switching, p is always the one
    // already passed in the walk and q the one still to come.
    struct Objects {
        GameObject* p;  // made before the switcher
        GameObject* q;  // made after it
        Ticker* qTicker;
        Switcher* d;
    };
    struct Case {
        const char* what;
        // May be empty when the case needs no preparation; the loop below tests for that.
        std::function<void(Objects&)> before;  // a frame ahead of the switch
        // Usually leaves an action with the switcher to run inside the next frame; the last case
        // switches the objects right away, between frames.
        std::function<void(Objects&)> arm;
        Log frame;  // the frame of the switch
        Log next;
    };
    // The log of a frame in which all three are active. Update and LateUpdate are separate walks,
    // so p, activated during d's Update, misses its own Update but still gets LateUpdate in the
    // same frame.
    const Log all = {"p.U", "d.U", "q.U", "p.L", "d.L", "q.L"};
    const Case cases[] = {
        {"an earlier object activated in Update",
         [](Objects& o) { o.p->SetActive(false); },
         [](Objects& o) { o.d->inUpdate = [&o] { o.p->SetActive(true); }; },
         {"d.U", "q.U", "p.L", "d.L", "q.L"},
         all},
        {"a later object activated in Update", [](Objects& o) { o.q->SetActive(false); },
         [](Objects& o) { o.d->inUpdate = [&o] { o.q->SetActive(true); }; }, all, all},
        {"an earlier object activated in LateUpdate",
         [](Objects& o) { o.p->SetActive(false); },
         [](Objects& o) { o.d->inLateUpdate = [&o] { o.p->SetActive(true); }; },
         {"d.U", "q.U", "d.L", "q.L"},
         all},
        {"a later component enabled in LateUpdate",
         [](Objects& o) { o.qTicker->SetEnabled(false); },
         [](Objects& o) { o.d->inLateUpdate = [&o] { o.qTicker->SetEnabled(true); }; },
         {"p.U", "d.U", "p.L", "d.L", "q.L"},
         all},
        {"a later object deactivated in Update",
         nullptr,
         [](Objects& o) { o.d->inUpdate = [&o] { o.q->SetActive(false); }; },
         {"p.U", "d.U", "p.L", "d.L"},
         {"p.U", "d.U", "p.L", "d.L"}},
        {"a later component destroyed in Update",
         nullptr,
         [](Objects& o) { o.d->inUpdate = [&o] { Destroy(o.qTicker); }; },
         {"p.U", "d.U", "p.L", "d.L"},
         {"p.U", "d.U", "p.L", "d.L"}},
        {"switched off and on again in one Update", nullptr,
         [](Objects& o) {
             // Both end up active, so the frame must look untouched. p has already had its Update
             // and must not get another; q is still ahead and must not lose its turn.
             o.d->inUpdate = [&o] {
                 o.q->SetActive(false);
                 o.p->SetActive(false);
                 o.p->SetActive(true);
                 o.q->SetActive(true);
             };
         },
         all, all},
        {"re-activated in the reverse order",
         [](Objects& o) {
             // Switched back on as q before p. The walk must still go by creation, not by who was
             // activated last.
             o.p->SetActive(false);
             o.q->SetActive(false);
         },
         [](Objects& o) {
             o.q->SetActive(true);
             o.p->SetActive(true);
         },
         all, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so no object or switch carries over into the next one.
        testsupport::TestGame game;
        Objects o{};
        o.p = GameObject::Create("p");
        o.p->AddComponent<Ticker>("p");
        o.d = GameObject::Create("d")->AddComponent<Switcher>();
        o.q = GameObject::Create("q");
        o.qTicker = o.q->AddComponent<Ticker>("q");
        // Gets the Starts out of the way, so the frames compared below hold only per-frame calls.
        game.Step();  // every one has started
        if (c.before) {
            c.before(o);
        }
        // A settling frame after the preparation. The log is cleared after it, which keeps its
        // OnDisable effects and calls out of the comparison.
        game.Step();
        g_log.clear();
        c.arm(o);
        game.Step();
        EXPECT_EQ(g_log, c.frame);
        g_log.clear();
        // The frame after the switch shows the lasting state: who was late has joined and who was
        // removed stays out.
        game.Step();
        EXPECT_EQ(g_log, c.next);
    }
}

// Starts are looked for only after something changed; every way a waiting
// component can become startable must be seen.
TEST_F(LifecycleTest, WaitingComponentsStartWhicheverWayTheyBecomeStartable) {
    // wait stops the component before its first Start, and release makes it startable by one
    // particular route. The holder always has a parent, which two of the cases use.
    struct Case {
        const char* what;
        std::function<void(GameObject* holder, Recorder* rec)> wait;
        std::function<void(GameObject* holder, Recorder* rec)> release;
    };
    // In the last case the holder leaves its inactive parent for the top level. The parent stays
    // inactive, so the move alone must make the component startable.
    const Case cases[] = {
        {"object activated", [](GameObject* h, Recorder*) { h->SetActive(false); },
         [](GameObject* h, Recorder*) { h->SetActive(true); }},
        {"parent activated",
         [](GameObject* h, Recorder*) { h->transform()->parent()->gameObject()->SetActive(false); },
         [](GameObject* h, Recorder*) { h->transform()->parent()->gameObject()->SetActive(true); }},
        {"component enabled", [](GameObject*, Recorder* r) { r->SetEnabled(false); },
         [](GameObject*, Recorder* r) { r->SetEnabled(true); }},
        {"moved under an active parent",
         [](GameObject* h, Recorder*) { h->transform()->parent()->gameObject()->SetActive(false); },
         [](GameObject* h, Recorder*) { h->transform()->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TestGame game;
        GameObject* parent = GameObject::Create("parent");
        GameObject* holder = GameObject::Create("holder", parent);
        auto* rec = holder->AddComponent<Recorder>("w");
        c.wait(holder, rec);
        // Idle frames give the engine time to stop looking for Starts; the release has to make it
        // look again.
        game.StepFrames(3);
        EXPECT_EQ(rec->updates, 0);
        g_log.clear();
        c.release(holder, rec);
        game.Step();
        // Some routes log an OnEnable first, so only the last two entries are compared. The size
        // check comes before them because size() - 2 would wrap around on a shorter log.
        ASSERT_GE(g_log.size(), 2u);
        // Start and the first Update fall into the same frame, in this order.
        EXPECT_EQ(g_log[g_log.size() - 2], "w.Start");
        EXPECT_EQ(g_log.back(), "w.Update");
    }
}

// Two stages are told apart: after Destroy the refs are empty but the objects still exist and are
// counted; after the step the callbacks have run and both are gone. Callbacks go through the whole
// tree by kind, OnDisable for parent and child before the first OnDestroy.
TEST_F(LifecycleTest, DestroyMarksAtOnceAndFreesAtFrameEndAfterOnDestroy) {
    testsupport::TestGame game;
    GameObject* parent = GameObject::Create("p");
    auto* rec = parent->AddComponent<Recorder>("p");
    GameObject* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    Ref<Recorder> ref(rec);
    Ref<GameObject> childRef(child);
    // Compared only as a difference, so other objects the engine may hold do not matter: parent
    // and child make the later count smaller by 2.
    size_t objects = game.engine().objectCount();
    g_log.clear();

    Destroy(parent);
    EXPECT_FALSE(ref) << "a Ref reads empty from the Destroy call on";
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_TRUE(g_log.empty()) << "callbacks wait for the end of the frame";
    EXPECT_EQ(game.engine().objectCount(), objects);

    game.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy",
                                               "c.OnDestroy"}));
    EXPECT_EQ(game.engine().objectCount(), objects - 2);
}

}  // namespace
