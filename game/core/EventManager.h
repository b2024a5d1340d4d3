#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class HoItem;
class MapDatabase;
class WheelOfFortuneReward;

// The game's event bus: string-named events without arguments, and typed events.
// Dispatch is synchronous and re-entrant; listeners run in the order added.
class EventManager final : public engine::Component {
public:
    static constexpr std::string_view INTERNET_CONNECTION_CHANGED_EVENT =
        "INTERNET_CONNECTION_CHANGED_EVENT";
    static constexpr std::string_view HO_CAMERA_MOVE_COMPLETED = "HO_CAMERA_MOVE_COMPLETED_EVENT";
    static constexpr std::string_view DIALOG_COMPLETED = "DIALOG_COMPLETED_EVENT";
    static constexpr std::string_view LANGUAGE_CHANGED = "LANGUAGE_CHANGED";
    static constexpr std::string_view GRANTED_REWARD_VIDEO = "WATCHED_REWARD_VIDEO_EVENT";
    static constexpr std::string_view WATCHED_SPECIAL_BOOK_REWARD_VIDEO =
        "WATCHED_SPECIAL_BOOK_REWARD_VIDEO_EVENT";
    static constexpr std::string_view FACEBOOK_CONNECTED = "FACEBOOK_CONNECTED_EVENT";
    static constexpr std::string_view SOCIAL_SERVICE_CONNECTED = "SOCIAL_SERVICE_CONNECTED_EVENT";
    static constexpr std::string_view WINDOW_SHOW = "WINDOW_SHOW";
    static constexpr std::string_view WINDOW_HIDE = "WINDOW_HIDE";
    static constexpr std::string_view NO_INTERSTITIAL_ADS = "NO_INTERSTITIAL_ADS_EVENT";
    static constexpr std::string_view FLYING_OBJECTS_LOADED = "FLYING_OBJECTS_LOADED_EVENT";
    static constexpr std::string_view FLYING_OBJECTS_NOT_LOADED = "FLYING_OBJECTS_NOT_LOADED_EVENT";
    static constexpr std::string_view MAX_ENERGY_LIMIT_CHANGED = "MAX_ENERGY_LIMIT_CHANGED";
    static constexpr std::string_view LIBRARY_PERSON_LOADED = "LIBRARY_PERSON_LOADED";
    static constexpr std::string_view LIBRARY_PERSON_NOT_LOADED = "LIBRARY_PERSON_NOT_LOADED";
    static constexpr std::string_view SCROLL_TO_NEXT_SLOT = "SCROLL_TO_NEXT_SLOT";

    using Callback = std::function<void()>;

    // Typed events. Subscribe keeps a token on the listening component, so the
    // listener ends with it.
    engine::Signal<const std::string&, float> OnAssetBundleDownload;
    engine::Signal<const std::string&> OnAssetBundleDownloadError;
    engine::Signal<const std::string&, int32_t> OnAssetBundleDownloadCompleted;
    engine::Signal<const std::string&> OnHOComplete;
    engine::Signal<const std::string&> OnHOPlayed;
    engine::Signal<const std::vector<HoItem*>&, const std::vector<engine::GameObject*>&>
        OnHOSceneCreated;
    engine::Signal<HoItem*> OnItemTaked;
    engine::Signal<Config::Resources, const std::string&, bool> OnResourceChanged;
    engine::Signal<Config::Resources, int32_t> OnResourceWithValueChanged;
    // The hint kind travels as its integer value.
    engine::Signal<int32_t> OnHintAdded;
    engine::Signal<int32_t, float> OnHintRefilled;
    engine::Signal<const std::string&> OnQuestCompleted;
    engine::Signal<const std::string&> OnPuzzleComplete;
    engine::Signal<const std::string&> OnCutsceneComplete;
    engine::Signal<> OnPernamentEnergyBuyed;
    engine::Signal<> OnMapSectorSelected;
    engine::Signal<> OnMapSectorDeselected;
    engine::Signal<const std::string&, const std::string&> OnUpgradeSectorBegin;
    engine::Signal<const std::string&, const std::string&, bool> OnUpgradeSectorFinish;
    engine::Signal<const std::string&, const std::string&> OnUpgradeSectorTimeFinish;
    engine::Signal<HoItem*> OnItemSelected;
    engine::Signal<const std::string&, const std::shared_ptr<MapDatabase>&> OnContentDownloaded;
    engine::Signal<const std::string&, const std::string&> OnSectorUnlocked;
    engine::Signal<const std::string&, const std::string&, Config::Resources> OnDropCompleted;
    engine::Signal<const WheelOfFortuneReward&> OnWheelOfFortuneReward;

    EventManager();
    ~EventManager() override;

    // String events. A listener is identified by its target and method; the
    // member-function forms take both from the call, and when the target is a
    // scene object the listener is dropped, never called, once it is destroyed.
    template <typename T>
    void Add(std::string_view eventName, T* target, void (T::*method)()) {
        AddListener(eventName, MakeListener(target, method), false);
    }
    template <typename T>
    void AddOnce(std::string_view eventName, T* target, void (T::*method)()) {
        AddListener(eventName, MakeListener(target, method), true);
    }
    template <typename T>
    void Remove(std::string_view eventName, T* target, void (T::*method)()) {
        RemoveListener(eventName, target, MethodKey(method));
    }

    // Callable forms: the listener is identified by (owner, key). With an owner the
    // listener is dropped once the owner is destroyed; nullptr means unowned.
    void Add(std::string_view eventName, engine::Object* owner, std::string_view key,
             Callback callback);
    void AddOnce(std::string_view eventName, engine::Object* owner, std::string_view key,
                 Callback callback);
    void Remove(std::string_view eventName, engine::Object* owner, std::string_view key);

    void RemoveAll(std::string_view eventName);
    void Dispatch(std::string_view eventName);
    void Clear();

    // Name known to the bus, and the number of its live listeners.
    bool IsKnown(std::string_view eventName) const;
    size_t ListenerCount(std::string_view eventName) const;

    // Typed-event raisers: each runs its event when it has a handler.
    void DispatchAssetBundleDownload(const std::string& sceneId, float progress);
    void DispatchAssetBundleDownloadError(const std::string& id);
    void DispatchAssetBundleDownloadCompleted(const std::string& sceneId, int32_t sceneIndex);
    void DispatchOnHOSceneCreated(const std::vector<HoItem*>& items,
                                  const std::vector<engine::GameObject*>& decorations);
    void DispatchOnItemTaked(HoItem* item);
    void DispatchOnResourceChanged(Config::Resources resource, const std::string& sectorId,
                                   bool animate);
    void DispatchOnResourceWithValueChanged(Config::Resources resource, int32_t change);
    void DispatchOnHintAdded(int32_t hintType);
    void DispatchOnHintRefilled(int32_t hintType, float progress);
    void DispatchOnQuestCompleted(const std::string& questId);
    void DispatchMapSectorSelected();
    void DispatchMapSectorDeselected();
    void DispatchSectorUpgradeFinish(const std::string& mapId, const std::string& sectorId,
                                     bool showRewardWithDelay);
    void DispatchSectorUpgradeBegin(const std::string& mapId, const std::string& sectorId);
    void DispatchSectorUpgradeTimeFinish(const std::string& mapId, const std::string& sectorId);
    void DispatchOnItemSelected(HoItem* item);
    void DispatchContentDownloaded(const std::string& mapId,
                                   const std::shared_ptr<MapDatabase>& database);
    void DispatchOnDropCompleted(const std::string& sectorId, const std::string& locationId,
                                 Config::Resources resource);

protected:
    void Awake() override;

private:
    struct Listener {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        engine::Ref<engine::Object> owner;
        bool owned = false;
        bool alive = true;
        // Added with AddOnce: removed after the first dispatch that runs it.
        bool once = false;
    };
    using ListenerPtr = std::shared_ptr<Listener>;

    template <typename T>
    static std::string MethodKey(void (T::*method)()) {
        // The bytes of the member pointer tell methods apart; the prefix keeps them
        // apart from the keys callers give the callable forms.
        std::string key(1 + sizeof(method), '\x01');
        std::memcpy(key.data() + 1, &method, sizeof(method));
        return key;
    }
    template <typename T>
    static Listener MakeListener(T* target, void (T::*method)()) {
        Listener l;
        l.target = target;
        l.key = MethodKey(method);
        l.callback = [target, method] { (target->*method)(); };
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            l.owner = engine::Ref<engine::Object>(static_cast<engine::Object*>(target));
            l.owned = true;
        }
        return l;
    }
    static Listener MakeListener(engine::Object* owner, std::string_view key, Callback callback);

    void AddListener(std::string_view eventName, Listener listener, bool once);
    void RemoveListener(std::string_view eventName, const void* target, const std::string& key);
    void DropDeadListeners(std::vector<ListenerPtr>& list);

    std::map<std::string, std::vector<ListenerPtr>, std::less<>> eventDictionary;
};

}  // namespace game
