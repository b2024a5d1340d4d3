/*
 * Looks a component up by its registered type name and sets its enabled flag; a null target is
 * ignored without a log entry.
 */
#include "game/story/ComponentSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"

namespace game::Cutscene {

void ComponentSwitch::Set(engine::GameObject* target, std::string_view typeName, bool enabled) {
    if (target == nullptr) {
        return;
    }
    engine::Component* component =
        engine::ComponentRegistry::Default().FindComponent(*target, typeName);
    if (component == nullptr) {
        // Reported but not fatal: the caller gets no result and carries on.
        engine::Log::Error("content error: \"{}\" has no component \"{}\"", target->name(),
                           typeName);
        return;
    }
    component->SetEnabled(enabled);
}

}  // namespace game::Cutscene
