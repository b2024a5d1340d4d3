/*
 * Works out whether a widget may be pressed and tints its graphic to match. Pointer events set or
 * clear pressed_, and ApplyTint turns that and IsInteractable into one of three colours. The
 * answer from the canvas groups is cached, since it is asked for at least once a frame for the
 * tint.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

UiSelectable::~UiSelectable() = default;

void UiSelectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise the one on the same object is used.
    if (!targetGraphic) {
        targetGraphic = gameObject()->GetComponent<Graphic>();
    }
}

void UiSelectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        pressed_ = false;
    }
    ApplyTint();
}

bool UiSelectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // Groups are added, enabled and moved only with a structure change; their
    // switches move the groups' own revision.
    const uint64_t structure = StructureRevision();
    const uint64_t groups = CanvasGroup::Revision();
    if (!groupsKnown_ || structure != groupsStructure_ || groups != groupsRevision_) {
        groupsAllow_ = GroupsAllow();
        groupsStructure_ = structure;
        groupsRevision_ = groups;
        groupsKnown_ = true;
    }
    return groupsAllow_;
}

bool UiSelectable::GroupsAllow() const {
    for (const GameObject* go = gameObject(); go != nullptr; go = go->parentObject()) {
        bool stop = false;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            if (!g->interactable()) {
                return false;
            }
            // The remaining groups on this object still get their say: ignoring parents cuts off
            // the objects above, not its neighbours here.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) {
            break;
        }
    }
    return true;
}

void UiSelectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        pressed_ = true;
        ApplyTint();
    }
}

void UiSelectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void UiSelectable::OnDisable() {
    // Otherwise a widget disabled during a press would come back still tinted as pressed.
    pressed_ = false;
    ApplyTint();
}

void UiSelectable::LateUpdate() {
    // A canvas group above can change without calling this widget, so the tint is brought up to
    // date here.
    ApplyTint();
}

void UiSelectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) {
        return;
    }
    g->SetTint(!IsInteractable() ? colors.disabled : (pressed_ ? colors.pressed : colors.normal));
}

}  // namespace engine
