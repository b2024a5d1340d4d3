#pragma once

namespace game {

// Everything the window stack holds.
class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Close() = 0;
    virtual void Reload() = 0;
};

}  // namespace game
