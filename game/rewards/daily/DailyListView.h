#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace game {

// The daily window's list views: a recycling list over a list of models, whose
// few row views are rebound to other models as the list scrolls. A member
// names its model and how a row reads it (Bind).
template <typename Model>
class DailyListView : public engine::Component {
public:
    static constexpr double SetItemsDelay = 0.2;
    static constexpr double ScrollDelay = 0.5;
    static constexpr float ScrollSeconds = 0.5f;

    // Set before the object wakes.
    std::function<engine::RectTransform*(engine::RectTransform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    float rowHeight = 150.0f;
    float spacing = 12.0f;

    // Replaces every item after a short wait.
    void SetItems(std::vector<Model> items) {
        if (setItems_.IsRunning()) {
            StopRoutine(setItems_);
        }
        setItems_ = StartRoutine(SetItemsLater(std::move(items)));
    }
    // After a wait, scrolls so the row's centre sits at the view's centre.
    void ScrollTo(int index) {
        if (scroll_.IsRunning()) {
            StopRoutine(scroll_);
        }
        scroll_ = StartRoutine(ScrollLater(index));
    }
    const std::vector<Model>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    engine::RecyclingList* List() const { return list_.Get(); }
    // The row view showing an index, or null while it is out of view.
    engine::RectTransform* GetRowView(int index) const {
        const engine::RecyclingList* list = list_.Get();
        return list != nullptr ? list->GetRowView(index) : nullptr;
    }

protected:
    virtual void Bind(engine::RectTransform* row, const Model& model) = 0;

    void Awake() override {
        engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
        if (list == nullptr) {
            list = gameObject()->AddComponent<engine::RecyclingList>();
        }
        list_ = engine::Ref<engine::RecyclingList>(list);
        list->spacing = spacing;
        list->paddingTop = spacing;
        list->paddingBottom = spacing;
        list->Setup(
            scrollRect.Get(), rowHeight,
            [this](engine::RectTransform* content) -> engine::RectTransform* {
                if (!itemTemplate) {
                    return nullptr;
                }
                engine::AwakeBatch batch;
                return itemTemplate(content);
            },
            [this](engine::RectTransform* row, int index) {
                if (index >= 0 && index < Count()) {
                    Bind(row, items_[static_cast<size_t>(index)]);
                }
            });
    }
    void OnDisable() override {
        if (!items_.empty()) {
            items_.clear();
            if (engine::RecyclingList* list = list_.Get()) {
                list->SetCount(0);
            }
        }
    }
    void OnDestroy() override { StopAllRoutines(); }

private:
    engine::Routine SetItemsLater(std::vector<Model> items) {
        co_await engine::Wait(SetItemsDelay);
        items_ = std::move(items);
        if (engine::RecyclingList* list = list_.Get()) {
            list->SetCount(Count());
            list->Refresh();
        }
    }
    engine::Routine ScrollLater(int index) {
        co_await engine::Wait(ScrollDelay);
        if (engine::RecyclingList* list = list_.Get(); list != nullptr && Count() > 0) {
            list->ScrollTo(std::clamp(index, 0, Count() - 1), ScrollSeconds);
        }
    }

    engine::Ref<engine::RecyclingList> list_;
    std::vector<Model> items_;
    engine::RoutineHandle setItems_;
    engine::RoutineHandle scroll_;
};

}  // namespace game
