#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"

#include <map>
#include <memory>

namespace engine {
class FingerEvents;
class Image;
class ObjectTemplate;
class RectTransform;
class Selector;
}  // namespace engine

namespace game::Orvo {

class DragPuzzlesController;
class Puzzle;

// One piece's picture in the tray.
class PuzzlePreview : public engine::Component {
public:
    engine::Ref<engine::Image> _image;
    engine::Ref<Puzzle> _puzzle;
    engine::Ref<engine::RectTransform> _rectTransform;

    engine::Image* Image() const { return _image.Get(); }
    // Shows the piece's sprite at its native size and takes its turn.
    void Create(Puzzle& puzzle);
    Puzzle* GetPuzzle() const { return _puzzle.Get(); }

protected:
    void Awake() override;
};

// The tray of a drag jigsaw: every piece starts hidden, as a preview in the
// tray. Dragging a preview off the tray puts its piece under the finger and
// hands the drag on to the board; a lone piece let go over the tray goes back.
class PuzzlesHolder : public engine::Component {
public:
    int _rotateBy = 90;
    engine::Ref<DragPuzzlesController> _puzzlesController;
    std::shared_ptr<const engine::ObjectTemplate> _previewTemplate;
    engine::Ref<engine::FingerEvents> _fingerDown;
    engine::Ref<engine::FingerEvents> _fingerHeld;
    engine::Ref<engine::FingerEvents> _fingerUp;
    // The tray's selection is the preview under the finger (a UI hit), taken
    // at finger down.
    engine::Ref<engine::FingerEvents> _boardFingerDown;
    engine::Ref<engine::Selector> _boardSelection;
    std::map<const Puzzle*, engine::Ref<PuzzlePreview>> _previews;
    engine::Ref<PuzzlePreview> _selectedPreview;

    void Initialize();
    PuzzlePreview* PreviewOf(const Puzzle& puzzle) const;
    // The preview under a screen point, or null.
    static PuzzlePreview* PreviewAt(engine::Vec2 screenPoint);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerHeld(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void Clear();

    engine::Subscription downSub_;
    engine::Subscription heldSub_;
    engine::Subscription upSub_;
};

}  // namespace game::Orvo
