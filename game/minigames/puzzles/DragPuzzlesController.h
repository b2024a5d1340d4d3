#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "game/minigames/puzzles/PuzzlesController.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class FingerEvents;
class Selector;
}  // namespace engine

namespace game::Orvo {

class PuzzleRotator;
class PuzzleSnapper;

// The free-form jigsaw: a piece, or the group it has grown into, is dragged
// and let go; it drops into its place when close enough, or joins a
// neighbouring group lying at the right offset. A tap on the held group turns
// it. Solved when every piece lies in its place (or, with _allowMisplaced or
// _ignoreDestination, when all pieces form one group).
class DragPuzzlesController : public PuzzlesController {
public:
    static constexpr float LAYER_OFFSET_EPSILON = 0.00001f;
    // The pieces of one group share one list.
    using Group = std::shared_ptr<std::vector<engine::Ref<Puzzle>>>;

    bool _edgeToCenter = false;
    bool _allowMisplaced = false;
    bool _ignoreDestination = false;
    engine::Ref<PuzzleSnapper> _snapper;
    float _snapDistance = 35.0f;
    engine::Ref<PuzzleRotator> _rotator;
    int _rotateBy = 0;
    engine::Ref<engine::Selector> _selection;
    engine::Ref<engine::FingerEvents> _fingerDown;
    engine::Ref<engine::FingerEvents> _fingerUp;
    engine::Ref<engine::FingerEvents> _fingerTap;

    std::map<const Puzzle*, Group> _groups;
    std::map<Group, int> _rotations;
    std::map<size_t, float> _groupsLayerOffset;
    std::vector<engine::Ref<Puzzle>> _selectedGroup;
    engine::Ref<Puzzle> _selectedPuzzle;
    int _animationInProgress = 0;
    engine::Ref<engine::Camera> _camera;
    engine::Rect _clampRect;

    void Initialize() override;
    void Clean() override;
    void InitializePuzzle(Puzzle& puzzle) override;
    void VerifyPuzzles() override;

    bool IsFree(const Puzzle& puzzle) const;
    bool IsInDestination(const Puzzle& puzzle) const;
    // The group's recorded turn (0 to 359); 0 for a piece in its place.
    int GetRotation(const Puzzle& puzzle);
    bool IsRotated(const Puzzle& puzzle) { return GetRotation(puzzle) != 0; }
    // Where `puzzle` belongs relative to `adjacentPuzzle` as that lies now.
    static engine::Vec3 GetDestinationOffset(const Puzzle& puzzle, const Puzzle& adjacentPuzzle);
    bool IsAnimationComplete() const { return _animationInProgress == 0; }
    // The group a piece belongs to; null once it is in its place.
    Group GroupOf(const Puzzle& puzzle) const;

    // The steps of a drag, also driven by the finger events.
    void AssemblyGroup(Puzzle& puzzle);
    void OnPuzzleDeselect(Puzzle& puzzle);
    void OnPuzzleTap(Puzzle& puzzle);
    bool CanSnapToDestination(const Puzzle& puzzle);
    bool CanSnapPuzzles(const Puzzle& puzzle, const Puzzle& adjacentPuzzle);
    void SetLayerOffset(const Group& group);
    // The release is waiting for its snaps and turns (touch input is off).
    bool Releasing() const { return static_cast<bool>(waiting_) && waiting_.IsRunning(); }

private:
    void Snap(Puzzle& puzzle, engine::Vec3 position);
    void Rotate(Puzzle& puzzle, int eulerAngle);
    void OnAnimationComplete();
    void SnapDestination(Puzzle& puzzle);
    void SnapToAdjacent(Puzzle& puzzle);
    void SnapToPuzzle(Puzzle& puzzle, Puzzle& adjacentPuzzle);
    void DisassemblyGroup();
    void LayGroup(const Group& group, float offset);
    bool IsChildOfHeld(const Puzzle& puzzle) const;
    engine::Routine WaitForAnimations();
    void StopWaiting();

    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void OnFingerTap(const engine::Finger& finger);

    engine::Subscription snapSub_;
    engine::Subscription rotateSub_;
    engine::Subscription downSub_;
    engine::Subscription upSub_;
    engine::Subscription tapSub_;
    engine::RoutineHandle waiting_;
    bool running_ = false;
};

}  // namespace game::Orvo
