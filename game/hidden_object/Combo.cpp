/*
 * Runs a countdown that holds a growing bonus and shows it as a bar with a spark at its end. Init
 * opens the window, Update drains it, IncreaseBonus refills it, and StopCombo ends it once timeAcc
 * runs out. Only Init sets isActive, so a stopped countdown needs Init to run again.
 */
#include "game/hidden_object/Combo.h"

#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

// Switches the children and leaves this object itself active, so hiding the bar does not switch
// off its own component.
void Combo::SetShown(bool shown) {
    for (engine::Transform* child : transform()->children()) {
        child->gameObject()->SetActive(shown);
    }
}

void Combo::Init() {
    currentBonus = 1;
    SetShown(false);
    timeAcc = Config::COMBO_TIME;
    isActive = true;
    // Update scales the spark's travel by this length, so it has to be set before the first
    // countdown step.
    bonusLength = std::fabs(bonusParticleEndXPos - bonusParticleStartXPos);
    if (engine::RectTransform* spark = bonusProgressParticleTransform.Get()) {
        spark->SetAnchoredPosition({bonusParticleEndXPos, spark->anchoredPosition().y});
    }
}

void Combo::Update() {
    if (beltProgres && !sprites.empty()) {
        // The bonus is the index itself, capped at the last picture: with 3 sprites, bonus 1 shows
        // index 1 and bonus 5 shows index 2.
        beltProgres->SetSprite(
            sprites[std::min<size_t>(static_cast<size_t>(currentBonus), sprites.size() - 1)]);
    }
    if (!isActive) {
        return;
    }
    timeAcc -= static_cast<float>(engine::Time::deltaTime());
    if (timeAcc <= 0.0f) {
        StopCombo();
        return;
    }
    const float fill = timeAcc / Config::COMBO_TIME;
    if (engine::Image* bar = progresBarImage.Get()) {
        bar->SetFillAmount(fill);
    }
    if (engine::RectTransform* spark = bonusProgressParticleTransform.Get()) {
        // With ends at -260 and 260 the length is 520, so a quarter-full bar puts the spark at 260
        // - 0.75 * 520 = -130.
        spark->SetAnchoredPosition(
            {bonusParticleEndXPos - (1.0f - fill) * bonusLength, spark->anchoredPosition().y});
    }
}

void Combo::IncreaseBonus() {
    currentBonus = std::min(currentBonus + 1, Config::MAX_COMBO);
    if (engine::Text* text = bonusText.Get()) {
        std::string label = "x";
        label += std::to_string(currentBonus);
        text->SetText(label);
    }
    // The time is refilled even when the bonus already stands at its cap.
    timeAcc = Config::COMBO_TIME;
    if (currentBonus > 1) {
        SetShown(true);
        if (auto* audio = GameManager::AudioManager.Get()) {
            audio->PlaySound(Sound::Combo);
        }
    }
}

void Combo::StopCombo() {
    isActive = false;
    if (engine::ParticleSystem* particle = comboParicle.Get()) {
        particle->Stop();
    }
    SetShown(false);
}

void Combo::PutLastItem() {
    if (engine::ParticleSystem* particle = comboParicle.Get()) {
        particle->rate = 200.0f;
        particle->lifetime = 4.0f;
        particle->Play();
    }
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
        engine::UiTweens::AnchoredY(rt, 400.0f, 0.75).SetDelay(1.0);
    }
}

}  // namespace game
