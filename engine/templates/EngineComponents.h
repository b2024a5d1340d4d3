#pragma once

namespace engine {

class ComponentRegistry;

// The engine's own components as templates name them: sprites, colliders,
// cameras, the UI widgets, audio, the animator, particles and selection, each
// with the fields a template may set. Field names follow the components'
// properties ("sprite", "sortingOrder", "size", ...); assets are given as
// {"asset": "name"} or a plain name.
class EngineComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
