#pragma once

#include "engine/core/Signal.h"
#include "game/content/records/QuestRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// One active quest at run time: a content record and the progress counted for
// it. Each quest type is a subclass that knows what moves its progress and
// where to send the player. Quests live in QuestManager; listeners keep a
// shared pointer when they need the quest past the event that names it.
class GameQuest : public std::enable_shared_from_this<GameQuest> {
public:
    engine::Signal<GameQuest&> OnProgressChanged;
    // The quest and whether it ended without its reward (skip, expiry).
    engine::Signal<GameQuest&, bool> OnComplete;

    explicit GameQuest(Quest quest);
    virtual ~GameQuest() = default;
    GameQuest(const GameQuest&) = delete;
    GameQuest& operator=(const GameQuest&) = delete;

    // Starts counting: the current progress and the one subscription that moves it.
    virtual void Initialize() = 0;
    // Drops what Initialize subscribed.
    virtual void Clear() = 0;
    // Takes the player where the quest can be advanced (the map scene is open).
    virtual void Show() = 0;
    // 0 for a daily quest, else the target value; a few types count to 1.
    virtual int32_t Total() const;

    const std::string& Id() const { return quest.Id; }
    const std::string& LockitId() const { return quest.LockitId; }
    const QuestRequirement& Requirement() const { return quest.Requirement; }
    const DailyQuestRequirement& DailyRequirement() const { return quest.DailyRequirement; }
    const QuestReward& Reward() const { return quest.Reward; }
    Quest::QuestType Type() const { return quest.Type; }
    bool IsDaily() const { return quest.IsDaily; }
    const ::game::SkipPrice& SkipPrice() const { return quest.SkipPrice; }
    const Quest& Record() const { return quest; }

    // Read capped at the target value; the stored value is kept as written.
    int32_t Progress() const;
    void SetProgress(int32_t value);
    // The stored value, uncapped: completion is judged on it.
    int32_t StoredProgress() const { return progress; }

    const std::vector<int32_t>& Progresses() const { return progresses; }
    // One entry per daily target, each lowered to its target's amount; a list
    // of another length (content changed since it was kept) is cut or padded
    // with zeros so every target has exactly one entry.
    void SetProgresses(std::vector<int32_t> values);
    std::vector<int32_t> GetTotals() const;

    bool IsComplete() const;
    // Grants the reward, then reports completion. The caller (the collect
    // button) offers it only for a complete quest.
    void Collect();
    // Whether the skip price is held, and how much of it is missing.
    std::pair<bool, int32_t> CanSkip() const;
    // Pays the skip price and ends the quest without its reward.
    void Skip();

protected:
    // The subscription Initialize made, if any; Clear drops it.
    engine::Subscription subscription;
    void Unsubscribe() { subscription.Reset(); }

private:
    Quest quest;
    int32_t progress = 0;
    std::vector<int32_t> progresses;
};

}  // namespace game
