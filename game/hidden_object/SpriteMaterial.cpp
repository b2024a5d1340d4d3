/*
 * Keeps a Material on a game object through a holder component, so that drawing code such as
 * ShineSweep can look it up by object.
 */
#include "game/hidden_object/SpriteMaterial.h"

#include "engine/core/GameObject.h"
#include "game/hidden_object/Material.h"

namespace game {

Material* SpriteMaterial::Of(const engine::GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto* holder = object->GetComponent<SpriteMaterial>();
    return holder != nullptr ? holder->material.get() : nullptr;
}

// A null material keeps the holder but empties it, and Of then returns null just as for an object
// with no holder.
void SpriteMaterial::Set(engine::GameObject* object, std::shared_ptr<Material> material) {
    if (object == nullptr) {
        return;
    }
    auto* holder = object->GetComponent<SpriteMaterial>();
    if (holder == nullptr) {
        holder = object->AddComponent<SpriteMaterial>();
    }
    holder->material = std::move(material);
}

}  // namespace game
