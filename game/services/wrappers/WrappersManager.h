#pragma once

#include "engine/core/Component.h"
#include "game/services/wrappers/IWrapper.h"

#include <memory>
#include <vector>

namespace game {

// Holds one wrapper per gaming platform and hands out the supported ones by
// interface. In this build only the desktop's local achievement service is
// supported; the two platforms have no binding.
class WrappersManager final : public engine::Component {
public:
    // The supported wrappers that implement T, in list order.
    template <typename T>
    std::vector<T*> GetWrappers() const {
        std::vector<T*> out;
        for (const auto& wrapper : _wrappers) {
            if (!wrapper->IsSupported()) {
                continue;
            }
            if (T* t = dynamic_cast<T*>(wrapper.get())) {
                out.push_back(t);
            }
        }
        return out;
    }

    // Every wrapper, supported or not; the start-up initializes the supported ones.
    std::vector<std::unique_ptr<IWrapper>>& Wrappers() { return _wrappers; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<std::unique_ptr<IWrapper>> _wrappers;
};

}  // namespace game
