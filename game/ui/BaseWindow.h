#pragma once

#include "engine/core/Component.h"
#include "game/ui/IWindow.h"

namespace game {

// Base of every popup window. While a window is shown the map's sectors take
// no taps and multi-touch is off.
class BaseWindow : public engine::Component, public IWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override {}
    void Reload() override {}

private:
    static void SetSectorColliders(bool enabled);
};

}  // namespace game
