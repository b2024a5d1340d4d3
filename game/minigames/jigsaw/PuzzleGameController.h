#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/minigames/jigsaw/PuzzleLayout.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ObjectTemplate;
class PolygonCollider2D;
class Selectable;
class Selector;
class SpriteRenderer;
}  // namespace engine

namespace game {
class DialogWindow;
}

namespace game::jigsaw {

class MinigameSummaryPopup;
class PuzzleContainer;
class PuzzlesHolder;

// Which pieces fit which, for the whole run: the pieces of the running
// jigsaw add themselves, and a controller's start and end empty it.
class PuzzleMatching {
public:
    static constexpr float MATCH_DISTANCE = 200.0f;

    static inline std::vector<engine::Ref<PuzzleContainer>> puzzlesInGame;
    static inline std::map<std::string, engine::Ref<PuzzleContainer>> puzzleOfShape;
    static inline std::map<const PuzzleContainer*, std::vector<engine::Ref<PuzzleContainer>>>
        matchingLists;

    // Snaps the piece to the first remaining match closer than 200 units.
    static bool Match(PuzzleContainer& container);
    // Where `piece` lies when it fits against `candidate`.
    static engine::Vec3 MatchPosition(const PuzzleContainer& piece,
                                      const PuzzleContainer& candidate);
    static void SnapToMatch(PuzzleContainer& s, PuzzleContainer& t);
    // The two no longer count as matches, either way round.
    static void LoseMatches(const PuzzleContainer& a, const PuzzleContainer& b);
    static void Clear();
};

// The drawing order of the pieces, bottom first.
class PuzzleSorting {
public:
    static inline std::vector<engine::Ref<PuzzleContainer>> layerOrder;

    static void MoveToTop(PuzzleContainer& container);
    static void SortPuzzles();
    static void Clear() { layerOrder.clear(); }
};

// One piece on the board.
class PuzzleContainer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SpriteRenderer> shadowRenderer;
    Puzzle thisPuzzleDataSource;
    engine::Ref<PuzzlesHolder> thisPuzzleHolder;
    std::vector<engine::Ref<PuzzleContainer>> matchingList;
    engine::Vec3 scaleOnSelect{1.05f, 1.05f, 1.0f};
    bool isSelected = false;
    // The per-frame refresh of matchingList; a holder switches it off.
    bool refreshMatches = true;

    engine::PolygonCollider2D* Collider() const;
    void OnSelected();
    void OnDeselected();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Subscription selected_;
    engine::Subscription deselected_;
};

// A group of matched pieces, dragged as one; the pieces are its children.
class PuzzlesHolder : public engine::Component {
public:
    std::vector<engine::Ref<PuzzleContainer>> puzzlesHolding;
    std::map<const PuzzleContainer*, engine::Ref<engine::PolygonCollider2D>> puzzleColliders;
    engine::Vec3 scaleOnSelect{1.05f, 1.05f, 1.0f};

    void AddContainer(PuzzleContainer& container);
    bool Holds(const PuzzleContainer& container) const;
    void MergePuzzleHolders(PuzzlesHolder& holder);
    void RefreshColliderOffsets();
    void OnSelected();
    void OnDeselected();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Subscription gameEnd_;
    engine::Subscription selected_;
    engine::Subscription deselected_;
};

// The older free jigsaw of a puzzle location: the pieces of the location's
// layout lie scattered; matched pieces join into holders; when one holder
// holds them all, the whole picture shows and the summary pays the reward.
class PuzzleGameController : public engine::Component {
public:
    static inline engine::Ref<PuzzleGameController> Instance;

    engine::Ref<engine::GameObject> parent;
    std::shared_ptr<const PuzzleLayout> levelLayout;
    std::shared_ptr<const engine::ObjectTemplate> puzzleTemplate;
    std::shared_ptr<const engine::ObjectTemplate> holderTemplate;
    engine::Ref<engine::Selector> pressSelect;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<MinigameSummaryPopup> minigameSummaryPopup;
    engine::Ref<engine::SpriteRenderer> allPuzle;
    engine::Ref<DialogWindow> dialogWindow;
    // Where the game's dialog window is built when the scene wakes.
    engine::Ref<engine::GameObject> dialogParent;
    std::vector<engine::Ref<PuzzleContainer>> containers;
    std::map<const PuzzlesHolder*, engine::Ref<PuzzlesHolder>> puzzleHolders;
    std::map<const PuzzleContainer*, engine::Ref<engine::Transform>> containerTransforms;
    std::vector<engine::Ref<engine::SpriteRenderer>> puzzleRenderer;
    engine::SpritePtr background;
    engine::Signal<> OnGameEnd;

    // The pause button only clicks: the free jigsaw has no pause.
    void Pause();
    PuzzlesHolder* CreateHolder(engine::Vec3 at);
    // A new holder takes both member lists; both old ones leave the set.
    void MergeHolders(PuzzlesHolder& keep, PuzzlesHolder& other);
    void RemoveContainer(const PuzzleContainer& container);
    void CheckWinCondition();
    bool won() const { return won_; }
    // Camera size of the board: 720 on a tablet, else h x 2220 / (2 w) in whole numbers.
    static int CameraSize(bool tablet, int width, int height);
    // The layout named by the first layer, up to its first full stop.
    static std::string LayoutName(const std::string& firstLayerName);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreatePuzzles();
    void RunDialog(size_t index, void (PuzzleGameController::*then)());
    void OnDialogDone();
    void BeforeDialogDone() {}
    void ShowSummary();
    void Won();

    engine::Subscription tap_;
    engine::Subscription fingerUp_;
    void (PuzzleGameController::*afterDialog_)() = nullptr;
    bool won_ = false;
};

}  // namespace game::jigsaw
