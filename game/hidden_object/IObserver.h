#pragma once

namespace game {

// Told when an observed object changed.
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void RefreshData() = 0;
};

}  // namespace game
