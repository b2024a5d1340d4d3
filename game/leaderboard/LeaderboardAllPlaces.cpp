#include "game/leaderboard/LeaderboardAllPlaces.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/leaderboard/LeaderboardManager.h"

#include <utility>

namespace game {

void LeaderboardAllPlaces::Awake() {
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = rowSpacing;
    list->Setup(
        scrollRect.Get(), rowHeight,
        [this](engine::RectTransform*) -> engine::RectTransform* {
            LeaderboardSlotViewsHolder holder =
                CreateViewsHolder(static_cast<int32_t>(holders_.size()));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (LeaderboardSlotViewsHolder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    UpdateViewsHolder(holder);
                    return;
                }
            }
        });
}

void LeaderboardAllPlaces::Start() {
    const LeaderboardManager* boards = GameManager::LeaderboardManager.Get();
    if (boards == nullptr) {
        GameManager::LogEmptySlot("LeaderboardManager", "GetPersons");
        return;
    }
    std::vector<LeaderboardSlotModel> models;
    playerIndex_ = -1;
    if (const std::vector<PersonInfoData>* persons = boards->GetPersons(GameManager::LocationId)) {
        for (size_t i = 1; i < persons->size(); ++i) {
            models.push_back(LeaderboardSlotModel{(*persons)[i]});
            if (playerIndex_ < 0 && models.back().IsPlayer()) {
                playerIndex_ = static_cast<int32_t>(models.size()) - 1;
            }
        }
    }
    _data = std::move(models);
    if (engine::RecyclingList* list = list_.Get()) {
        list->SetCount(Count());
        list->Refresh();
    }
    if (playerIndex_ >= 0) {
        StartRoutine(ScrollToPlayer());
    }
}

void LeaderboardAllPlaces::OnDestroy() {
    StopAllRoutines();
}

engine::Routine LeaderboardAllPlaces::ScrollToPlayer() {
    co_await engine::Wait(ScrollDelay);
    if (engine::RecyclingList* list = list_.Get()) {
        list->ScrollTo(playerIndex_, ScrollDuration, true);
    }
}

LeaderboardSlotViewsHolder LeaderboardAllPlaces::CreateViewsHolder(int32_t itemIndex) {
    LeaderboardSlotViewsHolder holder;
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!itemTemplate || scroll == nullptr || !scroll->content) {
        return holder;
    }
    engine::AwakeBatch batch;
    holder.root = engine::Ref<engine::RectTransform>(itemTemplate(scroll->content.Get()));
    holder.itemIndex = itemIndex;
    holder.CollectViews();
    return holder;
}

void LeaderboardAllPlaces::UpdateViewsHolder(LeaderboardSlotViewsHolder& holder) {
    const int32_t index = holder.itemIndex;
    if (index < 0 || index >= Count()) {
        return;
    }
    const LeaderboardSlotModel& model = _data[static_cast<size_t>(index)];
    LeaderboardPlayerSlot* player = holder.PlayerSlot();
    LeaderboardNonPlayerSlot* other = holder.NonPlayerSlot();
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

const LeaderboardSlotViewsHolder* LeaderboardAllPlaces::GetHolder(int32_t itemIndex) const {
    for (const LeaderboardSlotViewsHolder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return &holder;
        }
    }
    return nullptr;
}

engine::RectTransform* LeaderboardAllPlaces::BuildRow(engine::RectTransform* content, float width,
                                                      float height) {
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
    view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::RectTransform* content = engine::RectTransform::Create("Content", view);
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    scroll->content = engine::Ref<engine::RectTransform>(content);
    view->gameObject()->AddComponent<engine::RecyclingList>();
    auto* list = view->gameObject()->AddComponent<LeaderboardAllPlaces>();
    list->scrollRect = engine::Ref<engine::ScrollRect>(scroll);
    const float width = size.x;
    const float height = list->rowHeight;
    list->itemTemplate = [width, height](engine::RectTransform* c) {
        return BuildRow(c, width, height);
    };
    return list;
}

}  // namespace game
