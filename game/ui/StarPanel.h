#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

// The star element of the top bar: the stars earned on the current map,
// written when the map scene starts.
class StarPanel final : public engine::Component {
public:
    engine::Ref<engine::Text> starValueText;

    void UpdateView();
    void OnIconTap();

protected:
    void Start() override { UpdateView(); }
};

}  // namespace game
