#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The ambient particle effects of the hidden-object locations: which location
// id has one (matched whole and case-sensitive), under which template field,
// and the templates themselves.
class AmbientEffects {
public:
    using Template = std::function<engine::GameObject*()>;

    struct Entry {
        std::string_view locationId;
        std::string_view field;
    };

    // The 51 locations with an effect, each with its template field.
    static const std::vector<Entry>& Table();
    // The template field of a location id; empty when it has none.
    static std::string_view FieldFor(std::string_view locationId);
    // A template per field: motes, leaves, bubbles, embers or fireflies by the
    // place's kind, spread over the picture.
    static Template TemplateFor(std::string_view field);

    static constexpr int SORTING_ORDER = 800;
};

}  // namespace game
