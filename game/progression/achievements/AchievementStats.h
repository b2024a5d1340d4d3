/*
 * Declares the counters that achievement targets are measured against, as small final subclasses
 * of AchievementStat that differ in what they count. AchievementsManager builds one of each, owns
 * them, and hands a plain pointer to the achievements that depend on it. A counter is of use only
 * after its Initialize has run, and the manager subscribes to OnStatChanged just before that call,
 * so changes raised by the recount are heard as well.
 */
#pragma once

#include "engine/core/Signal.h"
#include "game/progression/achievements/AchievementStat.h"

#include <string>

namespace game {

// The nine counters. Each keeps the latest one made in its Instance, recounts
// from the save in Initialize and counts one more on its event.

class CompletedCollectionsStat final : public AchievementStat {
public:
    // A plain pointer that owns nothing: the object belongs to the manager's unique_ptr. It is
    // null until the first counter of this type is built, so code that may run earlier has to test
    // it.
    static inline CompletedCollectionsStat* Instance = nullptr;
    CompletedCollectionsStat();
    ~CompletedCollectionsStat() override;
    void Initialize() override;

private:
    // Held as a member so that the handle is destroyed together with the counter whose count it
    // serves.
    engine::Subscription _event;
};

class CompletedHiddenObjectsStat final : public AchievementStat {
public:
    static inline CompletedHiddenObjectsStat* Instance = nullptr;
    CompletedHiddenObjectsStat();
    ~CompletedHiddenObjectsStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

class PlayedHiddenObjectsStat final : public AchievementStat {
public:
    static inline PlayedHiddenObjectsStat* Instance = nullptr;
    PlayedHiddenObjectsStat();
    ~PlayedHiddenObjectsStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

// The event here reports a play, not a mastering, so this counter has a handler of its own that
// takes the location's id and decides whether the play counts.
class MasteredHiddenObjectsStat final : public AchievementStat {
public:
    static inline MasteredHiddenObjectsStat* Instance = nullptr;
    MasteredHiddenObjectsStat();
    ~MasteredHiddenObjectsStat() override;
    void Initialize() override;

private:
    // A finished play counts when that location now stands at its last threshold.
    void OnHOPlayed(const std::string& locationId);

    engine::Subscription _event;
};

class PlayedPuzzlesStat final : public AchievementStat {
public:
    static inline PlayedPuzzlesStat* Instance = nullptr;
    PlayedPuzzlesStat();
    ~PlayedPuzzlesStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

class PlayedCutscenesStat final : public AchievementStat {
public:
    static inline PlayedCutscenesStat* Instance = nullptr;
    PlayedCutscenesStat();
    ~PlayedCutscenesStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

class UnlockedSectorsStat final : public AchievementStat {
public:
    static inline UnlockedSectorsStat* Instance = nullptr;
    UnlockedSectorsStat();
    ~UnlockedSectorsStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

class UpgradedSectorsStat final : public AchievementStat {
public:
    static inline UpgradedSectorsStat* Instance = nullptr;
    UpgradedSectorsStat();
    ~UpgradedSectorsStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

class AcquiredFlyingObjectsStat final : public AchievementStat {
public:
    static inline AcquiredFlyingObjectsStat* Instance = nullptr;
    AcquiredFlyingObjectsStat();
    ~AcquiredFlyingObjectsStat() override;
    void Initialize() override;

private:
    engine::Subscription _event;
};

}  // namespace game
