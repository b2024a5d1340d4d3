#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <map>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class PrestigePanel;

struct TopElement {
    Config::Resources resource = Config::Resources::NONE;
    engine::Ref<engine::GameObject> element;
};

// The resource bar along the top of the map: each window picks which
// elements it shows; closing a window brings back the standard set.
class TopPanelController final : public engine::Component {
public:
    static const std::vector<Config::Resources>& StandardElements();

    // Set before the object wakes.
    std::vector<TopElement> elements;
    engine::Ref<engine::GameObject> settingsObject;
    engine::Ref<engine::GameObject> closeObject;
    // Run by the close button before it closes the top window.
    engine::Signal<> OnClose;

    void Show(const std::vector<Config::Resources>& list);
    void SetStandard();
    void ShowElement(Config::Resources element);
    void HideElement(Config::Resources element);
    engine::GameObject* GetTopElement(Config::Resources element) const;
    // The counter on the PRESTIGE element; null when the bar has none.
    PrestigePanel* GetPrestigePanel() const;
    void Hide();
    void SetButtonsVisibility(bool settingButtonVisible, bool closeButtonVisible);
    void CloseCurrentWindow();
    void ShowSettingsPanel();

    // Builds the lookup; runs when the object wakes, later calls do nothing.
    bool CreateBar();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetPrestigeIconVisibilityOnWindowShow();
    void SetPrestigeIconVisibilityOnWindowHide();
    void SetElementActive(Config::Resources element, bool active);

    std::map<Config::Resources, engine::Ref<engine::GameObject>> dictElements;
    bool created_ = false;
    bool subscribed_ = false;
};

}  // namespace game
