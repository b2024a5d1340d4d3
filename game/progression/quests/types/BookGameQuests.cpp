#include "game/loot/LootBoxManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"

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
    // Progress = the watched in-game videos, recounted here and on each
    // DailyNewsManager.OnVideoWatched, once the in-game videos are built.
    GameManager::LogEmptySlot("DailyNewsManager", "GetWatchedVideos");
}

void WatchVideoGameQuest::Show() {
    QuestDestinations::DailyVideos();
}

}  // namespace game
