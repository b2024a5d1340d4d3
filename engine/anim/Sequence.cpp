/*
 * Plays tweens and callbacks at set times on one timeline. Items are kept sorted by start time;
 * Append places a new one at duration_, the end so far, and Join at lastStart_, the start of the
 * item added last. Apply turns progress into a time, moves started tweens to their local time and
 * fires the callbacks passed since lastTime_.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>

namespace engine {

// A negative total is replaced by one delay plus one duration, so the sequence's own length stays
// finite.
double Sequence::Span(const Tween& t) {
    double total = t.totalDuration();
    return total < 0.0 ? t.delay_ + t.duration_ : total;
}

void Sequence::Add(double time, std::shared_ptr<Tween> tween, std::function<void()> callback) {
    if (time < 0.0) {
        time = 0.0;
    }
    Item item;
    item.time = time;
    double end = time;
    if (tween) {
        tween->parent_ = this;
        end += Span(*tween);
    }
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    // Items with the same start time keep the order they were added in.
    auto it = std::upper_bound(items_.begin(), items_.end(), time,
                               [](double t, const Item& i) { return t < i.time; });
    items_.insert(it, std::move(item));
    // Inserting a 1 second tween at 0.5 into a 2 second sequence leaves duration_ at 2, but a
    // following Join starts at 0.5.
    lastStart_ = time;
    duration_ = std::max(duration_, end);
}

Sequence& Sequence::Append(Tween& tween) {
    Add(duration_, tween.shared_from_this(), nullptr);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Add(lastStart_, tween.shared_from_this(), nullptr);
    return *this;
}

Sequence& Sequence::Insert(double time, Tween& tween) {
    Add(time, tween.shared_from_this(), nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (seconds > 0.0) {
        duration_ += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Add(duration_, nullptr, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> fn) {
    Add(time, nullptr, std::move(fn));
    return *this;
}

bool Sequence::TargetsAny(const Object* obj) const {
    if (Targets(obj)) {
        return true;
    }
    for (const Item& i : items_) {
        if (i.tween && i.tween->active()) {
            if (i.tween->Targets(obj)) {
                return true;
            }
            if (auto* s = dynamic_cast<const Sequence*>(i.tween.get()); s && s->TargetsAny(obj)) {
                return true;
            }
        }
    }
    return false;
}

void Sequence::KillTargeting(const Object* obj) {
    for (Item& i : items_) {
        if (!i.tween) {
            continue;
        }
        // A nested sequence that itself targets obj is killed whole; otherwise the search goes
        // down into its items.
        if (i.tween->Targets(obj)) {
            i.tween->Kill();
        } else if (auto* s = dynamic_cast<Sequence*>(i.tween.get())) {
            s->KillTargeting(obj);
        }
    }
}

void Sequence::Apply(float eased, float /*linear*/) {
    double now = static_cast<double>(eased) * duration_;
    // Uses duration_ itself at the end, so the last items are reached exactly and overshooting
    // progress is capped.
    if (eased >= 1.0f) {
        now = duration_;
    }
    if (now < lastTime_) {
        // A new loop: replay from the start.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            it->fired = false;
            if (it->tween) {
                it->tween->ResetForReplay();
            }
        }
        // Start times are never negative, so -1 lets callbacks at time 0 fire again.
        lastTime_ = -1.0;
    }
    // Index loop: a callback may add items.
    for (size_t i = 0; i < items_.size(); ++i) {
        // Checked before each item, as the previous one may have ended this sequence.
        if (!active()) {
            return;
        }
        Item& item = items_[i];
        if (item.time > now) {
            break;
        }
        if (item.tween) {
            // Held by its own pointer because code run by Goto may add items and reallocate the
            // vector.
            std::shared_ptr<Tween> t = item.tween;
            if (t->active()) {
                // The cap makes a step that jumps over a short tween still land on its end.
                t->Goto(std::min(now - item.time, Span(*t)));
            }
        } else if (!item.fired && item.time > lastTime_) {
            // Set before the call, so the callback cannot fire a second time if it leads back into
            // Apply.
            item.fired = true;
            std::function<void()> cb = item.callback;
            if (cb) {
                cb();
            }
        }
    }
    lastTime_ = now;
}

}  // namespace engine
