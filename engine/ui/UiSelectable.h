#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>

namespace engine {

// Base of the UI widgets a player presses (named apart from the world-object
// Selectable of engine/input): interactable switch (also through
// canvas groups above) and a tint of the target graphic while pressed or
// switched off.
class UiSelectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed = Color::FromRgba8(200, 200, 200);
        Color disabled = Color::FromRgba8(200, 200, 200, 128);
    };

    ~UiSelectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own switch and every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyTint();

private:
    // Own switch and every canvas group above, kept with the revisions it was
    // worked out at; the walk up the tree runs again only when one moved.
    bool GroupsAllow() const;

    bool interactable_ = true;
    bool pressed_ = false;
    mutable bool groupsAllow_ = true;
    mutable uint64_t groupsStructure_ = 0;
    mutable uint64_t groupsRevision_ = 0;
    mutable bool groupsKnown_ = false;
};

}  // namespace engine
