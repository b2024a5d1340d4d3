/*
 * Tracks which tutorial steps are done and holds the registered step controllers. Progress has two
 * sources: the id list kept as JSON in the preferences, and the player's overall flag in
 * PlayerManager, which makes every id count as completed. Init loads the list; hosts then register
 * their controllers, and one whose step is already done is switched off at that moment.
 * AddCompletedStep and SkipTutorial extend the progress, store it and raise OnTutorialCompleted
 * when the tutorial ends. Init has to run before SkipTutorial, which marks the ids that Init
 * listed.
 */
#include "game/tutorial/NewTutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Prefs.h"
#include "game/core/GameManager.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/save/PlayerManager.h"
#include "game/services/OrvoManager.h"
#include "game/tutorial/TutorialStepController.h"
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

#include <algorithm>
#include <charconv>
#include <vector>

namespace game {

namespace {

// Null while no IoSystem is current; loading, saving and removing then pass over the store, and
// progress lives only in memory.
engine::Prefs* Store() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

// Only switches off: a controller whose step is still open keeps the active state it came with.
void DeactivateIfCompleted(const NewTutorialManager& tutorial, TutorialStepController* controller) {
    if (controller != nullptr && controller->gameObject() != nullptr &&
        tutorial.IsTutorialCompleted(controller->GetId())) {
        controller->gameObject()->SetActive(false);
    }
}

// A scene's own controller: the one found in the loaded scenes (controllers
// wait there inactive), or nothing.
template <typename T>
void RegisterFromScene(const NewTutorialManager& tutorial, engine::Ref<T>& slot) {
    slot = engine::Ref<T>(engine::GameObject::FindObjectOfType<T>(true));
    DeactivateIfCompleted(tutorial, slot.Get());
}

// The same from the controllers of the loaded scenes in the order a search
// visits them: the first of type T is the one FindObjectOfType<T> finds.
template <typename T>
void RegisterFromFound(const NewTutorialManager& tutorial,
                       const std::vector<TutorialStepController*>& found, engine::Ref<T>& slot) {
    T* first = nullptr;
    for (TutorialStepController* controller : found) {
        // The assignment runs on each try, so when nothing matches, first ends up null and the
        // slot is cleared.
        if ((first = dynamic_cast<T*>(controller)) != nullptr) {
            break;
        }
    }
    slot = engine::Ref<T>(first);
    DeactivateIfCompleted(tutorial, slot.Get());
}

// A hosting window's controller: the first live one stays.
template <typename T>
void RegisterFromHost(const NewTutorialManager& tutorial, engine::Ref<T>& slot, T* controller) {
    // Returning here also skips the completion check, so an ignored controller keeps its active
    // state.
    if (slot) {
        return;
    }
    slot = engine::Ref<T>(controller);
    DeactivateIfCompleted(tutorial, slot.Get());
}

}  // namespace

// Gives "step7" for 7, without padding. LastStepId is spelled out as "step25", so it has to change
// together with AllSteps.
std::string NewTutorialManager::StepId(int32_t step) {
    return "step" + std::to_string(step);
}

// Makes the manager reachable through GameManager; the id lists stay empty until Init.
void NewTutorialManager::Awake() {
    GameManager::Register(GameManager::NewTutorialManager, this);
}

void NewTutorialManager::Init() {
    SetupAllTutorials();
    LoadCompletedTutorials();
}

void NewTutorialManager::SetupAllTutorials() {
    // Cleared so that a repeated Init does not list the ids twice.
    allTutorials_.clear();
    for (int32_t i = 1; i <= AllSteps; ++i) {
        allTutorials_.push_back(StepId(i));
    }
    // emplace_back builds the string from a string_view, which push_back would not convert
    // implicitly. With this id and the four triggers the list holds 30 entries.
    allTutorials_.emplace_back(Step15AndHalfId);
    allTutorials_.emplace_back("specialbooktrigger");
    allTutorials_.emplace_back("flyingobjectstrigger");
    allTutorials_.emplace_back("mainshoptrigger");
    allTutorials_.emplace_back("bookstrigger");
}

void NewTutorialManager::LoadCompletedTutorials() {
    completedTutorials_ = {};
    engine::Prefs* prefs = Store();
    if (prefs == nullptr) {
        return;
    }
    // Has to be asked before the Save below creates the key, or HadStoredRecord would report a
    // record on a first run as well.
    hadStoredRecord_ = prefs->HasKey(TutorialKey);
    if (!hadStoredRecord_) {
        Save();
        return;
    }
    auto parsed = engine::JsonUtil::Parse(prefs->GetString(TutorialKey));
    const nlohmann::json* ids =
        parsed.ok ? engine::JsonUtil::FindArray(parsed.value, "ids") : nullptr;
    // Covers both text that does not parse and a document without an "ids" array. The stored text
    // survives only until the next Save, which overwrites it.
    if (ids == nullptr) {
        // Left as stored: the save load decides what an unreadable record means.
        engine::Log::Warn("tutorial progress in \"{}\" is unreadable; starting from none",
                          TutorialKey);
        return;
    }
    for (const auto& id : *ids) {
        // Entries of other types are passed over, as get would throw on them; the next Save drops
        // them from the store.
        if (id.is_string()) {
            completedTutorials_.ids.push_back(id.get<std::string>());
        }
    }
}

// Without a PlayerManager this is false, and the id list alone decides what counts as completed.
bool NewTutorialManager::IsAllCompleted() const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr && player->IsTutorialCompleted();
}

bool NewTutorialManager::IsTutorialCompleted(const std::string& id) const {
    if (IsAllCompleted()) {
        return true;
    }
    const auto& ids = completedTutorials_.ids;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void NewTutorialManager::AddCompletedStep(const std::string& id) {
    // Keeps repeats out of the list, and once the overall flag is set it turns further calls into
    // no-ops: no write, no report and no second completion signal.
    if (IsTutorialCompleted(id)) {
        return;
    }
    completedTutorials_.ids.push_back(id);
    if (id == LastStepId) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            // Set and saved before the signal goes out, so a listener that asks IsAllCompleted
            // already gets true.
            player->SetIsTutorialCompleted(true);
            player->SaveData();
        }
        OnTutorialCompleted();
    } else {
        // Removes each "step" and reports the rest only if all of it parses as a number. "step7"
        // leaves "7" and reports 7; "step15AndHalf" leaves "15AndHalf", where parsing stops at the
        // A, so nothing is reported; "mainshoptrigger" fails at its first character.
        std::string rest = id;
        for (size_t p = rest.find("step"); p != std::string::npos; p = rest.find("step", p)) {
            rest.erase(p, 4);
        }
        int32_t n = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        if (!rest.empty() && ec == std::errc() && end == rest.data() + rest.size()) {
            if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
                orvo->ReportTutorialStep(n);
            } else {
                GameManager::LogEmptySlot("OrvoManager", "ReportTutorialStep");
            }
        }
    }
    // For the last step this runs after the completion listeners have returned.
    Save();
}

void NewTutorialManager::SkipTutorial() {
    InTutorialMode = false;
    // Map steps hide the tooltip layer while they run.
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->ForceVisibility(true);
    }
    // The loop walks a separate vector, so slots that change while a controller finishes do not
    // disturb it. Each controller finishes before its object is switched off.
    for (TutorialStepController* c : RegisteredSteps()) {
        c->FinishAfterSkip();
        if (c->gameObject() != nullptr) {
            c->gameObject()->SetActive(false);
        }
    }
    for (const std::string& id : allTutorials_) {
        // Appended without a check, so an id completed earlier can appear twice in the stored
        // list; the lookup stops at the first match and answers the same.
        completedTutorials_.ids.push_back(id);
    }
    Save();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SetIsTutorialCompleted(true);
        player->SaveData();
    }
    // Raised last, once the id list and the player data have been handled, and also when there is
    // no PlayerManager to hold the flag.
    OnTutorialCompleted();
}

// Clears the ids and the stored key only. The player's flag is separate, and while it is set
// IsTutorialCompleted still returns true for every id.
void NewTutorialManager::RemoveProgress() {
    completedTutorials_ = {};
    if (engine::Prefs* prefs = Store()) {
        prefs->DeleteKey(TutorialKey);
        prefs->Save();
    }
}

void NewTutorialManager::Save() {
    engine::Prefs* prefs = Store();
    if (prefs == nullptr) {
        return;
    }
    nlohmann::ordered_json j;
    j["ids"] = completedTutorials_.ids;
    // Writes compact JSON such as {"ids":["step1","step2"]}. The replace handler substitutes
    // invalid UTF-8, where the default handler would make dump throw.
    prefs->SetString(TutorialKey,
                     j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    prefs->Save();
}

std::vector<TutorialStepController*> NewTutorialManager::RegisteredSteps() const {
    // Converting these pointers to the base class needs the full definition of each controller,
    // hence the include of every step header. A step missing from this list would not be finished
    // or switched off by SkipTutorial.
    const std::vector<TutorialStepController*> all = {
        Step1.Get(),  Step2.Get(),  Step3.Get(),  Step4.Get(),         Step5.Get(),  Step6.Get(),
        Step7.Get(),  Step8.Get(),  Step9.Get(),  Step10.Get(),        Step11.Get(), Step12.Get(),
        Step13.Get(), Step14.Get(), Step15.Get(), Step15AndHalf.Get(), Step16.Get(), Step17.Get(),
        Step18.Get(), Step19.Get(), Step20.Get(), Step21.Get(),        Step22.Get(), Step23.Get(),
        Step24.Get(), Step25.Get(),
    };
    std::vector<TutorialStepController*> live;
    for (TutorialStepController* c : all) {
        if (c != nullptr) {
            live.push_back(c);
        }
    }
    return live;
}

void NewTutorialManager::InitOnMap() {
    // One walk over the loaded scenes for all of the map's controllers: a walk
    // per step looked at every component of the map seven times.
    const std::vector<TutorialStepController*> found =
        engine::GameObject::FindObjectsOfType<TutorialStepController>(true);
    // The calls share one search result and pick from it by type, so controllers of other steps in
    // it are ignored.
    RegisterFromFound(*this, found, Step1);
    RegisterFromFound(*this, found, Step5);
    RegisterFromFound(*this, found, Step7);
    RegisterFromFound(*this, found, Step10);
    RegisterFromFound(*this, found, Step17);
    RegisterFromFound(*this, found, Step19);
    RegisterFromFound(*this, found, Step21);
}

void NewTutorialManager::InitOnHO() {
    // With a single slot to fill, one search by type is enough and no shared list is needed.
    RegisterFromScene(*this, Step2);
}

// This and the methods below differ only in slot and controller type. The template deduces T from
// both arguments, so pairing a slot with another step's controller does not compile.
void NewTutorialManager::InitStep3(TutorialStep3Controller* controller) {
    RegisterFromHost(*this, Step3, controller);
}
void NewTutorialManager::InitStep4(TutorialStep4Controller* controller) {
    RegisterFromHost(*this, Step4, controller);
}
void NewTutorialManager::InitStep6(TutorialStep6Controller* controller) {
    RegisterFromHost(*this, Step6, controller);
}
void NewTutorialManager::InitStep8(TutorialStep8Controller* controller) {
    RegisterFromHost(*this, Step8, controller);
}
void NewTutorialManager::InitStep9(TutorialStep9Controller* controller) {
    RegisterFromHost(*this, Step9, controller);
}
void NewTutorialManager::InitStep11(TutorialStep11Controller* controller) {
    RegisterFromHost(*this, Step11, controller);
}
void NewTutorialManager::InitStep12(TutorialStep12Controller* controller) {
    RegisterFromHost(*this, Step12, controller);
}
void NewTutorialManager::InitStep13(TutorialStep13Controller* controller) {
    RegisterFromHost(*this, Step13, controller);
}
void NewTutorialManager::InitStep14(TutorialStep14Controller* controller) {
    RegisterFromHost(*this, Step14, controller);
}
void NewTutorialManager::InitStep15(TutorialStep15Controller* controller) {
    RegisterFromHost(*this, Step15, controller);
}
void NewTutorialManager::InitStep15AndHalf(TutorialStep15AndHalfController* controller) {
    RegisterFromHost(*this, Step15AndHalf, controller);
}
void NewTutorialManager::InitStep16(TutorialStep16Controller* controller) {
    RegisterFromHost(*this, Step16, controller);
}
void NewTutorialManager::InitStep18(TutorialStep18Controller* controller) {
    RegisterFromHost(*this, Step18, controller);
}
void NewTutorialManager::InitStep20(TutorialStep20Controller* controller) {
    RegisterFromHost(*this, Step20, controller);
}
void NewTutorialManager::InitStep22(TutorialStep22Controller* controller) {
    RegisterFromHost(*this, Step22, controller);
}
void NewTutorialManager::InitStep23(TutorialStep23Controller* controller) {
    RegisterFromHost(*this, Step23, controller);
}
void NewTutorialManager::InitStep24(TutorialStep24Controller* controller) {
    RegisterFromHost(*this, Step24, controller);
}
// The id "step25" is LastStepId, the one on which AddCompletedStep ends the whole tutorial.
void NewTutorialManager::InitStep25(TutorialStep25Controller* controller) {
    RegisterFromHost(*this, Step25, controller);
}

}  // namespace game
