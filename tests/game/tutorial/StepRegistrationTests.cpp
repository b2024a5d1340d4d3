/*
 * Checks how step controllers reach their slots in the tutorial manager. A step hosted by a window
 * is handed over by its own Init call, while the map and hidden-object starts search the scene for
 * theirs. A slot holds a reference that empties when the controller's object is destroyed, and
 * this is what lets a later controller take it. Registering a completed step, or skipping the
 * tutorial, switches the controller's object off.
 */
#include "engine/core/GameObject.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep10Controller.h"
#include "game/tutorial/steps/TutorialStep11Controller.h"
#include "game/tutorial/steps/TutorialStep12Controller.h"
#include "game/tutorial/steps/TutorialStep13Controller.h"
#include "game/tutorial/steps/TutorialStep14Controller.h"
#include "game/tutorial/steps/TutorialStep15AndHalfController.h"
#include "game/tutorial/steps/TutorialStep15Controller.h"
#include "game/tutorial/steps/TutorialStep16Controller.h"
#include "game/tutorial/steps/TutorialStep17Controller.h"
#include "game/tutorial/steps/TutorialStep18Controller.h"
#include "game/tutorial/steps/TutorialStep19Controller.h"
#include "game/tutorial/steps/TutorialStep1Controller.h"
#include "game/tutorial/steps/TutorialStep20Controller.h"
#include "game/tutorial/steps/TutorialStep21Controller.h"
#include "game/tutorial/steps/TutorialStep22Controller.h"
#include "game/tutorial/steps/TutorialStep23Controller.h"
#include "game/tutorial/steps/TutorialStep24Controller.h"
#include "game/tutorial/steps/TutorialStep25Controller.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"
#include "game/tutorial/steps/TutorialStep3Controller.h"
#include "game/tutorial/steps/TutorialStep4Controller.h"
#include "game/tutorial/steps/TutorialStep5Controller.h"
#include "game/tutorial/steps/TutorialStep6Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "game/tutorial/steps/TutorialStep8Controller.h"
#include "game/tutorial/steps/TutorialStep9Controller.h"
#include "tests/game/save/SaveTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A controller as a template places it: on its own object, active until told otherwise.
template <typename T>
T* Controller(const std::string& name, bool active = true) {
    auto* go = engine::GameObject::Create(name);
    // The state is set before the component is added, so an inactive controller is never on an
    // active object, not even briefly.
    go->SetActive(active);
    return go->AddComponent<T>();
}

// A window-hosted step: nothing for an absent controller, the first live one
// stays, the slot frees when its scene object goes, and the controller of a
// completed step is switched off.
template <typename T>
void ExpectHostRegistration(const std::string& id, void (NewTutorialManager::*init)(T*),
                            engine::Ref<T> NewTutorialManager::*slot) {
    // The same checks run for many steps, so the id is attached to each failure message.
    SCOPED_TRACE(id);
    // A new game for each call keeps the slots and completed ids of one step out of the next.
    savetest::GameRun run;
    NewTutorialManager& t = *run.tutorial;
    (t.*init)(nullptr);
    // A window without a controller passes null, which must leave the slot empty and not fail.
    EXPECT_FALSE(t.*slot);

    T* first = Controller<T>("first");
    EXPECT_EQ(first->GetId(), id);
    (t.*init)(first);
    EXPECT_EQ((t.*slot).Get(), first);
    // While the first controller lives, the second is turned away but not switched off: its object
    // stays active.
    T* second = Controller<T>("second");
    (t.*init)(second);
    EXPECT_EQ((t.*slot).Get(), first);
    EXPECT_TRUE(second->gameObject()->activeSelf());

    // The frame step lets the destruction take effect. The slot then reads empty although nothing
    // here clears it, and the same second controller that was refused before is now accepted.
    engine::Destroy(first->gameObject());
    run.game->Step();
    EXPECT_FALSE(t.*slot);
    (t.*init)(second);
    EXPECT_EQ((t.*slot).Get(), second);
    EXPECT_TRUE(second->gameObject()->activeSelf());

    // The slot has to be free again, or the third controller would be refused and the check of a
    // completed step would not reach it.
    engine::Destroy(second->gameObject());
    run.game->Step();
    t.AddCompletedStep(id);
    T* third = Controller<T>("third");
    (t.*init)(third);
    // A completed step is still registered; only its object is switched off.
    EXPECT_EQ((t.*slot).Get(), third);
    EXPECT_FALSE(third->gameObject()->activeSelf());
}

TEST(TutorialStepRegistration, EveryWindowHostedStepRegistersInItsOwnSlot) {
    using M = NewTutorialManager;
    // The template takes its controller type from both the Init method and the slot, so a pair of
    // different types does not compile, and the id is compared with what the controller reports.
    // The steps not listed here, 1, 2, 5, 7, 10, 17, 19 and 21, are found by InitOnMap() and
    // InitOnHO() instead.
    ExpectHostRegistration("step3", &M::InitStep3, &M::Step3);
    ExpectHostRegistration("step4", &M::InitStep4, &M::Step4);
    ExpectHostRegistration("step6", &M::InitStep6, &M::Step6);
    ExpectHostRegistration("step8", &M::InitStep8, &M::Step8);
    ExpectHostRegistration("step9", &M::InitStep9, &M::Step9);
    ExpectHostRegistration("step11", &M::InitStep11, &M::Step11);
    ExpectHostRegistration("step12", &M::InitStep12, &M::Step12);
    ExpectHostRegistration("step13", &M::InitStep13, &M::Step13);
    ExpectHostRegistration("step14", &M::InitStep14, &M::Step14);
    ExpectHostRegistration("step15", &M::InitStep15, &M::Step15);
    ExpectHostRegistration("step15AndHalf", &M::InitStep15AndHalf, &M::Step15AndHalf);
    ExpectHostRegistration("step16", &M::InitStep16, &M::Step16);
    ExpectHostRegistration("step18", &M::InitStep18, &M::Step18);
    ExpectHostRegistration("step20", &M::InitStep20, &M::Step20);
    ExpectHostRegistration("step22", &M::InitStep22, &M::Step22);
    ExpectHostRegistration("step23", &M::InitStep23, &M::Step23);
    ExpectHostRegistration("step24", &M::InitStep24, &M::Step24);
    ExpectHostRegistration("step25", &M::InitStep25, &M::Step25);
}

TEST(TutorialStepRegistration, TheMapFindsItsSevenStepsAndReplacesThemEachStart) {
    savetest::GameRun run;
    NewTutorialManager& t = *run.tutorial;
    // Recorded before the map start, so that the active step 5 created below is found as a
    // completed one.
    t.AddCompletedStep("step5");
    // Map steps wait inactive in the scene; a completed one that is on is switched off.
    auto* s1 = Controller<TutorialStep1Controller>("Step1", false);
    auto* s5 = Controller<TutorialStep5Controller>("Step5");
    auto* s7 = Controller<TutorialStep7Controller>("Step7", false);
    auto* s10 = Controller<TutorialStep10Controller>("Step10", false);
    auto* s17 = Controller<TutorialStep17Controller>("Step17", false);
    auto* s19 = Controller<TutorialStep19Controller>("Step19", false);
    auto* s21 = Controller<TutorialStep21Controller>("Step21", false);
    // Not a map step: only its window registers it.
    Controller<TutorialStep3Controller>("Step3", false);
    // The search must also find inactive objects, since six of the seven controllers are switched
    // off at this point.
    t.InitOnMap();
    EXPECT_EQ(t.Step1.Get(), s1);
    EXPECT_EQ(t.Step5.Get(), s5);
    EXPECT_EQ(t.Step7.Get(), s7);
    EXPECT_EQ(t.Step10.Get(), s10);
    EXPECT_EQ(t.Step17.Get(), s17);
    EXPECT_EQ(t.Step19.Get(), s19);
    EXPECT_EQ(t.Step21.Get(), s21);
    EXPECT_FALSE(t.Step3);
    EXPECT_FALSE(s5->gameObject()->activeSelf());

    // The next map start holds a new step 1 and no step 7: both slots follow.
    engine::Destroy(s1->gameObject());
    engine::Destroy(s7->gameObject());
    // Without this frame the destroyed controllers could still be found by the next start.
    run.game->Step();
    auto* next1 = Controller<TutorialStep1Controller>("Step1", false);
    t.InitOnMap();
    EXPECT_EQ(t.Step1.Get(), next1);
    // A map start overwrites its slots even with nothing, unlike the window-hosted Init calls,
    // which keep a live controller. Step 10's object is still in the scene and is simply found
    // again.
    EXPECT_FALSE(t.Step7);
    EXPECT_EQ(t.Step10.Get(), s10);

    // Step 2 belongs to the hidden-object scene, so two map starts have left its slot empty.
    EXPECT_FALSE(t.Step2);
    auto* s2 = Controller<TutorialStep2Controller>("Step2", false);
    t.InitOnHO();
    EXPECT_EQ(t.Step2.Get(), s2);
}

TEST(TutorialStepRegistration, SkipSwitchesOffEveryRegisteredStep) {
    savetest::GameRun run;
    NewTutorialManager& t = *run.tutorial;
    // All four controllers start active, so that the switching off can be seen. They cover the
    // three ways in: the map start, the hidden-object start and a window's own Init call.
    auto* s1 = Controller<TutorialStep1Controller>("Step1");
    auto* s2 = Controller<TutorialStep2Controller>("Step2");
    t.InitOnMap();
    t.InitOnHO();
    auto* s15h = Controller<TutorialStep15AndHalfController>("Step15AndHalf");
    auto* s25 = Controller<TutorialStep25Controller>("Step25");
    t.InitStep15AndHalf(s15h);
    t.InitStep25(s25);
    t.SkipTutorial();
    for (TutorialStepController* c : std::vector<TutorialStepController*>{s1, s2, s15h, s25}) {
        EXPECT_FALSE(c->gameObject()->activeSelf()) << c->GetId();
    }
    EXPECT_TRUE(t.IsAllCompleted());
}

}  // namespace
}  // namespace game
