#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A two-look tab button of the hangar's tab bar; the particle and the mask
// call for attention while the tab is off.
class HangarTab final : public engine::Component {
public:
    engine::Ref<engine::GameObject> activeTabObject;
    engine::Ref<engine::Text> activeText;
    engine::Ref<engine::GameObject> inactiveTabObject;
    engine::Ref<engine::Text> inactiveText;
    engine::Ref<engine::GameObject> particleObject;
    engine::Ref<engine::GameObject> maskObject;
    engine::Signal<> OnClickEvent;

    void OnClick();
    void SetText(const std::string& text);
    bool StateEnabled() const { return stateEnabled; }
    void SetStateEnabled(bool enabled);
    bool IsParticleVisible() const { return isParticleVisible; }
    // Takes effect at the next redraw.
    void SetIsParticleVisible(bool visible) { isParticleVisible = visible; }

protected:
    void Awake() override;

private:
    void SetContent();

    bool stateEnabled = false;
    bool isParticleVisible = false;
};

}  // namespace game
