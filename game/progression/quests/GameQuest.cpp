/*
 * Holds the shared behaviour of an active quest: storing progress, judging completion, and ending
 * the quest by reward or by paid skip. A regular quest counts one number against a target, while a
 * daily quest keeps one number per required resource. Progress writes raise OnProgressChanged, and
 * both endings settle the player's resources first and raise OnComplete last, so the completion
 * handlers run with the new balance in place.
 */
#include "game/progression/quests/GameQuest.h"

#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {
namespace {

// The top bar animates only the counters it shows.
bool AnimatesTopBar(Config::Resources r) {
    using R = Config::Resources;
    return r == R::MAIN_CURRENCY || r == R::SPECIAL_CURRENCY || r == R::PRESTIGE || r == R::ENERGY;
}

}  // namespace

GameQuest::GameQuest(Quest record) : quest(std::move(record)) {
    if (quest.IsDaily) {
        // Without these zeros IsComplete would find nothing to compare and call an untouched daily
        // quest complete.
        progresses.assign(quest.DailyRequirement.Resources.size(), 0);
    }
}

int32_t GameQuest::Total() const {
    return quest.IsDaily ? 0 : quest.Requirement.Value;
}

int32_t GameQuest::Progress() const {
    return std::min(progress, quest.Requirement.Value);
}

void GameQuest::SetProgress(int32_t value) {
    progress = value;
    OnProgressChanged(*this);
}

void GameQuest::SetProgresses(std::vector<int32_t> values) {
    const std::vector<::game::SkipPrice>& targets = quest.DailyRequirement.Resources;
    values.resize(targets.size(), 0);
    for (size_t i = 0; i < targets.size(); ++i) {
        // An overshoot is cut here: 12 counted against a target of 10 is stored as 10.
        values[i] = std::min(values[i], targets[i].Amount);
    }
    progresses = std::move(values);
    OnProgressChanged(*this);
}

std::vector<int32_t> GameQuest::GetTotals() const {
    std::vector<int32_t> totals;
    totals.reserve(quest.DailyRequirement.Resources.size());
    for (const ::game::SkipPrice& target : quest.DailyRequirement.Resources) {
        totals.push_back(target.Amount);
    }
    return totals;
}

bool GameQuest::IsComplete() const {
    if (!quest.IsDaily) {
        // Total is virtual, so a type that counts to 1 is complete at 1 whatever target its record
        // holds.
        return progress >= Total();
    }
    const std::vector<int32_t> totals = GetTotals();
    for (size_t i = 0; i < progresses.size() && i < totals.size(); ++i) {
        if (progresses[i] < totals[i]) {
            return false;
        }
    }
    return true;
}

void GameQuest::Collect() {
    // The manager drops the quest while it hears the completion; the listeners
    // after it still get a live quest.
    std::shared_ptr<GameQuest> keep = shared_from_this();
    if (quest.Reward.Book == LootBoxType::NONE) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            // Each listed resource gets the full Amount: two resources with an Amount of 50 give
            // 50 of each.
            for (Config::Resources r : quest.Reward.Resources) {
                player->AddResource(r, quest.Reward.Amount, {}, true, false, AnimatesTopBar(r));
            }
        } else {
            GameManager::LogEmptySlot("PlayerManager", "AddResource");
        }
    } else if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        books->BuyLootBox(quest.Reward.Book, quest.Reward.Amount);
    } else {
        GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
    }
    OnComplete(*this, false);
}

// A price of 50 with 20 held gives {false, 30}; with 80 held it gives {true, -30}, so the second
// number is a shortage only when the first is false.
std::pair<bool, int32_t> GameQuest::CanSkip() const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const int32_t held = player != nullptr ? player->GetResource(quest.SkipPrice.Resource) : 0;
    return {held >= quest.SkipPrice.Amount, quest.SkipPrice.Amount - held};
}

// The balance is not tested here; CanSkip is the test to make beforehand.
void GameQuest::Skip() {
    std::shared_ptr<GameQuest> keep = shared_from_this();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (quest.SkipPrice.Resource != Config::Resources::NONE) {
            player->AddResource(quest.SkipPrice.Resource, -quest.SkipPrice.Amount, {}, true, true,
                                false);
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    OnComplete(*this, true);
}

}  // namespace game
