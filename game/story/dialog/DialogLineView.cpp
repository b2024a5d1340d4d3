/*
 * Turns a dialog line into what a window shows: text, names, portrait and the speaker's cloud. It
 * keeps no state; the managers come from the GameManager slots, and an empty slot is logged and
 * answered with a fallback. ModifyScaler and ResetScaler form a pair, with the caller holding the
 * old match value between them.
 */
#include "game/story/dialog/DialogLineView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/story/dialog/DialogManager.h"

namespace game {
namespace {

// Reads a list by slot and returns a copy, or the fallback when the slot is negative or past the
// end. Callers may therefore pass a speaker number minus one without checking it.
template <typename T>
T At(const std::vector<T>& list, int32_t slot, T fallback) {
    if (slot < 0 || slot >= static_cast<int32_t>(list.size())) {
        return fallback;
    }
    return list[static_cast<size_t>(slot)];
}

}  // namespace

std::string DialogLineView::DisplayName(const std::string& name) {
    return name == HIDDEN_NAME ? std::string(SHOWN_NAME) : name;
}

std::string DialogLineView::Text(const Dialog& line) {
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        return language->GetLockit(line.textId);
    }
    GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    // With no language manager the text id itself is shown, so the line is not blank.
    return line.textId;
}

std::string DialogLineView::Person(const Dialog& line, int32_t slot) {
    return At(line.persons, slot, std::string());
}

std::string DialogLineView::Name(const Dialog& line, int32_t slot) {
    return At(line.names, slot, std::string());
}

Dialog::PersonVersion DialogLineView::Version(const Dialog& line, int32_t slot) {
    return At(line.personVersions, slot, Dialog::PersonVersion::None);
}

engine::SpritePtr DialogLineView::Portrait(const Dialog& line, int32_t slot) {
    // Checked before the name is built, because an empty person with the Smile version would
    // otherwise ask for a sprite called "_smile".
    if (Person(line, slot).empty()) {
        return nullptr;
    }
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        return assets->GetSprite(ResourceLoader::LoaderType::DIALOG,
                                 DialogManager::GetPersonSpriteName(line, slot));
    }
    GameManager::LogEmptySlot("AssetManager", "GetSprite");
    return nullptr;
}

void DialogLineView::ShowSpeaker(const Dialog& line,
                                 const std::vector<engine::Ref<engine::Image>>& clouds,
                                 const std::vector<engine::Ref<engine::Text>>& names) {
    // This loop runs before the slot is checked, so a line with speaker 0 still hides the clouds
    // left from the line before.
    for (size_t i = 0; i < clouds.size(); ++i) {
        if (engine::Image* cloud = clouds[i].Get()) {
            cloud->gameObject()->SetActive(line.speakingPerson == static_cast<int32_t>(i) + 1);
        }
    }
    const int32_t slot = line.speakingPerson - 1;
    // The slot must fit both the labels given and the persons a line can have; otherwise the
    // labels keep their text.
    if (slot < 0 || slot >= static_cast<int32_t>(names.size()) || slot >= Dialog::MAX_PERSONS) {
        return;
    }
    if (engine::Text* label = names[static_cast<size_t>(slot)].Get()) {
        label->SetText(DisplayName(Name(line, slot)));
    }
}

void DialogLineView::PlayClick() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(Sound::TooltipClick);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

float DialogLineView::MatchFor(float scaledWidth) {
    // The limit itself counts as wide: 1919 gives 0 and 1920 gives 1.
    return scaledWidth < WIDE_WINDOW_WIDTH ? 0.0f : 1.0f;
}

float DialogLineView::ModifyScaler(const engine::Component& window, float current) {
    auto* scaler = window.gameObject()->GetComponentInParent<engine::CanvasScaler>();
    // The width is read from a RectTransform, so a window with a plain transform gets the caller's
    // value back unchanged.
    auto* rect = dynamic_cast<const engine::RectTransform*>(window.transform());
    if (scaler == nullptr || rect == nullptr) {
        return current;
    }
    const float cached = scaler->matchWidthOrHeight();
    // The old match is read first, since this overwrites it. A window 2400 wide at scale 0.75
    // counts as 1800 and so gets 0.
    scaler->SetMatchWidthOrHeight(MatchFor(rect->rect().width * rect->localScale().x));
    return cached;
}

void DialogLineView::ResetScaler(const engine::Component& window, float cached) {
    if (auto* scaler = window.gameObject()->GetComponentInParent<engine::CanvasScaler>()) {
        scaler->SetMatchWidthOrHeight(cached);
    }
}

}  // namespace game
