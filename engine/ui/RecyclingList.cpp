/*
 * Shows a long vertical list through a small pool of row views. Layout is the centre of it: it
 * grows the pool, works out which indices are in view and gives views that went out of view to new
 * indices. Setup, SetCount, Refresh and the offset setter all end in Layout, and LateUpdate runs
 * it again so that scrolling done by the scroll view is followed. Setting a view's index to -1
 * marks it as showing nothing, which forces a new bind.
 */
#include "engine/ui/RecyclingList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RecyclingList::Setup(ScrollRect* scroll, float rowHeight, CreateRow create, BindRow bind) {
    scroll_ = scroll;
    content_ = scroll ? scroll->content.Get() : nullptr;
    // Keeps a zero or negative height out of Pitch, which other methods divide by.
    rowHeight_ = std::max(1.0f, rowHeight);
    create_ = std::move(create);
    bind_ = std::move(bind);
    if (RectTransform* c = content_.Get()) {
        // Anchored and pivoted at the top edge, the content's anchored y is 0 at the top of the
        // list and grows while scrolling down.
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetAnchoredPosition({0, 0});
    }
    SetCount(count_);
}

float RecyclingList::ViewHeight() const {
    ScrollRect* s = scroll_.Get();
    return s ? s->ViewBounds().height : 0.0f;
}

// One view more for the row cut off at the top and one spare: a view 500 high with a pitch of 120
// gives ceil(4.17) + 2 = 7.
int RecyclingList::PoolSize() const {
    float view = ViewHeight();
    int visible = static_cast<int>(std::ceil(view / Pitch()));
    return std::max(1, visible + 2);
}

float RecyclingList::scrollOffset() const {
    RectTransform* c = content_.Get();
    return c ? c->anchoredPosition().y : 0.0f;
}

float RecyclingList::maxScrollOffset() const {
    RectTransform* c = content_.Get();
    return c ? std::max(0.0f, c->size().y - ViewHeight()) : 0.0f;
}

void RecyclingList::SetScrollOffset(float y) {
    if (RectTransform* c = content_.Get()) {
        c->SetAnchoredPosition({c->anchoredPosition().x, y});
        Layout();
    }
}

void RecyclingList::SetCount(int count) {
    count_ = std::max(0, count);
    if (RectTransform* c = content_.Get()) {
        // There is no spacing after the last row: 3 rows of 100 with spacing 10 need 3 * 110 - 10
        // = 320 plus padding.
        float h = paddingTop + paddingBottom + (count_ > 0 ? count_ * Pitch() - spacing : 0.0f);
        c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    }
    for (View& v : views_) {
        v.index = -1;
    }
    Layout();
}

void RecyclingList::Refresh() {
    for (View& v : views_) {
        v.index = -1;
    }
    Layout();
}

int RecyclingList::firstVisibleIndex() const {
    int first = static_cast<int>(std::floor((scrollOffset() - paddingTop) / Pitch()));
    // The inner max keeps the clamp range valid for an empty list, which yields 0.
    return std::clamp(first, 0, std::max(0, count_ - 1));
}

RectTransform* RecyclingList::GetRowView(int index) const {
    for (const View& v : views_) {
        if (v.index == index && v.rect) {
            return v.rect.Get();
        }
    }
    return nullptr;
}

void RecyclingList::Layout() {
    RectTransform* content = content_.Get();
    if (content == nullptr || !create_) {
        return;
    }
    // The pool doesn't shrink; views beyond the wanted rows are hidden further down.
    int pool = std::min(PoolSize(), count_);
    while (static_cast<int>(views_.size()) < pool) {
        RectTransform* row = create_(content);
        if (row == nullptr) {
            break;
        }
        views_.push_back({row, -1});
    }
    // Drops views whose row object is gone. This must come before n and used are taken, as both
    // rely on the final vector size.
    std::erase_if(views_, [](const View& v) { return v.rect.IsEmpty(); });
    int first = firstVisibleIndex();
    int n = static_cast<int>(views_.size());
    std::vector<bool> used(views_.size(), false);
    std::vector<int> wanted;
    for (int i = first; i < std::min(count_, first + n); ++i) {
        wanted.push_back(i);
    }
    // Keep views already showing a wanted index; hand the rest out.
    std::vector<int> unassigned;
    // When the first index goes from 2 to 3 with 7 views, rows 3 to 8 stay untouched and the view
    // that showed 2 is bound to 9.
    for (int index : wanted) {
        bool found = false;
        for (int k = 0; k < n; ++k) {
            if (!used[static_cast<size_t>(k)] && views_[static_cast<size_t>(k)].index == index) {
                used[static_cast<size_t>(k)] = true;
                found = true;
                break;
            }
        }
        if (!found) {
            unassigned.push_back(index);
        }
    }
    size_t next = 0;
    for (int k = 0; k < n; ++k) {
        View& v = views_[static_cast<size_t>(k)];
        if (used[static_cast<size_t>(k)]) {
            continue;
        }
        if (next < unassigned.size()) {
            v.index = unassigned[next++];
            used[static_cast<size_t>(k)] = true;
            RectTransform* row = v.rect.Get();
            row->gameObject()->SetActive(true);
            row->SetAnchors({0, 1}, {1, 1});
            row->SetPivot({0.5f, 1});
            row->SetSizeDelta({0, rowHeight_});
            // Local y points up, so rows go to negative offsets: with padding 10 and pitch 110,
            // row 2 sits at -230.
            row->SetAnchoredPosition({0, -(paddingTop + v.index * Pitch())});
            if (bind_) {
                bind_(row, v.index);
            }
        } else {
            v.index = -1;
            v.rect->gameObject()->SetActive(false);
        }
    }
}

// With rows of 100, no spacing and a view of 400, index 5 gives 550 - 200 = 350, while index 0
// gives -150 and is clamped to 0.
float RecyclingList::OffsetFor(int index) const {
    index = std::clamp(index, 0, std::max(0, count_ - 1));
    float centre = paddingTop + index * Pitch() + rowHeight_ * 0.5f;
    return Clamp(centre - ViewHeight() * 0.5f, 0.0f, maxScrollOffset());
}

void RecyclingList::JumpTo(int index) {
    animating_ = false;
    if (ScrollRect* s = scroll_.Get()) {
        s->StopMovement();
    }
    SetScrollOffset(OffsetFor(index));
}

// Replacing a running scroll starts from the current offset, and the replaced one sends no
// completion signal.
bool RecyclingList::ScrollTo(int index, float seconds, bool overrideRunning) {
    if (animating_ && !overrideRunning) {
        return false;
    }
    if (seconds <= 0) {
        JumpTo(index);
        onScrollCompleted.Dispatch();
        return true;
    }
    animFrom_ = scrollOffset();
    animTo_ = OffsetFor(index);
    animTime_ = 0;
    animDuration_ = seconds;
    animating_ = true;
    return true;
}

void RecyclingList::LateUpdate() {
    if (animating_) {
        if (ScrollRect* s = scroll_.Get()) {
            s->StopMovement();
        }
        animTime_ += static_cast<float>(Time::unscaledDeltaTime());
        float t = Clamp01(animTime_ / animDuration_);
        // Smoothstep, slow at both ends: t = 0.25 gives about 0.156.
        float eased = t * t * (3.0f - 2.0f * t);
        SetScrollOffset(Lerp(animFrom_, animTo_, eased));
        if (t >= 1.0f) {
            // Cleared before the signal so that a handler can start the next scroll, even with
            // overrideRunning false.
            animating_ = false;
            onScrollCompleted.Dispatch();
        }
    }
    Layout();
}

}  // namespace engine
