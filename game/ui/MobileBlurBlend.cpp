#include "game/ui/MobileBlurBlend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

namespace game {

void MobileBlurBlend::Awake() {
    myImage = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
}

void MobileBlurBlend::SetBlur(bool on) {
    if (engine::Camera* camera = blurCamera.Get()) {
        // The scene behind a window holds still: one snapshot per showing is enough.
        camera->blur().updating = false;
        camera->SetBlurEnabled(on);
    }
}

void MobileBlurBlend::Activate() {
    gameObject()->SetActive(true);
    SetBlur(true);
}

void MobileBlurBlend::Deactivate() {
    // Outside a scene that owns a blurring camera there is nothing to undo.
    if (!blurCamera && !GameManager::HOSceneLogic && !GameManager::MapController) {
        return;
    }
    gameObject()->SetActive(false);
    SetBlur(false);
}

void MobileBlurBlend::ChangeAlpha(float alpha) {
    if (engine::Image* image = myImage.Get()) {
        image->SetAlpha(alpha);
    }
}

}  // namespace game
