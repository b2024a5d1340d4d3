/*
 * Moves each piece between two forms, a preview in the tray and the piece on the board, by
 * switching one object off and the other on. Initialize needs the controller's pieces to exist
 * already and pairs them with previews in _previews. A finger down on a preview selects it and
 * starts listening to held events; the first held event away from the UI swaps in the piece and
 * hands the finger to the board. A finger up over the UI swaps a free piece back to its preview.
 */
#include "game/minigames/puzzles/PuzzlesHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/puzzles/DragPuzzlesController.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMath.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace game::Orvo {

void PuzzlePreview::Awake() {
    // An image assigned beforehand is kept; the lookup on the own object is only the fallback.
    if (_image.Get() == nullptr) {
        _image = gameObject()->GetComponent<engine::Image>();
    }
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
}

void PuzzlePreview::Create(Puzzle& puzzle) {
    _puzzle = &puzzle;
    if (engine::Image* image = _image.Get()) {
        engine::SpriteRenderer* r = puzzle.SpriteRenderer();
        engine::SpritePtr shown = r != nullptr ? r->sprite() : nullptr;
        // What the piece shows is its baked texture (picture through mask).
        if (shown != nullptr) {
            if (const engine::TexturePtr& baked = r->composedTexture()) {
                // The texture and rectangle are changed on a copy, since the original sprite is
                // the one the piece itself shows. The old rectangle marks a place in the picture,
                // so it is replaced by one covering the whole baked texture.
                auto own = std::make_shared<engine::Sprite>(*shown);
                own->texture = baked;
                own->rect = {0.0f, 0.0f, static_cast<float>(baked->width()),
                             static_cast<float>(baked->height())};
                shown = std::move(own);
            }
        }
        image->SetSprite(std::move(shown));
        image->preserveAspect = true;
        // Comes after SetSprite, so that the size is taken from the new picture and not from the
        // template's.
        image->SetNativeSize();
    }
    transform()->SetLocalRotation(puzzle.transform()->rotation());
}

void PuzzlesHolder::Awake() {
    if (engine::FingerEvents* down = _fingerDown.Get()) {
        downSub_ = down->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerDown(f); });
    }
    if (engine::FingerEvents* up = _fingerUp.Get()) {
        upSub_ = up->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerUp(f); });
    }
}

// The callbacks capture this, so they have to be dropped before the holder goes away.
void PuzzlesHolder::OnDestroy() {
    downSub_.Reset();
    upSub_.Reset();
    heldSub_.Reset();
}

// Destroys the previews but leaves the pieces alone. The selection and the held subscription go
// too, so a drag begun in the old tray cannot carry on in the new one.
void PuzzlesHolder::Clear() {
    for (auto& [piece, ref] : _previews) {
        if (PuzzlePreview* p = ref.Get()) {
            engine::Destroy(p->gameObject());
        }
    }
    _previews.clear();
    _selectedPreview.Reset();
    heldSub_.Reset();
}

void PuzzlesHolder::Initialize() {
    // A second run (play again) starts with a full tray of the new pieces.
    Clear();
    DragPuzzlesController* controller = _puzzlesController.Get();
    if (controller == nullptr || _previewTemplate == nullptr) {
        engine::Log::Error("puzzle tray: needs its controller and a preview template");
        return;
    }
    const auto& pieces = controller->GetPuzzles();
    for (size_t i = 0; i < pieces.size(); ++i) {
        Puzzle* piece = pieces[i].Get();
        if (piece == nullptr) {
            continue;
        }
        std::string error;
        // Without a usable preview the loop moves on before the piece is hidden, so that piece
        // stays visible on the board.
        engine::GameObject* go = _previewTemplate->Instantiate(transform(), &error);
        PuzzlePreview* preview = go != nullptr ? go->GetComponent<PuzzlePreview>() : nullptr;
        if (preview == nullptr) {
            engine::Log::Error("puzzle tray: the preview template makes no Orvo.PuzzlePreview{}{}",
                               error.empty() ? "" : ": ", error);
            if (go != nullptr) {
                engine::Destroy(go);
            }
            continue;
        }
        go->SetName("Preview_" + piece->gameObject()->name());
        preview->Create(*piece);
        // Among the earlier previews, at a drawn place.
        const int at = i == 0 ? 0 : controller->random().Range(0, static_cast<int>(i));
        go->transform()->SetSiblingIndex(at);
        // _rotateBy is only tested against zero: any other value lays the preview at 90 degrees,
        // replacing the turn Create took from the piece. With 0 the piece's own turn stays.
        if (_rotateBy != 0) {
            go->transform()->SetLocalRotation(90.0f);
        }
        // Rounding absorbs small float errors, and the absolute value lets a turn of -90 count
        // like 90.
        if (std::abs(RoundHalfEven(go->transform()->localRotation())) == 90) {
            // Turned on its side, it takes the height of its picture in its row.
            if (auto* rt = preview->_rectTransform.Get(); rt != nullptr && preview->Image()) {
                rt->SetSizeDelta({rt->sizeDelta().x, preview->Image()->NativeSize().y});
            }
        }
        _previews[piece] = preview;
        piece->gameObject()->SetActive(false);
    }
}

PuzzlePreview* PuzzlesHolder::PreviewOf(const Puzzle& puzzle) const {
    auto it = _previews.find(&puzzle);
    return it == _previews.end() ? nullptr : it->second.Get();
}

// Only the topmost UI hit counts, so an element covering a preview hides it from the finger.
// Searching the parents lets a hit on a preview's child find the preview.
PuzzlePreview* PuzzlesHolder::PreviewAt(engine::Vec2 screenPoint) {
    engine::GameObject* top = engine::EventSystem::RaycastTop(screenPoint);
    return top != nullptr ? top->GetComponentInParent<PuzzlePreview>() : nullptr;
}

void PuzzlesHolder::OnFingerDown(const engine::Finger& finger) {
    PuzzlePreview* preview = PreviewAt(finger.screenPosition);
    if (preview == nullptr || preview->GetPuzzle() == nullptr) {
        return;
    }
    _selectedPreview = preview;
    if (engine::FingerEvents* held = _fingerHeld.Get()) {
        // Held events are listened to only from a touch on a preview until its release or its
        // handover to the board, so other touches never reach OnFingerHeld.
        heldSub_ = held->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerHeld(f); });
    }
}

void PuzzlesHolder::OnFingerHeld(const engine::Finger& finger) {
    PuzzlePreview* preview = _selectedPreview.Get();
    // While the finger stays over the UI nothing moves and the preview remains selected, so the
    // drag can still leave the tray on a later frame.
    if (preview == nullptr || finger.isOverUi) {
        return;
    }
    Puzzle* piece = preview->GetPuzzle();
    engine::Camera* camera = engine::Camera::main();
    if (piece == nullptr || camera == nullptr) {
        return;
    }
    preview->gameObject()->SetActive(false);
    engine::GameObject* go = piece->gameObject();
    go->SetActive(true);
    // Where the finger was last frame: the drag-follow adds this frame's move
    // in the same frame, which brings the piece under the finger.
    const engine::Vec3 at = finger.GetLastWorldPosition(0.0f, *camera);
    piece->transform()->SetPosition({at.x, at.y, 0.0f});
    // The turn shown in the tray carries over, so a preview lying at 90 degrees puts its piece on
    // the board at 90 degrees.
    piece->transform()->SetRotation(preview->transform()->localRotation());
    _selectedPreview.Reset();
    // Ends the tray's part of the drag. The finger is off the UI here, so the call resets the
    // subscription and the selection and returns before its put-back part.
    OnFingerUp(finger);
    // The board takes the drag over with the same finger: its selection names
    // the piece (a board's selector only picks at a finger's first touch).
    if (engine::Selector* board = _boardSelection.Get()) {
        if (auto* selectable = go->GetComponent<engine::Selectable>()) {
            board->Select(selectable, finger.index);
        }
    }
    // Raised after Select, so listeners of the board's finger down already find the piece
    // selected.
    if (engine::FingerEvents* down = _boardFingerDown.Get()) {
        down->Raise(finger);
    }
}

// Also called by OnFingerHeld at handover. The tray's own drag state is dropped in either case;
// the rest applies only to a finger over the UI.
void PuzzlesHolder::OnFingerUp(const engine::Finger& finger) {
    heldSub_.Reset();
    _selectedPreview.Reset();
    if (!finger.isOverUi) {
        return;
    }
    engine::Selector* board = _boardSelection.Get();
    // The piece to put back is read from the board's selection, so that selection must still stand
    // when this runs; with none, nothing returns to the tray.
    engine::Selectable* current = board != nullptr ? board->current() : nullptr;
    Puzzle* piece = current != nullptr ? current->gameObject()->GetComponent<Puzzle>() : nullptr;
    DragPuzzlesController* controller = _puzzlesController.Get();
    if (piece == nullptr || controller == nullptr || !controller->IsFree(*piece)) {
        return;
    }
    PuzzlePreview* preview = PreviewOf(*piece);
    if (preview == nullptr) {
        return;
    }
    piece->gameObject()->SetActive(false);
    // Takes over the turn the piece has now, so rotating it on the board is not lost. The preview
    // was only hidden meanwhile and reappears at its old place in the tray's order.
    preview->transform()->SetLocalRotation(piece->transform()->rotation());
    preview->gameObject()->SetActive(true);
}

}  // namespace game::Orvo
