/*
 * Switches target objects by whether all required colliders are inside a trigger area. Enter
 * events add to the shared list _colliders and test it against _triggers; exit events remove from
 * it and put the targets back. TriggerDeactivator uses the same bookkeeping with the switching
 * reversed.
 */
#include "game/story/interaction/TriggerActivator.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

#include <algorithm>

namespace game::Cutscene {

namespace {

bool Holds(const ColliderList& list, const engine::Collider2D* c) {
    // The null test matters: a dead entry also yields null and would otherwise match a missing
    // trigger.
    return c != nullptr &&
           std::any_of(list.begin(), list.end(), [c](const auto& ref) { return ref.Get() == c; });
}

}  // namespace

// Records the first collider of the entering object, whichever one touched, and only once.
// _triggers must therefore name that first collider.
void TriggerActivator::Note(engine::Collider2D& other) {
    engine::Collider2D* first = other.gameObject()->GetComponent<engine::Collider2D>();
    if (first != nullptr && !Holds(_colliders, first)) {
        _colliders.emplace_back(first);
    }
}

void TriggerActivator::Forget(engine::Collider2D& other) {
    const engine::Collider2D* first = other.gameObject()->GetComponent<engine::Collider2D>();
    std::erase_if(_colliders, [first](const engine::Ref<engine::Collider2D>& ref) {
        // Dead entries are swept out along with the leaving object.
        return ref.Get() == nullptr || ref.Get() == first;
    });
}

void TriggerActivator::OnTriggerEnter2D(engine::Collider2D& other) {
    Note(other);
    _isActive = CanActivate();
    if (_isActive) {
        ActivateAll();
        PlaySound(_activateAudio);
    }
}

void TriggerActivator::OnTriggerExit2D(engine::Collider2D& other) {
    // The sound depends on the old state, so it comes before the reset; the targets are switched
    // off even if they were never activated.
    if (_isActive) {
        PlaySound(_deactivateAudio);
    }
    _isActive = false;
    Forget(other);
    DeactivateAll();
}

// With no triggers listed this is true, so any entering collider activates.
bool TriggerActivator::CanActivate() {
    return std::all_of(_triggers.begin(), _triggers.end(),
                       [this](const auto& ref) { return Holds(_colliders, ref.Get()); });
}

void TriggerActivator::PlaySound(const engine::AudioClipPtr& clip) {
    if (clip == nullptr) {
        return;
    }
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(clip, _fadeTime);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

void TriggerActivator::ActivateAll() {
    for (const engine::Ref<engine::GameObject>& ref : _targets) {
        if (engine::GameObject* go = ref.Get()) {
            go->SetActive(true);
        }
    }
}

void TriggerActivator::DeactivateAll() {
    for (const engine::Ref<engine::GameObject>& ref : _targets) {
        if (engine::GameObject* go = ref.Get()) {
            go->SetActive(false);
        }
    }
}

void TriggerActivator::OnDestroy() {
    _colliders.clear();
}

void TriggerDeactivator::OnTriggerEnter2D(engine::Collider2D& other) {
    Note(other);
    _isActive = CanActivate();
    if (_isActive) {
        DeactivateAll();
        PlaySound(_activateAudio);
    }
}

// Leaving switches the targets on, whether or not this component had switched them off.
void TriggerDeactivator::OnTriggerExit2D(engine::Collider2D& other) {
    if (_isActive) {
        PlaySound(_deactivateAudio);
    }
    _isActive = false;
    Forget(other);
    ActivateAll();
}

}  // namespace game::Cutscene
