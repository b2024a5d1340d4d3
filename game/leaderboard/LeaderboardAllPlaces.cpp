/*
 * Lists the persons of the current location's leaderboard, leaving out the first entry, and
 * scrolls to the player's row after a delay. BuildTemplate assembles the view and gives the list
 * its row builder; Start turns the persons into models. Each row carries both a player and a
 * non-player view, and UpdateViewsHolder shows the one that fits the model.
 */
#include "game/leaderboard/LeaderboardAllPlaces.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/leaderboard/LeaderboardManager.h"

#include <utility>

namespace game {

void LeaderboardAllPlaces::Awake() {
    SetupList({rowHeight, rowSpacing});
}

void LeaderboardAllPlaces::Start() {
    const LeaderboardManager* boards = GameManager::LeaderboardManager.Get();
    if (boards == nullptr) {
        GameManager::LogEmptySlot("LeaderboardManager", "GetPersons");
        return;
    }
    std::vector<LeaderboardSlotModel> models;
    // Stays -1 when the player is not among the listed rows, and then no scroll is started.
    playerIndex_ = -1;
    if (const std::vector<PersonInfoData>* persons = boards->GetPersons(GameManager::LocationId)) {
        // Starts at 1 to skip the first entry; a board with one person or none gives an empty
        // list.
        for (size_t i = 1; i < persons->size(); ++i) {
            models.push_back(LeaderboardSlotModel{(*persons)[i]});
            if (playerIndex_ < 0 && models.back().IsPlayer()) {
                // This is a row index, not a place in persons: a player at persons[4] is the
                // fourth model, so the index is 3. Only the first match counts.
                playerIndex_ = static_cast<int32_t>(models.size()) - 1;
            }
        }
    }
    // Reached without persons too, so the list is then given no rows. The models are moved away
    // here, which is why the player's index is worked out beforehand.
    ShowItems(std::move(models));
    if (playerIndex_ >= 0) {
        StartRoutine(ScrollToPlayer());
    }
}

void LeaderboardAllPlaces::OnDestroy() {
    StopAllRoutines();
}

engine::Routine LeaderboardAllPlaces::ScrollToPlayer() {
    co_await engine::Wait(ScrollDelay);
    // The list is fetched after the wait, not before it, and may be null by then.
    if (engine::RecyclingList* list = List()) {
        list->ScrollTo(playerIndex_, ScrollDuration, true);
    }
}

void LeaderboardAllPlaces::UpdateViewsHolder(LeaderboardSlotViewsHolder& holder) {
    const int32_t index = holder.itemIndex;
    if (index < 0 || index >= Count()) {
        return;
    }
    const LeaderboardSlotModel& model = _data[static_cast<size_t>(index)];
    LeaderboardPlayerSlot* player = holder.PlayerSlot();
    LeaderboardNonPlayerSlot* other = holder.NonPlayerSlot();
    // Both views are switched on every update, because a recycled row may last have shown the
    // other kind.
    if (player != nullptr) {
        player->gameObject()->SetActive(model.IsPlayer());
    }
    if (other != nullptr) {
        other->gameObject()->SetActive(!model.IsPlayer());
    }
    if (model.IsPlayer()) {
        if (player != nullptr) {
            player->UpdateViews(model);
        }
    } else if (other != nullptr) {
        other->UpdateViews(model);
    }
}

engine::RectTransform* LeaderboardAllPlaces::BuildRow(engine::RectTransform* content, float width,
                                                      float height) {
    // Holds back waking until both slot views are in the row.
    engine::AwakeBatch batch;
    engine::RectTransform* row = engine::RectTransform::Create("LeaderboardRow", content);
    row->SetSizeDelta({width, height});
    LeaderboardPlayerSlot::BuildTemplate(row, {width, height});
    LeaderboardNonPlayerSlot::BuildTemplate(row, {width, height});
    return row;
}

LeaderboardAllPlaces* LeaderboardAllPlaces::BuildTemplate(engine::Transform* parent,
                                                          engine::Vec2 position,
                                                          engine::Vec2 size) {
    // The list wakes once its scroll view and row builder are set.
    engine::AwakeBatch batch;
    engine::RectTransform* view = engine::RectTransform::Create("LeaderboardAllPlaces", parent);
    view->SetSizeDelta(size);
    view->SetAnchoredPosition(position);
    auto* hit = view->gameObject()->AddComponent<engine::Image>();
    hit->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* list = AddListView<LeaderboardAllPlaces>(view, nullptr);
    const float width = size.x;
    const float height = list->rowHeight;
    // The builder runs after this call returns, so the sizes are captured by value. The height
    // comes from the list's own rowHeight, the value Awake passes to SetupList, so the rows match
    // the layout.
    list->itemTemplate = [width, height](engine::RectTransform* c) {
        return BuildRow(c, width, height);
    };
    return list;
}

}  // namespace game
