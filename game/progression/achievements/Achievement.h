#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <string>
#include <utility>

namespace game {

class AchievementStat;

// The ids one achievement has on each platform; the game fills only the Steam
// name, which the desktop service reports too.
struct AchievementIdentifier {
    std::string GooglePlayGamesId;
    std::string iOSGameCenterId;
    std::string SteamId;

    const std::string& GetIdentifier() const { return GooglePlayGamesId; }
};

// An achievement on a counter: complete once the counter reaches its total.
class Achievement {
public:
    engine::Signal<Achievement&> OnComplete;

    // `stat` may be null for an achievement without a counter.
    Achievement(AchievementIdentifier id, AchievementStat* stat, int32_t total);
    virtual ~Achievement() = default;
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    // Listens to the counter and completes at once when the total is reached.
    virtual void Initialize();
    virtual void OnStatChanged(AchievementStat& stat);
    // Stops listening and raises OnComplete.
    virtual void Complete();
    virtual int32_t Progress() const;
    virtual bool IsComplete() const;
    virtual bool IsProgressive() const { return true; }

    const std::string& Id() const { return _id.GetIdentifier(); }
    const AchievementIdentifier& Identifier() const { return _id; }
    int32_t Total() const { return _total; }

protected:
    AchievementIdentifier _id;
    AchievementStat* _stat;
    int32_t _total;

private:
    engine::Subscription _statChanged;
};

// A one-shot achievement without a counter: done or not.
class UnlockAchievement : public Achievement {
public:
    explicit UnlockAchievement(AchievementIdentifier id) : Achievement(std::move(id), nullptr, 1) {}

    void Initialize() override;
    void Complete() override;
    int32_t Progress() const override { return _progress; }
    bool IsComplete() const override { return _progress >= _total; }
    bool IsProgressive() const override { return false; }

protected:
    int32_t _progress = 0;
};

// "complete_tutorial": the whole tutorial done, skipped or played.
class CompleteTutorialAchievement final : public UnlockAchievement {
public:
    explicit CompleteTutorialAchievement(AchievementIdentifier id)
        : UnlockAchievement(std::move(id)) {}

    void Initialize() override;
    void Complete() override;

private:
    engine::Subscription _completed;
};

// "acquire_infinite_energy": the permanent energy bought.
class AcquireInfiniteEnergyAchievement final : public UnlockAchievement {
public:
    explicit AcquireInfiniteEnergyAchievement(AchievementIdentifier id)
        : UnlockAchievement(std::move(id)) {}

    void Initialize() override;
    void Complete() override;

private:
    engine::Subscription _bought;
};

}  // namespace game
