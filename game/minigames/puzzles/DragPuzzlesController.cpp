/*
 * Runs the drag puzzle from finger events: a press gathers the pressed piece's group under it, a
 * tap turns it, and a release places it, joins it to a neighbour or lets it lie. _groups maps each
 * unplaced piece to its shared list, and _rotations is keyed by that same list, so merging groups
 * must update both. Snaps and turns are counted in _animationInProgress, and the drag is taken
 * apart once the count is back at zero. Pieces have sorting order 0 while held, -1 while lying
 * loose and -2 once placed.
 */
#include "game/minigames/puzzles/DragPuzzlesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/DragFollow.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Gestures.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "game/minigames/puzzles/BoardSelection.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMath.h"
#include "game/minigames/puzzles/PuzzleRotator.h"
#include "game/minigames/puzzles/PuzzleSnapper.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"

#include <algorithm>
#include <cmath>

namespace game::Orvo {

namespace {

// Leaves z out, since z carries the stacking depth set by LayGroup and would distort the
// comparison with _snapDistance.
float PlaneDistance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void DragPuzzlesController::Initialize() {
    _camera = engine::Camera::main();
    _groups.clear();
    _rotations.clear();
    _groupsLayerOffset.clear();
    _selectedGroup.clear();
    _selectedPuzzle.Reset();
    _animationInProgress = 0;
    // The clamp area is the camera's pixel rectangle taken to world space by two opposite corners.
    // Without a camera the former area stays.
    if (engine::Camera* cam = _camera.Get()) {
        const engine::Rect px = cam->pixelRect();
        const engine::Vec3 lo = cam->ScreenToWorldPoint(engine::Vec3{px.x, px.y, 0.0f});
        const engine::Vec3 hi = cam->ScreenToWorldPoint(engine::Vec3{px.xMax(), px.yMax(), 0.0f});
        _clampRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    PuzzlesController::Initialize();
    running_ = true;
    if (PuzzleSnapper* s = _snapper.Get()) {
        snapSub_ = s->OnSnapComplete.Subscribe([this] { OnAnimationComplete(); });
    }
    if (PuzzleRotator* r = _rotator.Get()) {
        rotateSub_ = r->OnRotationComplete.Subscribe([this] { OnAnimationComplete(); });
    }
    if (engine::FingerEvents* down = _fingerDown.Get()) {
        down->SetEnabled(true);
        downSub_ = down->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerDown(f); });
    }
    if (engine::FingerEvents* up = _fingerUp.Get()) {
        upSub_ = up->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerUp(f); });
        up->SetEnabled(true);
    }
    if (engine::FingerEvents* tap = _fingerTap.Get()) {
        tapSub_ = tap->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerTap(f); });
    }
}

// Clearing running_ tells OnPuzzleDeselect that a solve ended the puzzle during its own
// VerifyPuzzles call. _selectedPuzzle is left set, so that the DisassemblyGroup call there can
// still end the clamping and the selection.
void DragPuzzlesController::Clean() {
    running_ = false;
    snapSub_.Reset();
    rotateSub_.Reset();
    _groups.clear();
    _rotations.clear();
    _selectedGroup.clear();
    _groupsLayerOffset.clear();
    downSub_.Reset();
    upSub_.Reset();
    tapSub_.Reset();
    StopWaiting();
    PuzzlesController::Clean();
}

void DragPuzzlesController::StopWaiting() {
    if (waiting_) {
        // Asked before the stop, because afterwards the handle can no longer tell whether the
        // routine was still holding touch input off.
        const bool running = waiting_.IsRunning();
        StopRoutine(waiting_);
        waiting_ = {};
        // A solve ends the puzzle while a release still waits: the routine
        // would have switched touch input back on.
        if (running && touch_ != nullptr) {
            touch_->SetEnabled(true);
        }
    }
}

// Each piece starts as a group of one. After three pieces have joined, the map has three entries
// that point to one list of three.
void DragPuzzlesController::InitializePuzzle(Puzzle& puzzle) {
    auto group = std::make_shared<std::vector<engine::Ref<Puzzle>>>();
    group->emplace_back(&puzzle);
    _groups[&puzzle] = group;
    if (PuzzlesCreator* creator = _creator.Get()) {
        puzzle.SetAdjacents(creator->CreateAdjacentsLists(puzzle, _puzzles));
    }
    if (auto* follow = puzzle.gameObject()->GetComponent<engine::DragFollow>()) {
        follow->SetCamera(_camera.Get());
    }
    puzzle.SetSortingOrder(-1);
    SetLayerOffset(group);
}

// Placed pieces leave _groups, so an empty map means that all are home. In the other modes one
// entry is enough to look at: with 12 pieces, a first group of 12 must hold them all, and one of
// 11 leaves a piece outside.
void DragPuzzlesController::VerifyPuzzles() {
    bool solved = _groups.empty();
    if (!solved && (_ignoreDestination || _allowMisplaced)) {
        solved = _groups.begin()->second->size() == _puzzles.size();
    }
    if (solved) {
        FinalizePuzzles();
    }
}

DragPuzzlesController::Group DragPuzzlesController::GroupOf(const Puzzle& puzzle) const {
    auto it = _groups.find(&puzzle);
    return it == _groups.end() ? nullptr : it->second;
}

// The disabled collider is itself the record of a placed piece, set in SnapDestination. Enabling
// or disabling it for another purpose would change the game state.
bool DragPuzzlesController::IsInDestination(const Puzzle& puzzle) const {
    const engine::PolygonCollider2D* c = puzzle.PolygonCollider();
    return c != nullptr && !c->enabled();
}

bool DragPuzzlesController::IsFree(const Puzzle& puzzle) const {
    if (IsInDestination(puzzle)) {
        return false;
    }
    Group g = GroupOf(puzzle);
    return g != nullptr && g->size() == 1;
}

// Reads the transform once per group and from then on trusts the record, which OnPuzzleTap updates
// ahead of the animation. A half-finished turn therefore never leaks into the snap tests. The
// remainder brings an angle rounded up to 360 back to 0.
int DragPuzzlesController::GetRotation(const Puzzle& puzzle) {
    Group g = GroupOf(puzzle);
    if (g == nullptr) {
        return 0;
    }
    auto it = _rotations.find(g);
    if (it == _rotations.end()) {
        const int z = RoundHalfEven(NormalizeAngle(puzzle.transform()->rotation())) % 360;
        it = _rotations.emplace(g, z).first;
    }
    return it->second;
}

// Turns the vector between the two destinations by the neighbour's angle and adds it to the
// neighbour's position. With destinations (100, 0) and (0, 0) and the neighbour at (300, 200)
// turned by 90 degrees, the piece belongs at (300, 300). It holds for any two pieces, touching or
// not.
engine::Vec3 DragPuzzlesController::GetDestinationOffset(const Puzzle& puzzle,
                                                         const Puzzle& adjacentPuzzle) {
    const engine::Vec3 d = puzzle.Destination() - adjacentPuzzle.Destination();
    const float a = adjacentPuzzle.transform()->rotation() * engine::kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const engine::Vec3 at = adjacentPuzzle.transform()->position();
    return {at.x + c * d.x - s * d.y, at.y + s * d.x + c * d.y, at.z + d.z};
}

void DragPuzzlesController::Snap(Puzzle& puzzle, engine::Vec3 position) {
    PuzzleSnapper* snapper = _snapper.Get();
    if (snapper == nullptr) {
        puzzle.transform()->SetPosition(position);
        return;
    }
    // Counted first: a plain snapper reports inside the call.
    ++_animationInProgress;
    snapper->Snap(puzzle, position);
}

void DragPuzzlesController::Rotate(Puzzle& puzzle, int eulerAngle) {
    PuzzleRotator* rotator = _rotator.Get();
    if (rotator == nullptr) {
        return;
    }
    ++_animationInProgress;
    rotator->Rotate(puzzle, eulerAngle);
}

// Stops at zero: a report that was not counted would make the number negative, and
// IsAnimationComplete, which tests for exactly 0, would keep a release waiting.
void DragPuzzlesController::OnAnimationComplete() {
    _animationInProgress = std::max(0, _animationInProgress - 1);
}

// Such a piece rides on the held piece's transform, so a snap of its own would move it a second
// time.
bool DragPuzzlesController::IsChildOfHeld(const Puzzle& puzzle) const {
    const Puzzle* held = _selectedPuzzle.Get();
    return held != nullptr && &puzzle != held && puzzle.transform()->parent() == held->transform();
}

// The held piece stays set until DisassemblyGroup, so a press during a release is ignored. A
// placed piece has no group and cannot be picked up.
void DragPuzzlesController::OnFingerDown(const engine::Finger& /*finger*/) {
    if (_selectedPuzzle.Get() != nullptr) {
        return;
    }
    if (Puzzle* p = SelectedPuzzle(_selection.Get())) {
        if (GroupOf(*p) != nullptr) {
            AssemblyGroup(*p);
        }
    }
}

void DragPuzzlesController::OnFingerUp(const engine::Finger& /*finger*/) {
    if (Puzzle* held = _selectedPuzzle.Get()) {
        OnPuzzleDeselect(*held);
    }
}

void DragPuzzlesController::OnFingerTap(const engine::Finger& /*finger*/) {
    if (Puzzle* held = _selectedPuzzle.Get()) {
        OnPuzzleTap(*held);
    }
}

// Hanging the other members under the pressed piece lets one transform drag and turn the whole
// group. _selectedGroup remembers them, because the group's own list may be emptied by a merge
// before they are released.
void DragPuzzlesController::AssemblyGroup(Puzzle& puzzle) {
    _selectedPuzzle = &puzzle;
    puzzle.EnableClamping(_clampRect);
    Group g = GroupOf(puzzle);
    if (g == nullptr) {
        return;
    }
    for (const engine::Ref<Puzzle>& ref : *g) {
        Puzzle* m = ref.Get();
        if (m == nullptr) {
            continue;
        }
        _selectedGroup.emplace_back(m);
        m->SetSortingOrder(0);
        if (m != &puzzle) {
            m->transform()->SetParent(puzzle.transform(), true);
        }
    }
}

void DragPuzzlesController::OnPuzzleDeselect(Puzzle& puzzle) {
    const float d = PlaneDistance(puzzle.transform()->position(), puzzle.Destination());
    // The own place comes before any neighbour. With _snapDistance at 35, an upright piece let go
    // 30 away goes home if CanSnapToDestination agrees; at 36 it is tried against its neighbours.
    if (!_ignoreDestination && d <= _snapDistance && CanSnapToDestination(puzzle)) {
        SnapDestination(puzzle);
    } else {
        SnapToAdjacent(puzzle);
    }
    // At once: a solve does not wait for the slides to end.
    VerifyPuzzles();
    if (!running_ || !isActiveAndEnabled()) {
        // The solve has already cleaned the board up (the builder stops the
        // puzzle at once): nothing is left to wait for.
        DisassemblyGroup();
        return;
    }
    StopRoutine(waiting_);
    waiting_ = StartRoutine(WaitForAnimations());
}

// Touch stays off so that no new drag starts while _selectedPuzzle is still in use. The group is
// taken apart after the slides, since members parented to the held piece were given no snap of
// their own and reach their places by riding along.
engine::Routine DragPuzzlesController::WaitForAnimations() {
    if (touch_ != nullptr) {
        touch_->SetEnabled(false);
    }
    co_await engine::EndOfFrame();
    co_await engine::Until([this] { return IsAnimationComplete(); });
    DisassemblyGroup();
    if (touch_ != nullptr) {
        touch_->SetEnabled(true);
    }
}

void DragPuzzlesController::DisassemblyGroup() {
    engine::Transform* home = _creator.Get() != nullptr ? _creator->transform() : nullptr;
    for (const engine::Ref<Puzzle>& ref : _selectedGroup) {
        if (Puzzle* m = ref.Get()) {
            m->transform()->SetParent(home, true);
        }
    }
    Puzzle* held = _selectedPuzzle.Get();
    // A group that was not placed goes back among the loose pieces and gets a fresh depth in front
    // of others of its size. The group is looked up anew here because a merge may have moved the
    // held piece into another list.
    if (held != nullptr && !IsInDestination(*held)) {
        if (Group g = GroupOf(*held)) {
            for (const engine::Ref<Puzzle>& ref : *g) {
                if (Puzzle* m = ref.Get()) {
                    m->SetSortingOrder(-1);
                }
            }
            SetLayerOffset(g);
        }
    }
    _selectedGroup.clear();
    if (engine::Selector* s = _selection.Get()) {
        s->Deselect();
    }
    if (held != nullptr) {
        held->DisableClamping();
    }
    _selectedPuzzle.Reset();
}

// A turned group never goes home. With _edgeToCenter the picture grows inwards from its rim: one
// member on the edge, or one next to a placed piece, is enough for the whole group.
bool DragPuzzlesController::CanSnapToDestination(const Puzzle& puzzle) {
    if (GetRotation(puzzle) != 0) {
        return false;
    }
    if (!_edgeToCenter) {
        return true;
    }
    Group g = GroupOf(puzzle);
    if (g == nullptr) {
        return true;
    }
    for (const engine::Ref<Puzzle>& ref : *g) {
        const Puzzle* m = ref.Get();
        if (m == nullptr) {
            continue;
        }
        if (m->IsOnEdge() || IsInDestination(*m)) {
            return true;
        }
        for (const engine::Ref<Puzzle>& adj : m->GetAdjacents()) {
            if (adj.Get() != nullptr && IsInDestination(*adj.Get())) {
                return true;
            }
        }
    }
    return false;
}

// Places the whole group, then calls itself for neighbouring groups that already lie at the
// matching offset, so one drop can set off a chain. The chain ends because a member loses its map
// entry before its neighbours are looked at, and a piece without a group returns at once.
void DragPuzzlesController::SnapDestination(Puzzle& puzzle) {
    Group g = GroupOf(puzzle);
    if (g == nullptr) {
        return;
    }
    // A copy: placing a member takes it out of the map, and the scan below
    // may place other groups.
    const std::vector<engine::Ref<Puzzle>> members = *g;
    for (const engine::Ref<Puzzle>& ref : members) {
        Puzzle* m = ref.Get();
        if (m == nullptr || IsInDestination(*m)) {
            continue;
        }
        if (!IsChildOfHeld(*m)) {
            Snap(*m, m->Destination());
        }
        m->SetSortingOrder(-2);
        if (engine::PolygonCollider2D* c = m->PolygonCollider()) {
            c->SetEnabled(false);
        }
        _groups.erase(m);
        for (const engine::Ref<Puzzle>& adjRef : m->GetAdjacents()) {
            Puzzle* adj = adjRef.Get();
            if (adj == nullptr) {
                continue;
            }
            if (GetRotation(*adj) != 0) {
                break;
            }
            // A piece still in the tray waits hidden on its place: it is not
            // laid there by a neighbour.
            if (IsInDestination(*adj) || !adj->gameObject()->activeInHierarchy()) {
                continue;
            }
            if (PlaneDistance(m->transform()->position(), GetDestinationOffset(*m, *adj)) <=
                _snapDistance) {
                SnapDestination(*adj);
            }
        }
    }
    // The record goes once no piece in the map shares the list. As a shared key it would otherwise
    // keep the finished list alive.
    if (std::none_of(_groups.begin(), _groups.end(),
                     [&g](const auto& entry) { return entry.second == g; })) {
        _rotations.erase(g);
    }
}

void DragPuzzlesController::SnapToAdjacent(Puzzle& puzzle) {
    Group g = GroupOf(puzzle);
    if (g == nullptr) {
        return;
    }
    Puzzle* anchor = nullptr;
    for (const engine::Ref<Puzzle>& ref : *g) {
        const Puzzle* m = ref.Get();
        if (m == nullptr) {
            continue;
        }
        for (const engine::Ref<Puzzle>& adj : m->GetAdjacents()) {
            // The members supply the candidates, but the distance is measured from the held piece,
            // which works because the offset is valid for any pair.
            if (adj.Get() != nullptr && CanSnapPuzzles(puzzle, *adj.Get())) {
                anchor = adj.Get();
                break;
            }
        }
        if (anchor != nullptr) {
            break;
        }
    }
    if (anchor == nullptr) {
        return;
    }
    const std::vector<engine::Ref<Puzzle>> copy = *g;
    SnapToPuzzle(puzzle, *anchor);
    // Joins whatever else now fits along the dropped pieces. A single piece dropped between groups
    // of 3 and 2 first makes the 3 a 4, then draws in the 2 for a group of 6. The copy is needed
    // because SnapToPuzzle empties the original list.
    for (const engine::Ref<Puzzle>& pRef : copy) {
        Puzzle* p = pRef.Get();
        if (p == nullptr) {
            continue;
        }
        for (const engine::Ref<Puzzle>& qRef : p->GetAdjacents()) {
            Puzzle* q = qRef.Get();
            if (q != nullptr && CanSnapPuzzles(*q, *p)) {
                SnapToPuzzle(*q, *anchor);
            }
        }
    }
}

// Moves the first group to the second, which stays where it lies. Each map entry is pointed at the
// target list before the old list is cleared, so no piece is left with an empty group.
void DragPuzzlesController::SnapToPuzzle(Puzzle& puzzle, Puzzle& adjacentPuzzle) {
    Group from = GroupOf(puzzle);
    Group to = GroupOf(adjacentPuzzle);
    if (from == nullptr || to == nullptr || from == to) {
        return;
    }
    const std::vector<engine::Ref<Puzzle>> members = *from;
    for (const engine::Ref<Puzzle>& ref : members) {
        Puzzle* m = ref.Get();
        if (m == nullptr) {
            continue;
        }
        if (!IsChildOfHeld(*m)) {
            Snap(*m, GetDestinationOffset(*m, adjacentPuzzle));
        }
        to->emplace_back(m);
        _groups[m] = to;
    }
    from->clear();
    // The target group keeps its turn; the emptied one has none.
    _rotations.erase(from);
}

bool DragPuzzlesController::CanSnapPuzzles(const Puzzle& puzzle, const Puzzle& adjacentPuzzle) {
    if (!puzzle.gameObject()->activeInHierarchy() ||
        !adjacentPuzzle.gameObject()->activeInHierarchy()) {
        return false;
    }
    if (IsInDestination(adjacentPuzzle) || IsInDestination(puzzle)) {
        return false;
    }
    // Two pieces of one group are refused, which keeps a merge from adding members twice.
    Group a = GroupOf(puzzle);
    Group b = GroupOf(adjacentPuzzle);
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    if (GetRotation(puzzle) != GetRotation(adjacentPuzzle)) {
        return false;
    }
    return PlaneDistance(puzzle.transform()->position(),
                         GetDestinationOffset(puzzle, adjacentPuzzle)) <= _snapDistance;
}

void DragPuzzlesController::OnPuzzleTap(Puzzle& puzzle) {
    if (_rotateBy == 0 || !IsAnimationComplete()) {
        return;
    }
    Group g = GroupOf(puzzle);
    if (g == nullptr) {
        return;
    }
    const int r = GetRotation(puzzle);
    // A group that has grown the right way up stays so.
    if (g->size() > 1 && r == 0) {
        return;
    }
    // With _rotateBy at 90, a group recorded as 90 becomes 0, and one at 180 becomes 90. The
    // record is written before the animation starts, so a release in mid-turn is judged by the
    // final angle.
    _rotations[g] = RoundHalfEven(NormalizeAngle(static_cast<float>(r - _rotateBy))) % 360;
    Rotate(puzzle, -_rotateBy);
}

// Larger groups get a greater z and lie further back, so small ones are not hidden beneath them.
// Among groups of 3 the depths run 3, 2.99999, 2.99998 and so on towards the front.
void DragPuzzlesController::LayGroup(const Group& group, float offset) {
    const float z = static_cast<float>(group->size()) - offset;
    for (const engine::Ref<Puzzle>& ref : *group) {
        if (Puzzle* m = ref.Get()) {
            const engine::Vec3 p = m->transform()->position();
            m->transform()->SetPosition({p.x, p.y, z});
        }
    }
}

void DragPuzzlesController::SetLayerOffset(const Group& group) {
    if (group == nullptr || group->empty()) {
        return;
    }
    const size_t size = group->size();
    float& o = _groupsLayerOffset[size];
    // Offsets below 1 keep a size within its own band: groups of 3 stay above depth 2, where the
    // groups of 2 begin. A step of 0.00001 gives about 100,000 layings before the band is used up.
    if (o < 1.0f) {
        LayGroup(group, o);
        o += LAYER_OFFSET_EPSILON;
        return;
    }
    // The offsets of this size are used up: lay its groups again from the
    // back to the front as they lie now.
    std::vector<Group> same;
    for (const auto& [piece, g] : _groups) {
        // A group turns up once for each of its pieces in the map, hence the search for one
        // already collected.
        if (g->size() == size && std::find(same.begin(), same.end(), g) == same.end()) {
            same.push_back(g);
        }
    }
    auto depth = [](const Group& g) {
        const Puzzle* first = g->front().Get();
        return first != nullptr ? first->transform()->position().z : 0.0f;
    };
    std::stable_sort(same.begin(), same.end(),
                     [&depth](const Group& a, const Group& b) { return depth(a) > depth(b); });
    o = 0.0f;
    for (const Group& g : same) {
        LayGroup(g, o);
        o += LAYER_OFFSET_EPSILON;
    }
}

}  // namespace game::Orvo
