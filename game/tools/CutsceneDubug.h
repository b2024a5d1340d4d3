#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct Sector;

// Starts any story location of the current map by its typed id, free of
// charge, the way the location list starts it.
class CutsceneDubug final : public engine::Component {
public:
    // The label holding the typed location id.
    engine::Ref<engine::Text> idCutscene;
    engine::Ref<engine::Button> lounchButton;

    // Refused, with a line in the log, when the id is no story location of the map.
    void Lounch();

    // The sector holding the story location, or null when the current map has
    // no story location of that id.
    static const Sector* FindStorySector(const std::string& locationId);

    // The box of the debug panel: the id field, its launch button and the
    // button that opens the video test over `overlayParent`.
    static engine::GameObject* BuildTemplate(engine::Transform* panel,
                                             engine::Transform* overlayParent);

protected:
    void Start() override;
};

}  // namespace game
