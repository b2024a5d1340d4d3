#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/render/ShineSweep.h"
#include "game/story/interaction/MinigameController.h"

#include <string>
#include <vector>

namespace engine {
class Collider2D;
class GameObject;
class Selectable;
class Selector;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game::Cutscene {

// One piece of the ring puzzle. It sits under its own pivot object, which is
// what turns when two pieces trade places.
class PuzzleMinigameElement : public engine::Component {
public:
    enum class ElementType { Inner = 0, Outer = 1 };

    static constexpr float RotateAnimationTime = 0.5f;
    static constexpr float ShinyDurationTime = 0.75f;

    ElementType _type = ElementType::Inner;
    // The ring position where the piece belongs.
    int _index = 0;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Selectable> _selectable;
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::GameObject> _parent;
    engine::Ref<engine::Transform> _parentTransform;
    // The glow of the selected piece; the renderer has no shaders, so the
    // sweep tints the sprite instead (its three values as a material has them).
    engine::ShineSweep _shine;

    // Its own selectable, also before it woke.
    engine::Selectable* Selectable();
    ElementType Type() const { return _type; }
    int Index() const { return _index; }
    // The centre of its collider's bounds.
    engine::Vec3 Center() const;
    // The name of its pivot.
    std::string GetId() const;
    float GetAngleZ() const;
    // Turns the pivot there in RotateAnimationTime, drawn above the others meanwhile.
    void RotateTo(float angle);
    void SetShinyEffect();
    void RemoveShinyEffect();
    void CleanShinyRoutine();
    bool shining() const { return shining_; }
    bool rotating() const { return rotation_.IsActive(); }

    void OnRotationStart();
    void OnRotationStop();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShineEffect(float duration, bool repeat);
    void FindParent();

    engine::RoutineHandle _shinyRoutine;
    engine::TweenHandle rotation_;
    bool lifted_ = false;
    bool shining_ = false;
    engine::Color baseColor_ = engine::Color::White();
};

// Two rings of pieces: tap two pieces of one ring to swap them, until every
// piece is home. The test runs after each swap only.
class PuzzleMinigameController : public MinigameController {
public:
    engine::Ref<engine::Selector> _tapSelect;
    engine::Ref<engine::Selector> _pressSelect;
    // List position i is ring position i.
    std::vector<engine::Ref<PuzzleMinigameElement>> _innerElements;
    std::vector<engine::Ref<PuzzleMinigameElement>> _outerElements;
    engine::Ref<PuzzleMinigameElement> _previousElement;

    void Init() override;
    void Clean() override;
    bool IsHintAvailable() override { return true; }
    // The piece that belongs at the first wrong place, then the one standing there.
    void UseHint(HintController& controller) override;

    void OnSelect();
    bool CheckWin() const;
    bool ShowMissplacedElement(HintController& controller,
                               const std::vector<engine::Ref<PuzzleMinigameElement>>& elements);

private:
    std::vector<engine::Subscription> selects_;
};

}  // namespace game::Cutscene
