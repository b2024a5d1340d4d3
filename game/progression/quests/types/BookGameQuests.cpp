/*
 * Counts opened books and watched videos for three quest types. The book quests add one per event
 * to the progress they already hold, so a book counts only if it is opened while they listen. The
 * video quest copies the length of the watched list instead, so videos watched before it began
 * count too. Without its manager a quest gets no subscription and its progress stands still.
 */
#include "game/loot/LootBoxManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"
#include "game/rewards/news/DailyNewsManager.h"

namespace game {

using questsources::Slot;

void OpenBookGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (LootBoxManager* books = Slot(GameManager::LootBoxManager, "LootBoxManager", "OnOpenBook")) {
        subscription = books->OnOpenBook.Subscribe([this](LootBoxType type) {
            if (type == Requirement().Book) {
                SetProgress(Progress() + 1);
            }
        });
    }
}

void OpenBookGameQuest::Show() {
    QuestDestinations::Books();
}

void OpenBooksGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (LootBoxManager* books = Slot(GameManager::LootBoxManager, "LootBoxManager", "OnOpenBook")) {
        subscription =
            books->OnOpenBook.Subscribe([this](LootBoxType) { SetProgress(Progress() + 1); });
    }
}

void OpenBooksGameQuest::Show() {
    QuestDestinations::Books();
}

void WatchVideoGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    // The watched list holds each video once, so its length is the count.
    DailyNewsManager* news =
        Slot(GameManager::DailyNewsManager, "DailyNewsManager", "GetWatchedVideos");
    if (news == nullptr) {
        return;
    }
    SetProgress(static_cast<int32_t>(news->GetWatchedVideos().size()));
    // The event's string is ignored and the list is read again, so a repeated event for one video
    // sets the same count instead of adding to it.
    subscription = news->OnVideoWatched.Subscribe([this](const std::string&) {
        if (DailyNewsManager* n = GameManager::DailyNewsManager.Get()) {
            SetProgress(static_cast<int32_t>(n->GetWatchedVideos().size()));
        }
    });
}

void WatchVideoGameQuest::Show() {
    QuestDestinations::DailyVideos();
}

}  // namespace game
