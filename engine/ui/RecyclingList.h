#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace engine {

class ScrollRect;

// A vertical list of many rows drawn with a few row views: only the rows in
// view (plus a spare) exist, and scrolling rebinds them to other indices.
// The scroll view's content is anchored to the top of its viewport.
class RecyclingList : public Component {
public:
    // Builds one row view under content (called at most visible rows + 2 times).
    using CreateRow = std::function<RectTransform*(RectTransform* content)>;
    // Fills a row view for an index; every call must reset what an earlier index left.
    using BindRow = std::function<void(RectTransform* row, int index)>;

    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    Signal<> onScrollCompleted;

    void Setup(ScrollRect* scroll, float rowHeight, CreateRow create, BindRow bind);
    void SetCount(int count);
    int count() const { return count_; }
    // Rebinds every shown row (the data behind them changed).
    void Refresh();

    // Puts the row's centre at the view's centre at once (clamped to the ends).
    void JumpTo(int index);
    // The same over time. With overrideRunning false a scroll already under way
    // is kept and false returned.
    bool ScrollTo(int index, float seconds, bool overrideRunning = true);
    bool isScrolling() const { return animating_; }

    int rowViewCount() const { return static_cast<int>(views_.size()); }
    // The view showing an index, or null when it is not shown.
    RectTransform* GetRowView(int index) const;
    int firstVisibleIndex() const;
    float rowHeight() const { return rowHeight_; }
    // Scroll offset of the content from its top position.
    float scrollOffset() const;
    void SetScrollOffset(float y);
    float maxScrollOffset() const;

protected:
    void LateUpdate() override;

private:
    float Pitch() const { return rowHeight_ + spacing; }
    float ViewHeight() const;
    float OffsetFor(int index) const;
    int PoolSize() const;
    void Layout();

    Ref<ScrollRect> scroll_;
    Ref<RectTransform> content_;
    float rowHeight_ = 100;
    CreateRow create_;
    BindRow bind_;
    int count_ = 0;
    struct View {
        Ref<RectTransform> rect;
        int index = -1;
    };
    std::vector<View> views_;
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animDuration_ = 0;
};

}  // namespace engine
