#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/TriggerContacts.h"
#include "game/story/FallbackAction.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game::Cutscene {

// A zone on an object with a trigger collider: once every collider of
// _triggers is inside it switches _targets on (an empty list: at any entry),
// and any collider leaving switches them off again.
class TriggerActivator : public engine::Component, public engine::TriggerReceiver2D {
public:
    ColliderList _triggers;
    std::vector<engine::Ref<engine::GameObject>> _targets;
    engine::AudioClipPtr _activateAudio;
    engine::AudioClipPtr _deactivateAudio;
    float _fadeTime = 0.0f;
    bool _isActive = false;
    // The colliders inside the zone.
    ColliderList _colliders;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    virtual void PlaySound(const engine::AudioClipPtr& clip);
    virtual void ActivateAll();
    virtual void DeactivateAll();
    virtual bool CanActivate();

protected:
    void OnDestroy() override;
    // Bookkeeping shared with the mirror: the first collider of the object
    // that came or went.
    void Note(engine::Collider2D& other);
    void Forget(engine::Collider2D& other);
};

// The mirror: switches _targets off while every trigger is inside, on again
// at any exit.
class TriggerDeactivator : public TriggerActivator {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace game::Cutscene
