#pragma once

// A long vertical list drawn by a few row views that engine::RecyclingList
// rebinds as it scrolls. Use it for every window list that can hold more rows
// than fit at once (shop rows, locations, places on a board, quests, books,
// calendar days...); a handful of fixed rows needs none of it.
//  - Derive the list component from ListView<Model, Holder>: Model is one row's
//    data, Holder one row view's parts (a `root`, an `itemIndex` and a
//    `CollectViews()` that finds the row's components under root).
//  - The window's template builds the scroll view and the list with
//    AddListView<List>(view, rowBuilder); the row builder makes one row view
//    under the list's content.
//  - The list calls SetupList in its Awake, fills a row from `_data` in
//    UpdateViewsHolder, and replaces the rows with ShowItems.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <typename Model, typename Holder>
class ListView : public engine::Component {
public:
    // Builds one row view under the list's content.
    using RowBuilder = std::function<engine::RectTransform*(engine::RectTransform* content)>;

    // Set before the object wakes.
    RowBuilder itemTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

    // The rows, in order.
    std::vector<Model> _data;

    int32_t Count() const { return static_cast<int32_t>(_data.size()); }
    engine::RecyclingList* List() const { return list_.Get(); }

    // One row view from the row builder, its parts collected.
    Holder CreateViewsHolder(int32_t itemIndex) {
        Holder holder;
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
    // Fills the row view with the row `holder.itemIndex` of `_data`.
    virtual void UpdateViewsHolder(Holder& holder) = 0;

protected:
    struct Layout {
        float rowHeight = 100.0f;
        float spacing = 0.0f;
        float paddingTop = 0.0f;
        float paddingBottom = 0.0f;
    };

    // Puts the recycling list (the object's own, or a new one) under the scroll view.
    void SetupList(const Layout& layout) {
        engine::RecyclingList* list = gameObject()->template GetComponent<engine::RecyclingList>();
        if (list == nullptr) {
            list = gameObject()->template AddComponent<engine::RecyclingList>();
        }
        list_ = engine::Ref<engine::RecyclingList>(list);
        list->spacing = layout.spacing;
        list->paddingTop = layout.paddingTop;
        list->paddingBottom = layout.paddingBottom;
        list->Setup(
            scrollRect.Get(), layout.rowHeight,
            [this](engine::RectTransform*) -> engine::RectTransform* {
                holders_.push_back(CreateViewsHolder(static_cast<int32_t>(holders_.size())));
                return holders_.back().root.Get();
            },
            [this](engine::RectTransform* row, int index) {
                for (Holder& holder : holders_) {
                    if (holder.root == row) {
                        holder.itemIndex = index;
                        UpdateViewsHolder(holder);
                        return;
                    }
                }
            });
    }

    // Replaces the rows; every shown row reads its model again, also when the
    // count stayed.
    void ShowItems(std::vector<Model> items) {
        _data = std::move(items);
        if (engine::RecyclingList* list = list_.Get()) {
            list->SetCount(Count());
            list->Refresh();
        }
    }
    // Empties a list that holds rows (a hidden window keeps none).
    void ClearItems() {
        if (!_data.empty()) {
            ShowItems({});
        }
    }

    // The row view showing that row, or null while it is out of view.
    const Holder* ShownHolder(int32_t itemIndex) const {
        for (const Holder& holder : holders_) {
            engine::RectTransform* root = holder.root.Get();
            if (holder.itemIndex == itemIndex && root != nullptr &&
                root->gameObject()->activeSelf()) {
                return &holder;
            }
        }
        return nullptr;
    }

private:
    engine::Ref<engine::RecyclingList> list_;
    std::vector<Holder> holders_;
};

// Turns `view` (a rect that takes the drags: give it a raycast target) into a
// list's scroll view: a mask, a vertical clamped scroll with a top-anchored
// content, and the recycling list. Returns the scroll.
engine::ScrollRect* BuildListScrollView(engine::RectTransform* view);

// The scroll view on `view` and the list component of type List on it, its row
// builder set; the list wakes when the caller's AwakeBatch ends.
template <typename List>
List* AddListView(engine::RectTransform* view, typename List::RowBuilder row) {
    engine::ScrollRect* scroll = BuildListScrollView(view);
    auto* list = view->gameObject()->template AddComponent<List>();
    list->scrollRect = engine::Ref<engine::ScrollRect>(scroll);
    list->itemTemplate = std::move(row);
    return list;
}

}  // namespace game
