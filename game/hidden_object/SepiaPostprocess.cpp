/*
 * Drives one camera's sepia look from a single value, _progress, which LateUpdate pushes to both
 * the material and the camera's own grey and tint settings. Activate sets it to full and enables
 * the component; Animate then runs it down to 0 and calls Deactivate. Disabling the component puts
 * the camera back to white tint and no grey.
 */
#include "game/hidden_object/SepiaPostprocess.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/hidden_object/Material.h"

namespace game {

engine::Camera* SepiaPostprocess::Camera() const {
    return gameObject()->GetComponent<engine::Camera>();
}

void SepiaPostprocess::Awake() {
    if (!_sepiaMaterial) {
        _sepiaMaterial = Material::WithShader("Hidden/Sepia");
    }
    // Progress is written to this copy, not to the material held in _sepiaMaterial.
    _postProcessMaterial = _sepiaMaterial->Copy();
}

engine::Color SepiaPostprocess::TintAt(float progress) {
    return engine::Color::Lerp(engine::Color::White(), SEPIA_TINT, engine::Clamp01(progress));
}

void SepiaPostprocess::ApplyToCamera() {
    if (_postProcessMaterial) {
        _postProcessMaterial->SetFloat(SepiaProgressProperty, _progress);
    }
    if (engine::Camera* cam = Camera()) {
        cam->SetGreyscale(_progress >= GREY_FROM);
        cam->SetTint(TintAt(_progress));
    }
}

void SepiaPostprocess::LateUpdate() {
    ApplyToCamera();
}

void SepiaPostprocess::OnDisable() {
    if (engine::Camera* cam = Camera()) {
        cam->SetGreyscale(false);
        cam->SetTint(engine::Color::White());
    }
}

void SepiaPostprocess::Activate() {
    _progress = 1.0f;
    SetEnabled(true);
    ApplyToCamera();
}

void SepiaPostprocess::Deactivate() {
    engine::Tweens::Kill(this);
    SetEnabled(false);
}

void SepiaPostprocess::Animate(bool firstTimeAnimation) {
    _animationTime = firstTimeAnimation ? _firstAnimationTime : _defaultAnimationTime;
    // Drop a fade still running: otherwise two tweens would write _progress, and the older would
    // deactivate the look early.
    engine::Tweens::Kill(this);
    engine::Tweens::Value(this, 1.0f, 0.0f, _animationTime, [this](float v) {
        _progress = v;
    }).OnComplete([this] { Deactivate(); });
}

}  // namespace game
