#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The window a sector window opens when building materials are missing: books
// hold materials, and its button leads to the shop's books (window 28).
class CheckItOutBooksWindow final : public BaseWindow {
public:
    // The window's own dark backdrop; without it the common one is shown.
    engine::Ref<engine::GameObject> blendImage;

    void SetBlendVisibility(bool visible);
    void Show() override;
    void Hide() override;
    void Close() override;
    // Its button: the shop opens over the window, which stays below it.
    void CheckItOut();

    bool ShowsOwnBlend() const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    bool showedCommonBlend_ = false;
};

}  // namespace game
