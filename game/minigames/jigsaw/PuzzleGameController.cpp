/*
 * Runs the free jigsaw from scattered pieces to the summary popup. The controller loads the
 * layout, places the pieces and links neighbours in static stores that pieces and holders share.
 * Letting go of a piece or a group tries for one snap, and a snap gathers pieces under a holder
 * that is then selected as one. Joins check for the win, which needs no loose piece and a single
 * holder. The win fades the pieces out and the picture in, then leads through the closing dialog
 * to the popup. The controller must wake before the pieces exist, because it empties the stores.
 */
#include "game/minigames/jigsaw/PuzzleGameController.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/minigames/jigsaw/MinigameSummaryPopup.h"
#include "game/minigames/puzzles/PuzzleSession.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/DialogWindow.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace game::jigsaw {

namespace {

void PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// z is left out because it carries the selection depth: a piece just released still stands at 99
// while its neighbours stand at 30.
float PlaneDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Also drops entries whose object is gone, so a list is tidied whenever something is removed from
// it.
template <typename T>
void Erase(std::vector<engine::Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const engine::Ref<T>& r) {
                                  return r.Get() == item || r.Get() == nullptr;
                              }),
               list.end());
}

// Where m has to stand to fit t, taken from how far apart their pivots lie on the finished
// picture. With t at (100, 50), its pivot at (300, 200) and the pivot of m at (180, 200), the
// difference is (120, 0) and m belongs at (-20, 50). This needs picture units and world units to
// be the same size.
engine::Vec3 PivotOffset(const PuzzleContainer& t, const PuzzleContainer& m) {
    const engine::Vec2 d =
        t.thisPuzzleDataSource.puzzlePivotOnPicture - m.thisPuzzleDataSource.puzzlePivotOnPicture;
    const engine::Vec3 at = t.transform()->position();
    return {at.x - d.x, at.y - d.y, 0.0f};
}

// A null result has been logged by the time it is returned, so callers only have to choose a
// fallback.
engine::SpritePtr LocationSprite(const std::string& name) {
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return nullptr;
    }
    engine::SpritePtr s = assets->GetSpriteFromAtlas(GameManager::LocationId, name);
    if (s == nullptr) {
        engine::Log::Error("content error: jigsaw \"{}\": no sprite \"{}\" in its atlas",
                           GameManager::LocationId, name);
    }
    return s;
}

}  // namespace

// ---- stores ----

engine::Vec3 PuzzleMatching::MatchPosition(const PuzzleContainer& piece,
                                           const PuzzleContainer& candidate) {
    // The arguments swap here: the candidate is the fixed piece, and the piece is the one that
    // would move.
    return PivotOffset(candidate, piece);
}

// Tries the neighbours in list order and stops at the first that is close enough, so one call
// makes at most one snap. The distance runs from where the piece stands to where it would stand
// once joined, not from piece to piece.
bool PuzzleMatching::Match(PuzzleContainer& container) {
    auto it = matchingLists.find(&container);
    if (it == matchingLists.end() || it->second.empty()) {
        return false;
    }
    // A copy: a snap changes the lists.
    const std::vector<engine::Ref<PuzzleContainer>> candidates = it->second;
    for (const engine::Ref<PuzzleContainer>& ref : candidates) {
        PuzzleContainer* c = ref.Get();
        if (c == nullptr) {
            continue;
        }
        if (PlaneDistance(MatchPosition(container, *c), container.transform()->position()) <
            MATCH_DISTANCE) {
            SnapToMatch(container, *c);
            return true;
        }
    }
    return false;
}

// Unlinked on both sides, since either piece may be the next one released. Using find keeps an
// unknown piece from gaining an empty entry.
void PuzzleMatching::LoseMatches(const PuzzleContainer& a, const PuzzleContainer& b) {
    if (auto it = matchingLists.find(&a); it != matchingLists.end()) {
        Erase(it->second, &b);
    }
    if (auto it = matchingLists.find(&b); it != matchingLists.end()) {
        Erase(it->second, &a);
    }
}

// Joins s to t; t keeps its place and the side of s moves to it. The cases differ in who already
// has a holder. Pieces that come together also leave each other's matching lists, because a joined
// pair lies at distance zero and would win every later Match ahead of a real neighbour.
void PuzzleMatching::SnapToMatch(PuzzleContainer& s, PuzzleContainer& t) {
    PlaySound("ho_object");
    PuzzleGameController* controller = PuzzleGameController::Instance.Get();
    PuzzlesHolder* hs = s.thisPuzzleHolder.Get();
    PuzzlesHolder* ht = t.thisPuzzleHolder.Get();
    auto loseWithMembers = [](const PuzzleContainer& piece, const PuzzlesHolder& holder) {
        for (const engine::Ref<PuzzleContainer>& m : holder.puzzlesHolding) {
            if (m.Get() != nullptr && m.Get() != &piece) {
                LoseMatches(piece, *m.Get());
            }
        }
    };
    auto moveMembers = [&t](const PuzzlesHolder& holder) {
        for (const engine::Ref<PuzzleContainer>& m : holder.puzzlesHolding) {
            if (PuzzleContainer* member = m.Get()) {
                member->transform()->SetPosition(PivotOffset(t, *member));
            }
        }
    };
    // Two groups: the holder of s takes in the members of the other one. All pairs are unlinked,
    // since the groups may touch along a whole seam and not just at s and t. Placing the members
    // from t leaves its old group where it was and shifts the group of s.
    if (hs != nullptr && ht != nullptr) {
        hs->MergePuzzleHolders(*ht);
        const std::vector<engine::Ref<PuzzleContainer>> members = hs->puzzlesHolding;
        for (const engine::Ref<PuzzleContainer>& m : members) {
            if (m.Get() != nullptr) {
                loseWithMembers(*m.Get(), *hs);
            }
        }
        moveMembers(*hs);
        hs->RefreshColliderOffsets();
    } else if (hs == nullptr && ht == nullptr) {
        s.transform()->SetPosition(MatchPosition(s, t));
        // As in the other cases: a pair that holds together no longer matches,
        // or the holder's first release would snap it onto itself again.
        LoseMatches(s, t);
        // s is in place before it is added, because AddContainer takes the collider offset from
        // the piece's position. The holder stands at t, so the offset of t is zero.
        if (controller != nullptr) {
            if (PuzzlesHolder* holder = controller->CreateHolder(t.transform()->position())) {
                holder->AddContainer(s);
                holder->AddContainer(t);
            }
        }
    } else if (hs == nullptr) {
        // The group stays put and the loose piece moves to it, again before AddContainer measures
        // the offset.
        s.transform()->SetPosition(MatchPosition(s, t));
        ht->AddContainer(s);
        loseWithMembers(s, *ht);
    } else {
        // The group moves to the loose piece. Its members are moved one by one while the holder's
        // own transform stays, so the colliders sitting on the holder need new offsets.
        moveMembers(*hs);
        hs->AddContainer(t);
        hs->RefreshColliderOffsets();
        loseWithMembers(t, *hs);
    }
}

void PuzzleMatching::Clear() {
    puzzlesInGame.clear();
    puzzleOfShape.clear();
    matchingLists.clear();
}

// The end of the list is the top. Taking the piece out first keeps it from being listed twice.
void PuzzleSorting::MoveToTop(PuzzleContainer& container) {
    Erase(layerOrder, &container);
    layerOrder.emplace_back(&container);
    SortPuzzles();
}

void PuzzleSorting::SortPuzzles() {
    for (size_t i = 0; i < layerOrder.size(); ++i) {
        PuzzleContainer* c = layerOrder[i].Get();
        if (c == nullptr) {
            continue;
        }
        // The third piece in the list gets order 32 and its shadow 31. A selected piece goes to 99
        // whatever its place; the others stay below that as long as their index is under 69.
        const int order = c->isSelected ? 99 : 30 + static_cast<int>(i);
        if (engine::SpriteRenderer* r = c->spriteRenderer.Get()) {
            r->SetSortingOrder(order);
        }
        if (engine::SpriteRenderer* r = c->shadowRenderer.Get()) {
            r->SetSortingOrder(order - 1);
        }
        const engine::Vec3 p = c->transform()->position();
        c->transform()->SetPosition({p.x, p.y, c->isSelected ? 99.0f : 30.0f});
    }
}

// ---- pieces ----

engine::PolygonCollider2D* PuzzleContainer::Collider() const {
    return gameObject()->GetComponent<engine::PolygonCollider2D>();
}

void PuzzleContainer::Awake() {
    if (!spriteRenderer) {
        spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    }
    PuzzleMatching::puzzlesInGame.emplace_back(this);
    if (auto* selectable = gameObject()->GetComponent<engine::Selectable>()) {
        selected_ = selectable->selected.Subscribe([this](engine::Selectable*) { OnSelected(); });
        deselected_ =
            selectable->deselected.Subscribe([this](engine::Selectable*) { OnDeselected(); });
    }
}

// The sprite and the collider are set up here and not in Awake, because CreatePuzzles stores the
// piece's record only after Instantiate has returned.
void PuzzleContainer::Start() {
    engine::SpritePtr sprite = LocationSprite(thisPuzzleDataSource.spriteName);
    engine::SpriteRenderer* own = spriteRenderer.Get();
    if (sprite == nullptr && own != nullptr) {
        // Logged: the piece keeps what its template shows.
        sprite = own->sprite();
    }
    if (own != nullptr) {
        own->SetSprite(sprite);
    }
    if (engine::SpriteRenderer* r = shadowRenderer.Get()) {
        r->SetSprite(sprite);
    }
    gameObject()->SetName(thisPuzzleDataSource.spriteName);
    PuzzleSorting::layerOrder.clear();
    PuzzleSorting::layerOrder.emplace_back(this);
    PuzzleSorting::SortPuzzles();
    engine::PolygonCollider2D* collider = Collider();
    if (collider == nullptr) {
        collider = gameObject()->AddComponent<engine::PolygonCollider2D>();
    }
    // The touch outline comes from the sprite really shown, fallback included. AddContainer later
    // gives the same shape to the holder.
    collider->SetShapeFromSprite(sprite);
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        // The starting order and depth equal the lowest slot in SortPuzzles; a piece rises from
        // here when it is first selected.
        r->SetSortingOrder(30);
    }
    const engine::Vec3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, 30.0f});
}

void PuzzleContainer::Update() {
    // The piece's own list follows the shared one while it is loose. AddContainer clears the flag,
    // and from then on the copy stays as it was.
    if (!refreshMatches) {
        return;
    }
    auto it = PuzzleMatching::matchingLists.find(this);
    if (it != PuzzleMatching::matchingLists.end()) {
        matchingList = it->second;
    }
}

// matchingLists is keyed by plain pointer, so the entry must go with the piece or a later lookup
// could meet a dead key.
void PuzzleContainer::OnDestroy() {
    PuzzleMatching::matchingLists.erase(this);
    Erase(PuzzleMatching::puzzlesInGame, this);
    Erase(PuzzleSorting::layerOrder, this);
}

void PuzzleContainer::OnSelected() {
    // Set before MoveToTop, which sorts at once and reads this flag to lift the piece to 99.
    isSelected = true;
    transform()->SetLocalScale(scaleOnSelect);
    PuzzleSorting::MoveToTop(*this);
}

// The flag and the scale go back first, so a snap parents the piece at its normal size. The sort
// comes last: a snap writes positions with z 0, and sorting puts the resting depth back.
void PuzzleContainer::OnDeselected() {
    isSelected = false;
    transform()->SetLocalScale({1, 1, 1});
    PuzzleMatching::Match(*this);
    PuzzleSorting::MoveToTop(*this);
}

// ---- holders ----

void PuzzlesHolder::Awake() {
    if (auto* selectable = gameObject()->GetComponent<engine::Selectable>()) {
        selected_ = selectable->selected.Subscribe([this](engine::Selectable*) { OnSelected(); });
        deselected_ =
            selectable->deselected.Subscribe([this](engine::Selectable*) { OnDeselected(); });
    }
}

void PuzzlesHolder::Start() {
    if (PuzzleGameController* c = PuzzleGameController::Instance.Get()) {
        // OnGameEnd comes once the full picture is visible, so the holder and the pieces under it
        // can go without leaving a gap.
        engine::Ref<engine::GameObject> self(gameObject());
        gameEnd_ = c->OnGameEnd.Subscribe([self] {
            if (engine::GameObject* go = self.Get()) {
                engine::Destroy(go);
            }
        });
    }
}

bool PuzzlesHolder::Holds(const PuzzleContainer& container) const {
    return std::any_of(
        puzzlesHolding.begin(), puzzlesHolding.end(),
        [&](const engine::Ref<PuzzleContainer>& r) { return r.Get() == &container; });
}

void PuzzlesHolder::LateUpdate() {
    PuzzleGameController* c = PuzzleGameController::Instance.Get();
    // A holder without children has lost its pieces or never had them. It leaves the map before
    // the win check, which counts the map's entries and would otherwise include it.
    if (transform()->childCount() == 0) {
        if (c != nullptr) {
            c->puzzleHolders.erase(this);
        }
        engine::Destroy(gameObject());
        if (c != nullptr) {
            c->CheckWinCondition();
        }
        return;
    }
    // MergeHolders takes the surviving holder out of the map; this puts it back in the same or the
    // next frame's pass.
    if (c != nullptr && c->puzzleHolders.find(this) == c->puzzleHolders.end()) {
        c->puzzleHolders[this] = this;
    }
}

// Makes the piece part of this group; adding it a second time does nothing. The holder gets a copy
// of the piece's collider and the piece's own is switched off, so a touch picks up the group and
// not the single piece. A piece coming from another holder is re-parented here, but the caller has
// to clear that holder's list.
void PuzzlesHolder::AddContainer(PuzzleContainer& container) {
    if (Holds(container)) {
        return;
    }
    puzzlesHolding.emplace_back(&container);
    container.thisPuzzleHolder = this;
    container.refreshMatches = false;
    if (engine::PolygonCollider2D* own = container.Collider()) {
        auto* copy = gameObject()->AddComponent<engine::PolygonCollider2D>();
        // A shape made from a sprite is built again from that sprite; otherwise the outline is
        // copied path by path.
        if (own->alphaShape() != nullptr) {
            copy->SetShapeFromSprite(own->alphaShape());
        } else {
            for (size_t i = 0; i < own->pathCount(); ++i) {
                copy->AddPath(own->GetPath(i));
            }
        }
        // Offsets are relative to the holder: a piece at (140, 60) under a holder at (100, 50)
        // gets (40, 10).
        const engine::Vec3 d = container.transform()->position() - transform()->position();
        copy->SetOffset({d.x, d.y});
        puzzleColliders[&container] = copy;
        own->SetEnabled(false);
    }
    container.transform()->SetParent(transform(), true);
    if (PuzzleGameController* c = PuzzleGameController::Instance.Get()) {
        // The piece stops counting as loose before the check. When two loose pieces join, the
        // first call still finds the second one loose, so the win can only come once both are in.
        c->RemoveContainer(container);
        c->CheckWinCondition();
    }
}

// The touch areas live on the holder, so moving a member does not move its area. Call this after
// members have been placed anew.
void PuzzlesHolder::RefreshColliderOffsets() {
    for (auto& [piece, collider] : puzzleColliders) {
        engine::PolygonCollider2D* c = collider.Get();
        if (c == nullptr) {
            continue;
        }
        for (const engine::Ref<PuzzleContainer>& m : puzzlesHolding) {
            if (m.Get() == piece) {
                const engine::Vec3 d = m->transform()->position() - transform()->position();
                c->SetOffset({d.x, d.y});
            }
        }
    }
}

void PuzzlesHolder::MergePuzzleHolders(PuzzlesHolder& holder) {
    if (&holder == this) {
        return;
    }
    // The pieces are parented to this holder before the other is destroyed, so they do not go down
    // with it. The other's list is cleared only after MergeHolders has read it.
    const std::vector<engine::Ref<PuzzleContainer>> members = holder.puzzlesHolding;
    for (const engine::Ref<PuzzleContainer>& m : members) {
        if (m.Get() != nullptr) {
            AddContainer(*m.Get());
        }
    }
    PuzzleGameController* c = PuzzleGameController::Instance.Get();
    if (c != nullptr) {
        c->MergeHolders(*this, holder);
        c->puzzleHolders.erase(&holder);
    }
    holder.puzzlesHolding.clear();
    engine::Destroy(holder.gameObject());
}

// Raising the members in list order keeps their order among themselves. They take the last places
// in layerOrder, not the 99 of a piece selected on its own.
void PuzzlesHolder::OnSelected() {
    transform()->SetLocalScale(scaleOnSelect);
    for (const engine::Ref<PuzzleContainer>& m : puzzlesHolding) {
        if (PuzzleContainer* member = m.Get()) {
            PuzzleSorting::MoveToTop(*member);
        }
    }
}

void PuzzlesHolder::OnDeselected() {
    transform()->SetLocalScale({1, 1, 1});
    // A copy, because a snap can add members to this holder during the loop. The holder of the
    // released piece is the one a merge keeps, so this object is still there for the refresh.
    const std::vector<engine::Ref<PuzzleContainer>> members = puzzlesHolding;
    for (const engine::Ref<PuzzleContainer>& m : members) {
        if (m.Get() != nullptr && PuzzleMatching::Match(*m.Get())) {
            RefreshColliderOffsets();
            break;
        }
    }
}

// ---- controller ----

int PuzzleGameController::CameraSize(bool tablet, int width, int height) {
    // A width of zero or less takes the tablet value too, which keeps the division below from
    // dividing by zero.
    if (tablet || width <= 0) {
        return 720;
    }
    // The orthographic size is half the visible height, so this keeps about 2220 units visible
    // across the width. For 1920 by 1080: 1080 * 2220 / 3840 = 624.375, cut to 624.
    return static_cast<int>(static_cast<long long>(height) * 2220 / (2LL * width));
}

std::string PuzzleGameController::LayoutName(const std::string& firstLayerName) {
    // Keeps what comes before the first dot: "board.back.png" gives "board". A name without a dot
    // is returned whole, since substr accepts npos as its length.
    return firstLayerName.substr(0, firstLayerName.find('.'));
}

void PuzzleGameController::Awake() {
    // Set first, as holders and snaps reach the controller through it. A scene without a dialog
    // window gets one built, provided there is a parent to put it under.
    Instance = this;
    if (!dialogWindow && dialogParent) {
        engine::GameObject* window = DialogWindow::BuildTemplate(dialogParent->transform());
        dialogWindow = window->GetComponent<DialogWindow>();
    }
    // The stores outlive scenes: what a scene left behind goes now.
    PuzzleMatching::Clear();
    PuzzleSorting::Clear();
}

void PuzzleGameController::OnDestroy() {
    tap_.Reset();
    fingerUp_.Reset();
    PuzzleMatching::Clear();
    PuzzleSorting::Clear();
    // Another controller may have taken the slot in its own Awake; in that case it is left alone.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void PuzzleGameController::Start() {
    if (MinigameSummaryPopup* popup = minigameSummaryPopup.Get()) {
        popup->gameObject()->SetActive(false);
    }
    if (DialogWindow* window = dialogWindow.Get()) {
        window->gameObject()->SetActive(false);
    }
    // Comes after both windows were hidden, because a waiting dialog shows its window during this
    // call.
    RunDialog(0, &PuzzleGameController::BeforeDialogDone);
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->InvokeAtlasCallbacks();
    } else {
        GameManager::LogEmptySlot("AssetManager", "InvokeAtlasCallbacks");
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        // Has to come before CreatePuzzles, which derives the area for scattering the pieces from
        // this size.
        camera->SetOrthographicSize(static_cast<float>(CameraSize(
            Helper::IsTablet(false), engine::Screen::width(), engine::Screen::height())));
    }
    const std::vector<Layer>* layers = nullptr;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        layers = content->GetAllLayersByScene(GameManager::LocationId, 0);
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetAllLayersByScene");
    }
    if (layers == nullptr || layers->empty()) {
        engine::Log::Error("content error: jigsaw \"{}\" has no layout", GameManager::LocationId);
    } else {
        // The first layer's name also names the layout. Among layers of type 0 that have images,
        // the last one supplies the background.
        levelLayout = PuzzleLayout::Load(LayoutName(layers->front().name));
        for (const Layer& layer : *layers) {
            if (layer.type == 0 && !layer.images.empty()) {
                background = LocationSprite(layer.images.front().name);
            }
        }
    }
    CreatePuzzles();
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        r->SetSprite(background);
    }
    // Cleared only once the board is built. Claim refuses to run while it is set, and an earlier
    // claim leaves it set.
    GameManager::DisableBackButton = false;
    if (engine::Selector* select = pressSelect.Get()) {
        engine::Ref<engine::Selector> s(select);
        // A lifted finger ends the selection, and pieces and holders try their snap when they are
        // deselected.
        fingerUp_ = engine::Gestures::Get().fingerUp.Subscribe([s](const engine::Finger&) {
            if (engine::Selector* sel = s.Get()) {
                sel->Deselect();
            }
        });
    }
    // Captures nothing, so it does not depend on the controller still being there after the
    // second. A puzzle without a music id ends up silent, as the running music is stopped first.
    Invoke(1.0, [] {
        AudioManager* audio = GameManager::AudioManager.Get();
        if (audio == nullptr) {
            return;
        }
        audio->StopAll(Sound::Type::Music);
        const MiniGameLocation* puzzle = CurrentPuzzleLocation();
        if (puzzle != nullptr && !puzzle->minigameMusicId.empty()) {
            audio->PlaySound(puzzle->minigameMusicId);
        }
    });
}

void PuzzleGameController::CreatePuzzles() {
    if (levelLayout == nullptr || puzzleTemplate == nullptr) {
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    // Leaves a margin of 100 units: a camera size of 624 scatters pieces from -524 to 524 on both
    // axes, a square around the origin. Without a camera the limit is 440.
    const float m = (camera != nullptr ? camera->orthographicSize() : 540.0f) - 100.0f;
    engine::Random random = engine::Random::Stream(GameManager::LocationId);
    engine::Transform* board = parent ? parent->transform() : transform();
    std::vector<PuzzleContainer*> made;
    for (const Puzzle& record : levelLayout->puzzles) {
        std::string error;
        engine::GameObject* go = puzzleTemplate->Instantiate(board, &error);
        PuzzleContainer* c = go != nullptr ? go->GetComponent<PuzzleContainer>() : nullptr;
        if (c == nullptr) {
            engine::Log::Error("content error: the jigsaw's piece template: {}",
                               error.empty() ? "no PuzzleContainer" : error);
            // The template can be instantiated and still lack the component; the useless object is
            // removed and the other pieces go on.
            if (go != nullptr) {
                engine::Destroy(go);
            }
            continue;
        }
        const float x = random.Range(-m, m);
        const float y = random.Range(-m, m);
        go->transform()->SetPosition({x, y, 0.0f});
        c->thisPuzzleDataSource = record;
        containers.emplace_back(c);
        puzzleRenderer.push_back(c->spriteRenderer);
        containerTransforms[c] = go->transform();
        made.push_back(c);
    }
    // All shapes are registered before any are linked, because a piece may name a neighbour that
    // comes later in the layout. If two pieces share a shape, the later one is found.
    for (PuzzleContainer* c : made) {
        PuzzleMatching::puzzleOfShape[c->thisPuzzleDataSource.puzzleSprite] = c;
    }
    for (PuzzleContainer* c : made) {
        std::vector<engine::Ref<PuzzleContainer>>& list = PuzzleMatching::matchingLists[c];
        // Shapes that no piece carries are skipped, for instance when that piece failed to
        // instantiate. A piece without neighbours still gets an empty list.
        for (const std::string& shape : c->thisPuzzleDataSource.matchingSprites) {
            auto it = PuzzleMatching::puzzleOfShape.find(shape);
            if (it != PuzzleMatching::puzzleOfShape.end()) {
                list.push_back(it->second);
            }
        }
    }
}

PuzzlesHolder* PuzzleGameController::CreateHolder(engine::Vec3 at) {
    if (holderTemplate == nullptr) {
        engine::Log::Error("content error: the jigsaw has no holder template");
        return nullptr;
    }
    engine::Transform* board = parent ? parent->transform() : transform();
    std::string error;
    engine::GameObject* go = holderTemplate->Instantiate(board, &error);
    PuzzlesHolder* h = go != nullptr ? go->GetComponent<PuzzlesHolder>() : nullptr;
    if (h == nullptr) {
        engine::Log::Error("content error: the jigsaw's holder template: {}",
                           error.empty() ? "no PuzzlesHolder" : error);
        if (go != nullptr) {
            engine::Destroy(go);
        }
        return nullptr;
    }
    go->transform()->SetPosition({at.x, at.y, 0.0f});
    // Registered right away and not left to LateUpdate, because the first AddContainer calls
    // already check for the win and count this map.
    puzzleHolders[h] = h;
    return h;
}

// Puts a third holder in the map for the win check; it lists the members of both but has none of
// them as children. The first has taken over the other's pieces by now, so a, b, c, d and c, d
// give a, b, c, d, c, d. Afterwards LateUpdate removes the new holder if it is childless and puts
// the surviving one back in the map.
void PuzzleGameController::MergeHolders(PuzzlesHolder& keep, PuzzlesHolder& other) {
    PuzzlesHolder* merged = CreateHolder(keep.transform()->position());
    if (merged != nullptr) {
        merged->puzzlesHolding = keep.puzzlesHolding;
        merged->puzzlesHolding.insert(merged->puzzlesHolding.end(), other.puzzlesHolding.begin(),
                                      other.puzzlesHolding.end());
    }
    puzzleHolders.erase(&keep);
    puzzleHolders.erase(&other);
    CheckWinCondition();
}

void PuzzleGameController::RemoveContainer(const PuzzleContainer& container) {
    Erase(containers, &container);
}

void PuzzleGameController::CheckWinCondition() {
    // Ends at once after a win, so the fade starts a single time although joins and vanishing
    // holders keep calling this. An empty board does not win, since it has no holder.
    if (won_ || !containers.empty() || puzzleHolders.size() != 1) {
        return;
    }
    won_ = true;
    PuzzlesHolder* holder = puzzleHolders.begin()->second.Get();
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    // A merged list can name a piece twice, so renderers are gathered once each.
    std::set<const engine::SpriteRenderer*> seen;
    if (holder != nullptr) {
        for (const engine::Ref<PuzzleContainer>& m : holder->puzzlesHolding) {
            engine::SpriteRenderer* r = m.Get() != nullptr ? m->spriteRenderer.Get() : nullptr;
            if (r != nullptr && seen.insert(r).second) {
                renderers.emplace_back(r);
            }
        }
    }
    engine::Ref<PuzzleGameController> self(this);
    // The tween owns its copy of the renderer list, because the holder it came from may be
    // destroyed before the fade ends.
    engine::Tweens::Value(this, 1.0f, 0.0f, 0.3, [renderers](float a) {
        for (const auto& r : renderers) {
            if (r) {
                r->SetAlpha(a);
            }
        }
    }).OnComplete([self] {
        if (PuzzleGameController* c = self.Get()) {
            c->Won();
        }
    });
}

void PuzzleGameController::Won() {
    engine::Log::Debug("jigsaw: \"{}\" is whole", GameManager::LocationId);
    PlaySound("get_book");
    engine::SpriteRenderer* picture = allPuzle.Get();
    if (picture != nullptr && levelLayout != nullptr) {
        picture->SetSprite(LocationSprite(levelLayout->puzzlePictureName));
        // Made transparent before it is activated, so the picture does not flash up ahead of its
        // fade.
        picture->SetAlpha(0.0f);
        picture->gameObject()->SetActive(true);
    }
    engine::Ref<engine::SpriteRenderer> shown(picture);
    engine::Ref<PuzzleGameController> self(this);
    // Runs even without a picture, because the rest of the ending hangs on its completion. The
    // closing dialog is asked for 3.3 s after this point.
    engine::Tweens::Value(this, 0.0f, 1.0f, 0.3, [shown](float a) {
        if (shown) {
            shown->SetAlpha(a);
        }
    }).OnComplete([self] {
        PuzzleGameController* c = self.Get();
        if (c == nullptr) {
            return;
        }
        c->OnGameEnd.Dispatch();
        c->Invoke(3.0, [self] {
            if (PuzzleGameController* again = self.Get()) {
                again->RunDialog(1, &PuzzleGameController::ShowSummary);
            }
        });
    });
}

void PuzzleGameController::Pause() {
    PlaySound("button_click");
}

void PuzzleGameController::ShowSummary() {
    if (MinigameSummaryPopup* popup = minigameSummaryPopup.Get()) {
        popup->Show();
    }
}

void PuzzleGameController::RunDialog(size_t index, void (PuzzleGameController::*then)()) {
    // Stored before anything else, since the paths without a dialog call OnDialogDone straight
    // away and it takes the next step from here.
    afterDialog_ = then;
    const MiniGameLocation* puzzle = CurrentPuzzleLocation();
    const std::string id =
        puzzle != nullptr && index < puzzle->dialogs.size() ? puzzle->dialogs[index] : "";
    DialogManager* dialogs = GameManager::DialogManager.Get();
    EventManager* events = GameManager::EventManager.Get();
    // A missing id or manager counts as a finished dialog, so the game goes on. Only an id that
    // cannot be shown is logged.
    if (id.empty() || dialogs == nullptr || events == nullptr) {
        if (!id.empty()) {
            GameManager::LogEmptySlot("DialogManager", "Create");
        }
        OnDialogDone();
        return;
    }
    dialogs->Create(id, dialogWindow.Get(), false);
    engine::Log::Debug("jigsaw: dialog \"{}\" {}", id,
                       dialogs->HasDialogs() ? "shows" : "was seen");
    // Create may leave nothing to show; then no tap or event is hooked up and the next step
    // follows at once.
    if (!dialogs->HasDialogs()) {
        OnDialogDone();
        return;
    }
    // Taps over the window's own button advance it already.
    tap_ = engine::Gestures::Get().fingerTap.Subscribe([](const engine::Finger& f) {
        if (f.isOverUi) {
            return;
        }
        if (DialogManager* d = GameManager::DialogManager.Get()) {
            d->NextDialog();
        }
    });
    // Registered for one completion, so the opening dialog's handler is not left over when the
    // closing dialog ends.
    events->AddOnce(EventManager::DIALOG_COMPLETED, this, &PuzzleGameController::OnDialogDone);
    if (DialogWindow* window = dialogWindow.Get()) {
        window->Show();
    }
}

void PuzzleGameController::OnDialogDone() {
    tap_.Reset();
    if (DialogWindow* window = dialogWindow.Get()) {
        window->gameObject()->SetActive(false);
    }
    // The stored step is emptied before it is called. A step that starts another dialog can then
    // store its own, and a second completion finds nothing to run.
    if (auto then = std::exchange(afterDialog_, nullptr)) {
        (this->*then)();
    }
}

}  // namespace game::jigsaw
