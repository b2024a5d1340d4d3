#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <string>

namespace game {

// One running counter of the player's progress. Counted from the save when the
// achievements start, then on by the game's events; never saved.
class AchievementStat {
public:
    // Raised on every write of Progress, also when the value stays the same.
    engine::Signal<AchievementStat&> OnStatChanged;

    explicit AchievementStat(std::string id) : _id(std::move(id)) {}
    virtual ~AchievementStat() = default;
    AchievementStat(const AchievementStat&) = delete;
    AchievementStat& operator=(const AchievementStat&) = delete;

    const std::string& Id() const { return _id; }
    int32_t Progress() const { return _progress; }
    void SetProgress(int32_t value);

    // The base step: raises once when the recounted value is not 0. Each counter
    // subscribes to its event and recounts before calling it.
    virtual void Initialize();

protected:
    // The recount's write, which raises nothing.
    void SetCount(int32_t value) { _progress = value; }
    void Increment() { SetProgress(_progress + 1); }

private:
    std::string _id;
    int32_t _progress = 0;
};

}  // namespace game
