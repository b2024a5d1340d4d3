/*
 * Keeps the player's stock of hints per kind and carries out a hint in the running hidden object
 * scene. A hint has two phases: UseHint zooms the cameras out and waits for the camera event, then
 * OnCameraMoveCompleted checks the scene again, spends the hint and points at items, for TRIPLE
 * and MAGNET through a coroutine started on the scene. running_, runningScene_ and walk_ describe
 * the hint in progress and are cleared together by EndHint or StopHint. Changes through AddHint
 * and ResetHint go through UpdateHint, which restarts the refill animation, locks SINGLE meanwhile
 * and tells listeners.
 */
#include "game/hint/HintManager.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/Flashlight.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoPanel.h"

#include <algorithm>

namespace game {

namespace {

using HT = HintManager::HintType;

// Registering and removing the camera handler must use this same key, or StopHint would not find
// what UseHint added.
constexpr std::string_view kHandlerKey = "HintManager.UseHint";

// A range check, so it relies on SINGLE staying the first and MAGNET the last of the usable kinds
// in the enum. It guards values that come from a save as well as callers' arguments.
bool IsKind(int32_t value) {
    return value >= static_cast<int32_t>(HT::SINGLE) && value <= static_cast<int32_t>(HT::MAGNET);
}

// Something is to be found: the play, and after its last item the special
// object's search; not the pause between the two, nor after a time-out.
bool SearchRunning(const HOSceneLogic& logic) {
    if (!logic.SceneStarted() || logic.ResultsShown()) {
        return false;
    }
    if (logic.CurrentHoState() == HOSceneLogic::HOGameState::Play) {
        return true;
    }
    // In the End state the search counts as running only once the panel has switched to the
    // special item; without a panel it does not.
    const HoPanel* panel = logic.hoPanel.Get();
    return logic.CurrentHoState() == HOSceneLogic::HOGameState::End && panel != nullptr &&
           panel->CurrentHoType() == HoType::Type::SPECIAL_ITEM;
}

// Compares pointers and does not read the item, and null counts as not to be found, so a Ref whose
// item is gone can be passed straight in.
bool StillToFind(HOSceneLogic& logic, const HoItem* item) {
    const auto& list = logic.SearchHOItemList();
    return item != nullptr && std::find(list.begin(), list.end(), item) != list.end();
}

// Points the cameras (or the flashlight) at the item; the "take" form of the
// magnet moves a split picture's camera without the shine.
void PointAt(HOSceneLogic& logic, HoItem* item, bool take) {
    if (logic.CurrentHoType() == HoType::Type::DIFFERENCES) {
        // The item belongs to one half of the split picture. That half's camera goes to the item
        // and the other goes to the mirrored position, so both show the same spot.
        FdCamera* own = item->IsFdLeft() ? logic.FdLeftCamera() : logic.FdRightCamera();
        FdCamera* other = item->IsFdLeft() ? logic.FdRightCamera() : logic.FdLeftCamera();
        if (own != nullptr) {
            if (take) {
                own->MoveToItemAndTake(item);
            } else {
                own->MoveToItemAndHint(item);
            }
        }
        if (other != nullptr) {
            other->MoveToPosition(logic.GetMirrorItemPosition(*item));
        }
        return;
    }
    const Location* location = logic.CurrentLocation();
    if (location != nullptr && location->hoLocation.useFlashLight) {
        if (Flashlight* light = logic.FlashLight()) {
            light->MoveToItem(item);
        }
        // Returns even when there is no flashlight object: in a flashlight location the camera is
        // not used as a substitute.
        return;
    }
    // Here take makes no difference; the whole picture has one camera and one form of movement.
    if (HoCamera* camera = logic.HoCamera()) {
        camera->MoveToItemAndHint(item);
    }
}

using ItemRefs = std::vector<engine::Ref<HoItem>>;

// The pause between two steps of a hint; it ends early when play stops, so a
// stopped play never sees another step.
engine::WaitAwaiter StepPause(engine::Ref<HOSceneLogic> scene) {
    // The end time is fixed once, when the pause begins. The pause does not tell why it ended, so
    // a walk has to check the scene again after it.
    const double until = engine::Time::time() + Config::TIME_BETWEEN_HINT_ITEM_ACTION;
    return engine::Until([scene, until] {
        HOSceneLogic* logic = scene.Get();
        return logic == nullptr || !SearchRunning(*logic) || engine::Time::time() >= until;
    });
}

// The walks outlive the call that starts them, and items can vanish during a pause, so they hold
// Refs instead of raw pointers.
ItemRefs ToRefs(const std::vector<HoItem*>& items) {
    ItemRefs out;
    out.reserve(items.size());
    for (HoItem* item : items) {
        out.emplace_back(item);
    }
    return out;
}

// Three passes 0.6 s apart, each at a different item; items found meanwhile
// are passed over.
engine::Routine TripleWalk(engine::Ref<HintManager> self, engine::Ref<HOSceneLogic> scene,
                           ItemRefs items) {
    // The parameters are taken by value so that they live in the coroutine's frame across the
    // pauses. With two items left there are two passes, and the third finds the list empty and
    // ends the walk.
    for (int pass = 0; pass < Config::TRIPLE_HINT_ITEMS; ++pass) {
        HOSceneLogic* logic = scene.Get();
        if (logic == nullptr || !SearchRunning(*logic)) {
            break;
        }
        // Runs before each pick, since taps during the last pause may have found items; destroyed
        // ones give null and drop out too.
        std::erase_if(items, [logic](const engine::Ref<HoItem>& r) {
            return !StillToFind(*logic, r.Get());
        });
        if (items.empty()) {
            break;
        }
        // The upper bound is exclusive, so the result is a valid index: three items give 0, 1 or
        // 2.
        const int pick = engine::Random::Global().Range(0, static_cast<int>(items.size()));
        HoItem* item = items[static_cast<size_t>(pick)].Get();
        // Removing the pick is what makes the passes show different items.
        items.erase(items.begin() + pick);
        PointAt(*logic, item, false);
        // The last pass pauses too, so the hint still counts as running until that pause is over.
        co_await StepPause(scene);
    }
    // The walk belongs to the scene and may outlast the manager, hence the check. Each break above
    // leads here, so the running state is cleared however the walk ends.
    if (HintManager* manager = self.Get()) {
        manager->EndHint();
    }
}

// Every eligible item in order: move to it, wait 0.6 s, take it. The last take
// can end the search, which ends the walk.
engine::Routine MagnetWalk(engine::Ref<HintManager> self, engine::Ref<HOSceneLogic> scene,
                           ItemRefs items) {
    for (const engine::Ref<HoItem>& ref : items) {
        HOSceneLogic* logic = scene.Get();
        if (logic == nullptr || !SearchRunning(*logic)) {
            break;
        }
        // Found by the player since the list was made: skipped without a move or a pause.
        if (!StillToFind(*logic, ref.Get())) {
            continue;
        }
        PointAt(*logic, ref.Get(), true);
        co_await StepPause(scene);
        // The scene may have been destroyed during the pause, so the pointer from before it must
        // not be used again.
        logic = scene.Get();
        if (logic == nullptr || !SearchRunning(*logic)) {
            break;
        }
        // Found by a tap while the camera moved: taken once only.
        if (StillToFind(*logic, ref.Get())) {
            logic->TakeItem(ref.Get());
        }
    }
    if (HintManager* manager = self.Get()) {
        manager->EndHint();
    }
}

}  // namespace

void HintManager::Awake() {
    GameManager::Register(GameManager::HintManager, this);
}

// The download subscription captures this as a raw pointer, so it must be gone before the object
// is.
void HintManager::OnDestroy() {
    engine::Tweens::Kill(this);
    contentDownloaded_.Reset();
}

// The starting stock for the current map. It is 0 both when there is no content manager, which is
// logged, and when the map has no feature record, which is not.
int32_t HintManager::StartCount() {
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        if (const AdditionalFeature* feature = content->GetAdditionalFeature(GameManager::MapId)) {
            return feature->gameParameters.hintCounter;
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
    }
    return 0;
}

// The pointer leads into _hints and is valid only until an entry is added or the list is cleared,
// so use it at once.
int32_t* HintManager::Entry(HintType type) {
    for (auto& [kind, count] : _hints) {
        if (kind == type) {
            return &count;
        }
    }
    return nullptr;
}

// Replaces the stock with the saved records. If a kind occurs twice the last one wins: SINGLE with
// 2 and then with 5 leaves 5.
void HintManager::SetData(const std::vector<HintData>* data) {
    // An empty list is what a save written before the first content download
    // holds; taking it as "no stock" would leave the player without hints for
    // good, so it gets the new player's stock too.
    if (data == nullptr || data->empty()) {
        CreateData();
        return;
    }
    _hints.clear();
    for (const HintData& record : *data) {
        if (!IsKind(record.type)) {
            engine::Log::Warn("save: hint kind {} is unknown; dropped", record.type);
            continue;
        }
        const auto type = static_cast<HintType>(record.type);
        if (int32_t* count = Entry(type)) {
            *count = record.count;
        } else {
            _hints.emplace_back(type, record.count);
        }
    }
}

// Creates no entries itself: it waits for the content that holds the starting count, and
// OnContentDownloaded then passes full records back to SetData. Until then GetHintCount gives -1
// for a kind without an entry.
void HintManager::CreateData() {
    EventManager* events = GameManager::EventManager.Get();
    if (events == nullptr) {
        GameManager::LogEmptySlot("EventManager", "OnContentDownloaded");
        return;
    }
    contentDownloaded_ = events->OnContentDownloaded.Subscribe(
        [this](const std::string& mapId, const std::shared_ptr<MapDatabase>& content) {
            OnContentDownloaded(mapId, content);
        });
}

void HintManager::OnContentDownloaded(const std::string& /*mapId*/,
                                      const std::shared_ptr<MapDatabase>& content) {
    // Dropping the subscription first makes this a one-time step; a later download must not
    // overwrite hints the player has used or earned.
    contentDownloaded_.Reset();
    // The count comes from the content just delivered, whichever map it is for. Without content
    // each kind gets an entry of 0.
    const int32_t start = content ? content->additionalFeature.gameParameters.hintCounter : 0;
    std::vector<HintData> records;
    for (HintType kind : Kinds) {
        records.push_back(HintData{static_cast<int32_t>(kind), 0, start, {}});
    }
    SetData(&records);
}

std::vector<HintData> HintManager::ConvertToData() const {
    std::vector<HintData> out;
    out.reserve(_hints.size());
    for (const auto& [kind, count] : _hints) {
        out.push_back(HintData{static_cast<int32_t>(kind), 0, count, {}});
    }
    return out;
}

// A negative count spends hints, which is how Consume uses it. A kind without an entry gets one,
// starting from count.
void HintManager::AddHint(HintType type, int32_t count) {
    if (!IsKind(static_cast<int32_t>(type))) {
        return;
    }
    if (int32_t* current = Entry(type)) {
        *current += count;
    } else {
        _hints.emplace_back(type, count);
    }
    UpdateHint(type);
}

// Sets the stock to the starting count and does not add to it: with a start of 3, both 1 and 7
// become 3.
void HintManager::ResetHint(HintType type) {
    if (!IsKind(static_cast<int32_t>(type))) {
        return;
    }
    const int32_t start = StartCount();
    if (int32_t* current = Entry(type)) {
        *current = start;
    } else {
        _hints.emplace_back(type, start);
    }
    UpdateHint(type);
}

// Call it after the count is stored, since listeners to the added event may read it. It runs for
// spending as well, so using a hint also starts the refill animation and the lock.
void HintManager::UpdateHint(HintType type) {
    // The refill animation names SINGLE whatever changed: only that kind's
    // buttons fill, and only SINGLE hints wait for it.
    engine::Tweens::Kill(this);
    // Set after the old tween is killed and cleared when the new one completes, so several changes
    // in a row lock SINGLE until the last animation is over.
    _hintLocked = true;
    engine::Ref<HintManager> self(this);
    engine::Tweens::Value(this, 0.0f, 1.0f, Config::REFILL_SINGLE_HINT_TIME,
                          [](float value) {
                              if (EventManager* events = GameManager::EventManager.Get()) {
                                  events->DispatchOnHintRefilled(
                                      static_cast<int32_t>(HintType::SINGLE), value);
                              }
                          })
        .OnComplete([self] {
            if (HintManager* m = self.Get()) {
                m->_hintLocked = false;
            }
        });
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchOnHintAdded(static_cast<int32_t>(type));
    } else {
        GameManager::LogEmptySlot("EventManager", "OnHintAdded");
    }
}

bool HintManager::HasHint(HintType type) const {
    for (const auto& [kind, count] : _hints) {
        if (kind == type) {
            return count > 0;
        }
    }
    return false;
}

// Gives -1 for a kind that has no entry, which differs from a stock used up at 0.
int32_t HintManager::GetHintCount(HintType type) const {
    for (const auto& [kind, count] : _hints) {
        if (kind == type) {
            return count;
        }
    }
    return -1;
}

// The flag alone is not enough: if the scene was destroyed during a hint, nobody may have cleared
// it, and the next hint must still be able to start.
bool HintManager::IsHintRunning() const {
    return running_ && runningScene_.Get() != nullptr;
}

// Ends a hint from outside in either phase: removing the handler covers the zoom, stopping the
// routine covers the walk. EndHint, by contrast, only clears the state, for a hint that has come
// to its own end.
void HintManager::StopHint() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::HO_CAMERA_MOVE_COMPLETED, this, kHandlerKey);
    }
    if (walk_) {
        if (HOSceneLogic* logic = runningScene_.Get()) {
            // The routine was started on the scene, so it has to be stopped there; when the scene
            // is gone only the handle is dropped.
            logic->StopRoutine(*walk_);
        }
        walk_.reset();
    }
    running_ = false;
    runningScene_ = {};
}

// The first phase: it spends nothing yet. A press while a hint is running is ignored, and a
// missing scene or event manager ends the call before any state is set.
void HintManager::UseHint(HintType type) {
    if (IsHintRunning()) {
        return;
    }
    // A hint of a scene that is gone leaves nothing behind.
    StopHint();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    if (logic == nullptr) {
        GameManager::LogEmptySlot("HOSceneLogic", "UseHint");
        return;
    }
    EventManager* events = GameManager::EventManager.Get();
    if (events == nullptr) {
        GameManager::LogEmptySlot("EventManager", "HO_CAMERA_MOVE_COMPLETED_EVENT");
        return;
    }
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(Sound::Hint, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    // The state and the handler are set before the cameras start, so that a zoom reporting its end
    // at once would still find both.
    running_ = true;
    runningScene_ = engine::Ref<HOSceneLogic>(logic);
    // A press in the pause after the last item only zooms out, even when the
    // special object's search has begun by the end of the zoom.
    const bool searching = SearchRunning(*logic);
    events->AddOnce(EventManager::HO_CAMERA_MOVE_COMPLETED, this, kHandlerKey,
                    [this, type, searching] {
                        if (searching) {
                            OnCameraMoveCompleted(type);
                        } else {
                            EndHint();
                        }
                    });
    if (logic->CurrentHoType() == HoType::Type::DIFFERENCES) {
        for (FdCamera* camera : {logic->FdLeftCamera(), logic->FdRightCamera()}) {
            if (camera != nullptr) {
                camera->ResetCameraSizeWithAnimation();
            }
        }
    } else if (HoCamera* camera = logic->HoCamera()) {
        camera->ResetCameraSizeWithAnimation();
    }
}

// The result is a copy, so items found later do not change it while a hint is using it. The
// const_cast is there for the list's non-const accessor; the list is only read.
std::vector<HoItem*> HintManager::EligibleItems(const HOSceneLogic& logic) const {
    const std::vector<HoItem*>& all = const_cast<HOSceneLogic&>(logic).SearchHOItemList();
    if (logic.CurrentHoType() == HoType::Type::DIFFERENCES) {
        return all;
    }
    std::vector<HoItem*> out;
    for (HoItem* item : all) {
        if (item != nullptr && item->CanBeTaken()) {
            out.push_back(item);
        }
    }
    return out;
}

// Called once there is an item to point at, so a hint that ends earlier costs neither stock nor
// score.
void HintManager::Consume(HintType type, HOSceneLogic& logic) {
    AddHint(type, -1);
    logic.DecreaseHintScore();
}

void HintManager::OnCameraMoveCompleted(HintType type) {
    HOSceneLogic* logic = runningScene_.Get();
    // The zoom took time: the hint may have been stopped, the scene replaced by another one, or
    // the search ended. In these cases nothing is spent.
    if (!running_ || logic == nullptr || logic != GameManager::HOSceneLogic.Get() ||
        !SearchRunning(*logic)) {
        EndHint();
        return;
    }
    const std::vector<HoItem*> items = EligibleItems(*logic);
    if (items.empty()) {
        EndHint();
        return;
    }
    engine::Ref<HintManager> self(this);
    engine::Ref<HOSceneLogic> scene(logic);
    switch (type) {
        case HintType::SINGLE: {
            // Must be tested before Consume, which sets this lock itself through AddHint and
            // UpdateHint; the other way round no single hint would get through.
            if (_hintLocked) {
                EndHint();
                return;
            }
            Consume(type, *logic);
            const int pick = engine::Random::Global().Range(0, static_cast<int>(items.size()));
            PointAt(*logic, items[static_cast<size_t>(pick)], false);
            // A single hint ends as soon as the camera is sent off; it does not wait for the
            // movement.
            EndHint();
            return;
        }
        case HintType::TRIPLE:
            Consume(type, *logic);
            // The handle is kept so that StopHint can stop the walk; the walk calls EndHint itself
            // when it is done.
            walk_ = logic->StartRoutine(TripleWalk(self, scene, ToRefs(items)));
            return;
        case HintType::MAGNET:
            Consume(type, *logic);
            walk_ = logic->StartRoutine(MagnetWalk(self, scene, ToRefs(items)));
            return;
        case HintType::NONE:
            break;
    }
    EndHint();
}

// Also called from inside the walks, as their last step, so it drops the handle without stopping
// the routine.
void HintManager::EndHint() {
    running_ = false;
    runningScene_ = {};
    walk_.reset();
}

}  // namespace game
