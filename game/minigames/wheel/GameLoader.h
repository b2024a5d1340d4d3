#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/WheelOfFortuneRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game::WOF {

class GameCreator;

// Loads the wheel of fortune's scene on top of the open one and tells the
// caller when the wheel is built, ready for touches and gone. Lives for the run.
class GameLoader final : public engine::Component {
public:
    engine::Signal<> OnGameLoaded;
    engine::Signal<> OnGameUnloaded;
    engine::Signal<> OnGameReady;

    // Starts a session; the scene arrives on a later frame. A missing wheel
    // loads nothing and reports the unload at once, so the caller goes on.
    void Load(const WheelOfFortune* wheelOfFortune, int32_t adRepeatsCount,
              const std::string& adWatchId);
    void Unload();

    bool IsLoading() const { return loading_; }
    bool IsLoaded() const { return loaded_; }
    bool IsReady() const { return loaded_ && !ready_.Active(); }
    GameCreator* Creator() const { return _gameCreator.Get(); }
    const std::optional<WheelOfFortune>& Wheel() const { return _wheelOfFortune; }
    int32_t AdRepeatsCount() const { return _adRepeatsCount; }
    const std::string& AdWatchId() const { return _adWatchId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(int index);
    void OnSceneUnloaded(int index);
    void OnReady();

    engine::Ref<GameCreator> _gameCreator;
    std::optional<WheelOfFortune> _wheelOfFortune;
    int32_t _adRepeatsCount = 0;
    std::string _adWatchId;
    engine::Subscription ready_;
    engine::Subscription sceneLoaded_;
    engine::Subscription sceneUnloaded_;
    bool loading_ = false;
    bool loaded_ = false;
    bool unloading_ = false;
    // Asked to go while the scene was still on its way.
    bool unloadOnArrival_ = false;
};

}  // namespace game::WOF
