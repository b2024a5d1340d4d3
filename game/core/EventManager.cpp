/*
 * Delivers two kinds of event: argument-free ones looked up by name in eventDictionary, and typed
 * signals. Each named listener is a shared record whose alive flag decides whether it may still
 * run; removal clears that flag as well as dropping the record, so a dispatch walking its own copy
 * of the list notices. The death of an owner is not reported here but found at the next dispatch
 * or count, when the owner reference reads empty. Names outlive their listeners until Clear
 * forgets them.
 */
#include "game/core/EventManager.h"

#include "game/core/GameManager.h"

#include <algorithm>

namespace game {

// The seven signals filled here are the ones that have no Dispatch method in this class.
EventManager::EventManager() {
    // Raisers of these call them without a Dispatch operation.
    OnHOComplete.Add([](const std::string&) {});
    OnHOPlayed.Add([](const std::string&) {});
    OnPuzzleComplete.Add([](const std::string&) {});
    OnCutsceneComplete.Add([](const std::string&) {});
    OnPernamentEnergyBuyed.Add([] {});
    OnSectorUnlocked.Add([](const std::string&, const std::string&) {});
    OnWheelOfFortuneReward.Add([](const WheelOfFortuneReward&) {});
}

EventManager::~EventManager() = default;

void EventManager::Awake() {
    GameManager::Register(GameManager::EventManager, this);
}

// The target address serves only for comparison in RemoveListener, while the owner reference tells
// whether the object still lives. The owned flag is needed because an empty reference is
// ambiguous: no owner was given, or the owner has been destroyed, and only the second ends the
// listener.
EventManager::Listener EventManager::MakeListener(engine::Object* owner, std::string_view key,
                                                  Callback callback) {
    Listener l;
    l.target = owner;
    l.key = std::string(key);
    l.callback = std::move(callback);
    if (owner != nullptr) {
        l.owner = engine::Ref<engine::Object>(owner);
        l.owned = true;
    }
    return l;
}

void EventManager::Add(std::string_view eventName, engine::Object* owner, std::string_view key,
                       Callback callback) {
    AddListener(eventName, MakeListener(owner, key, std::move(callback)), false);
}

void EventManager::AddOnce(std::string_view eventName, engine::Object* owner, std::string_view key,
                           Callback callback) {
    AddListener(eventName, MakeListener(owner, key, std::move(callback)), true);
}

void EventManager::Remove(std::string_view eventName, engine::Object* owner, std::string_view key) {
    RemoveListener(eventName, owner, std::string(key));
}

// Does not look for duplicates: the same owner and key added twice become two records, run twice
// per dispatch and need two Remove calls.
void EventManager::AddListener(std::string_view eventName, Listener listener, bool once) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        it = eventDictionary.emplace(std::string(eventName), std::vector<ListenerPtr>{}).first;
    }
    // Once-only belongs to the listener: a continuation added with AddOnce to a
    // name others keep listening to runs once, and theirs stay.
    listener.once = once;
    it->second.push_back(std::make_shared<Listener>(std::move(listener)));
}

// Walks backwards, so with records A, B, A under one name, removing A leaves A, B. The index is
// tested before it is decremented, so an empty list ends the loop at once instead of wrapping
// below zero.
void EventManager::RemoveListener(std::string_view eventName, const void* target,
                                  const std::string& key) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        return;
    }
    auto& list = it->second;
    // One registration per call, the latest, as a multicast removal does.
    for (size_t i = list.size(); i-- > 0;) {
        // Records already marked dead are passed over. An AddOnce listener that removes itself
        // while running therefore matches nothing, or an earlier live registration of the same
        // pair.
        if (list[i]->alive && list[i]->target == target && list[i]->key == key) {
            // A running dispatch holds its own copy of the list, so erasing alone would not stop
            // the listener there; the cleared flag does.
            list[i]->alive = false;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// The name keeps its now empty list, so IsKnown still answers true afterwards.
void EventManager::RemoveAll(std::string_view eventName) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        return;
    }
    for (auto& l : it->second) {
        l->alive = false;
    }
    it->second.clear();
}

void EventManager::DropDeadListeners(std::vector<ListenerPtr>& list) {
    std::erase_if(list, [](const ListenerPtr& l) {
        // Unowned listeners have an empty owner too; without the owned test they would be swept
        // out here.
        if (l->owned && !l->owner) {
            l->alive = false;
        }
        return !l->alive;
    });
}

void EventManager::Dispatch(std::string_view eventName) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        return;
    }
    DropDeadListeners(it->second);
    // Listeners added while this dispatch runs wait for the next one; removals
    // count at once. The copy also keeps a listener alive while it runs.
    std::vector<ListenerPtr> snapshot = it->second;
    // The caller's view may point into memory that a listener frees, so the lookup after the loop
    // uses this copy.
    std::string name(eventName);
    for (const ListenerPtr& l : snapshot) {
        if (!l->alive) {
            continue;
        }
        // Checked again for each listener, because one that ran earlier in this pass may have
        // destroyed this one's owner after the sweep above.
        if (l->owned && !l->owner) {
            l->alive = false;
            continue;
        }
        if (l->once) {
            // Gone before it runs: a listener that dispatches the same name again
            // does not run it twice.
            l->alive = false;
        }
        l->callback();
    }
    // A listener may have called Clear: look the name up again.
    if (auto again = eventDictionary.find(name); again != eventDictionary.end()) {
        // Takes out the AddOnce records spent in this pass and listeners whose owners died during
        // it. With A, B added once, and C, all three run and A, C stay.
        DropDeadListeners(again->second);
    }
}

// Unlike RemoveAll, this forgets the names too, so IsKnown turns false. Of the typed signals, only
// the three for asset bundle downloads are cleared.
void EventManager::Clear() {
    OnAssetBundleDownload.Clear();
    OnAssetBundleDownloadError.Clear();
    OnAssetBundleDownloadCompleted.Clear();
    for (auto& [name, list] : eventDictionary) {
        for (auto& l : list) {
            // Stops a dispatch in progress: its copy shares these records, so the ones it has not
            // reached yet are skipped.
            l->alive = false;
        }
        list.clear();
    }
    eventDictionary.clear();
}

bool EventManager::IsKnown(std::string_view eventName) const {
    return eventDictionary.find(eventName) != eventDictionary.end();
}

// Tests owners without sweeping, so dead records still stored do not count. Neither does an
// AddOnce listener that has started running.
size_t EventManager::ListenerCount(std::string_view eventName) const {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(),
                      [](const ListenerPtr& l) { return l->alive && (!l->owned || l->owner); }));
}

// From here down, each raiser passes its arguments straight to one signal and leaves the named
// listeners alone.
void EventManager::DispatchAssetBundleDownload(const std::string& sceneId, float progress) {
    OnAssetBundleDownload.Dispatch(sceneId, progress);
}
void EventManager::DispatchAssetBundleDownloadError(const std::string& id) {
    OnAssetBundleDownloadError.Dispatch(id);
}
void EventManager::DispatchAssetBundleDownloadCompleted(const std::string& sceneId,
                                                        int32_t sceneIndex) {
    OnAssetBundleDownloadCompleted.Dispatch(sceneId, sceneIndex);
}
void EventManager::DispatchOnHOSceneCreated(const std::vector<HoItem*>& items,
                                            const std::vector<engine::GameObject*>& decorations) {
    OnHOSceneCreated.Dispatch(items, decorations);
}
void EventManager::DispatchOnItemTaked(HoItem* item) {
    OnItemTaked.Dispatch(item);
}
void EventManager::DispatchOnResourceChanged(Config::Resources resource,
                                             const std::string& sectorId, bool animate) {
    OnResourceChanged.Dispatch(resource, sectorId, animate);
}
void EventManager::DispatchOnResourceWithValueChanged(Config::Resources resource, int32_t change) {
    OnResourceWithValueChanged.Dispatch(resource, change);
}
void EventManager::DispatchOnHintAdded(int32_t hintType) {
    OnHintAdded.Dispatch(hintType);
}
void EventManager::DispatchOnHintRefilled(int32_t hintType, float progress) {
    OnHintRefilled.Dispatch(hintType, progress);
}
void EventManager::DispatchOnQuestCompleted(const std::string& questId) {
    OnQuestCompleted.Dispatch(questId);
}
void EventManager::DispatchMapSectorSelected() {
    OnMapSectorSelected.Dispatch();
}
void EventManager::DispatchMapSectorDeselected() {
    OnMapSectorDeselected.Dispatch();
}
void EventManager::DispatchSectorUpgradeFinish(const std::string& mapId,
                                               const std::string& sectorId,
                                               bool showRewardWithDelay) {
    OnUpgradeSectorFinish.Dispatch(mapId, sectorId, showRewardWithDelay);
}
void EventManager::DispatchSectorUpgradeBegin(const std::string& mapId,
                                              const std::string& sectorId) {
    OnUpgradeSectorBegin.Dispatch(mapId, sectorId);
}
void EventManager::DispatchSectorUpgradeTimeFinish(const std::string& mapId,
                                                   const std::string& sectorId) {
    OnUpgradeSectorTimeFinish.Dispatch(mapId, sectorId);
}
void EventManager::DispatchOnItemSelected(HoItem* item) {
    OnItemSelected.Dispatch(item);
}
void EventManager::DispatchContentDownloaded(const std::string& mapId,
                                             const std::shared_ptr<MapDatabase>& database) {
    OnContentDownloaded.Dispatch(mapId, database);
}
void EventManager::DispatchOnDropCompleted(const std::string& sectorId,
                                           const std::string& locationId,
                                           Config::Resources resource) {
    OnDropCompleted.Dispatch(sectorId, locationId, resource);
}

}  // namespace game
