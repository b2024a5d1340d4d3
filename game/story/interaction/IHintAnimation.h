#pragma once

namespace game::Cutscene {

// What the hint button shows for one hint: a comet to a point, or any other
// animation a cutscene brings.
class IHintAnimation {
public:
    virtual ~IHintAnimation() = default;
    virtual void Show() = 0;
    virtual void Break() = 0;
    // From the start of Show until the animation has had its say.
    virtual float Duration() = 0;
};

}  // namespace game::Cutscene
