/*
 * Registers three scenes whose objects are built by code, then loads and unloads them to check
 * what is destroyed, what survives and when the switch happens. RegisterFixtures is handed to each
 * TestGame, and the tests refer to the scenes by their numbers 1, 2 and 6. A load asked for
 * between frames is done when the call returns, one asked for during Update is carried out within
 * that step, and an async load needs several steps.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Registers itself in a static slot when the slot is empty (first live instance wins).
class Controller : public Component {
public:
    // Being a Ref, the slot reads as empty once its holder is destroyed, with no code here to
    // clear it.
    static inline Ref<Controller> slot;
    static inline int awakes = 0;
    bool tookSlot = false;

protected:
    void Awake() override {
        ++awakes;
        if (!slot) {
            slot = this;
            tookSlot = true;
        }
    }
};

class Service : public Component {};

void RegisterFixtures(SceneManager& scenes) {
    scenes.RegisterScene(1, "loader", [] {
        GameObject* svc = GameObject::Create("service");
        svc->AddComponent<Service>();
        // Marks only the service object; "loader-ui" is left unmarked so that the tests can watch
        // it go with its scene.
        DontDestroyOnLoad(svc);
        GameObject::Create("loader-ui");
    });
    scenes.RegisterScene(2, "map", [] {
        GameObject::Create("map-controller")->AddComponent<Controller>();
    });
    scenes.RegisterScene(6, "wheel", [] { GameObject::Create("wheel"); });
}

TEST(SceneTest, SingleLoadFreesTheOldControllerSlotBeforeTheNewSceneBuilds) {
    // The slot is static and outlives a test's game, so it is emptied before this one relies on
    // it.
    Controller::slot.Reset();
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixtures));
    game.LoadScene(2);
    Controller* first = Controller::slot.Get();
    ASSERT_NE(first, nullptr);

    // Loads the same scene again. If the new objects were built before the old ones were
    // destroyed, the new Awake would find the slot taken and leave tookSlot false. The pointer
    // first is dead from here on and is not used again.
    game.LoadScene(2);
    Controller* second = Controller::slot.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->tookSlot) << "the new controller must find the old one gone";
    EXPECT_EQ(GameObject::FindObjectsOfType<Controller>().size(), 1u);
}

TEST(SceneTest, DontDestroyOnLoadObjectsSurviveSceneLoads) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixtures));
    game.LoadScene(1);
    ASSERT_NE(GameObject::Find("loader-ui"), nullptr);
    game.LoadScene(2);
    EXPECT_EQ(GameObject::Find("loader-ui"), nullptr);
    // The service was made by scene 1 and is found while scene 2 is loaded.
    EXPECT_NE(GameObject::FindObjectOfType<Service>(), nullptr);
    EXPECT_NE(GameObject::Find("map-controller"), nullptr);
}

TEST(SceneTest, AsyncLoadReportsProgressBelowThenAtNinetyThenActivates) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixtures));
    game.LoadScene(1);
    std::vector<int> unloaded;
    std::vector<int> loaded;
    // The returned tokens have to stay in u and l, since a subscription ends with its token.
    // Subscribing after the first load keeps that load out of both lists.
    auto u = game.engine().scenes().sceneUnloaded.Subscribe([&](int i) { unloaded.push_back(i); });
    auto l = game.engine().scenes().sceneLoaded.Subscribe(
        [&](int i, LoadSceneMode) { loaded.push_back(i); });

    auto op = game.engine().scenes().LoadSceneAsync(2);
    ASSERT_TRUE(op);
    std::vector<float> progress;
    int frames = 0;
    // Gives up after ten steps, so a load that does not finish fails the check below instead of
    // looping forever. Progress is read before each step, which makes the last sample the value
    // just before activation.
    while (!op->IsDone() && frames++ < 10) {
        progress.push_back(op->Progress());
        game.Step();
    }
    ASSERT_TRUE(op->IsDone());
    ASSERT_GE(progress.size(), 2u);
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_EQ(game.engine().scenes().activeSceneIndex(), 2);
    EXPECT_EQ(unloaded, (std::vector<int>{1}));
    EXPECT_EQ(loaded, (std::vector<int>{2}));
}

TEST(SceneTest, ActivationWaitsWhileNotAllowed) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixtures));
    auto op = game.engine().scenes().LoadSceneAsync(2);
    // Set before the first step, so the load cannot activate in the meantime. It goes on to 0.9
    // and is held there until the flag is set again, after which one step is enough.
    op->allowSceneActivation = false;
    game.StepFrames(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    op->allowSceneActivation = true;
    game.Step();
    EXPECT_TRUE(op->IsDone());
}

TEST(SceneTest, AdditiveLoadAndUnloadKeepTheSceneBelow) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixtures));
    game.LoadScene(2);
    std::vector<int> unloaded;
    auto u = game.engine().scenes().sceneUnloaded.Subscribe([&](int i) { unloaded.push_back(i); });
    // An additive load takes effect at once here, as no frame is running, and leaves scene 2 as
    // the active one.
    game.engine().scenes().LoadScene(6, LoadSceneMode::Additive);
    EXPECT_TRUE(game.engine().scenes().IsLoaded(2));
    EXPECT_TRUE(game.engine().scenes().IsLoaded(6));
    EXPECT_EQ(game.engine().scenes().activeSceneIndex(), 2);

    auto op = game.engine().scenes().UnloadSceneAsync(6);
    ASSERT_TRUE(op);
    game.RunUntil([&] { return op->IsDone(); }, 5, "unload");
    EXPECT_FALSE(game.engine().scenes().IsLoaded(6));
    EXPECT_EQ(GameObject::Find("wheel"), nullptr);
    EXPECT_NE(GameObject::Find("map-controller"), nullptr);
    // Only the unloaded scene is reported; the additive load before it must not have reported
    // scene 2.
    EXPECT_EQ(unloaded, (std::vector<int>{6}));
}

TEST(SceneTest, LoadRequestedInsideAFrameHappensAtThatFramesEnd) {
    testsupport::TestGame game(testsupport::TestGame::WithScenes(RegisterFixtures));
    game.LoadScene(2);
    struct Loader : Component {
        // The request comes from a component that is itself being updated and belongs to what is
        // about to be replaced, so the switch cannot happen inside this call. A single step must
        // still cover both the request and the load.
        void Update() override { Engine::Get().scenes().LoadScene(1); }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    game.Step();  // Start
    EXPECT_EQ(game.engine().scenes().activeSceneIndex(), 1);
    EXPECT_EQ(GameObject::Find("map-controller"), nullptr);
}

}  // namespace
