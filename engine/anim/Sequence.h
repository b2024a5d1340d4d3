#pragma once

#include "engine/anim/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Tweens and callbacks placed on one timeline. Tweens added here are driven by
// the sequence only. Loops of a sequence replay it from the start.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0.0) {}

    // After everything added so far.
    Sequence& Append(Tween& tween);
    // At the same start as the tween added last.
    Sequence& Join(Tween& tween);
    Sequence& Insert(double time, Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(double time, std::function<void()> fn);

    // Also true when one of its tweens has obj as its target.
    bool TargetsAny(const Object* obj) const;
    void KillTargeting(const Object* obj);

protected:
    void Apply(float eased, float linear) override;

private:
    struct Item {
        double time = 0.0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Add(double time, std::shared_ptr<Tween> tween, std::function<void()> callback);
    static double Span(const Tween& t);

    std::vector<Item> items_;
    double lastStart_ = 0.0;
    double lastTime_ = -1.0;
};

}  // namespace engine
