#pragma once

#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// What the second publisher's edition shows while a video ad loads. Nothing in
// this edition shows it.
class PlovenVideoAdLoadingWindow final : public BaseWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
