/*
 * Turns a dialog index into the current location's dialog id, loads that dialog's lines and steps
 * through them, one per confirm click. Execute fills _dialogs and calls ShowNextDialog, which
 * takes the front line, fills the panel and subscribes itself to the button, so a click leads back
 * into it until the list is empty and the action finishes. Break drops the subscription and the
 * remaining lines without finishing.
 */
#include "game/story/PlayDialogAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/dialog/DialogManager.h"

namespace game::Cutscene {

namespace {

void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject()->SetActive(shown);
    }
}

}  // namespace

std::string PlayDialogAction::DialogId(int32_t index, const std::string& step) {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetLocation");
        return {};
    }
    const Location* location =
        content->GetLocation(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    const std::vector<std::string>* dialogs = nullptr;
    // The story part wins when both flags are set. With neither flag, or without a location, the
    // id stays empty and nothing is logged.
    if (location != nullptr && location->isCutscene) {
        dialogs = &location->cutsceneLocation.dialogs;
    } else if (location != nullptr && location->isMiniGame) {
        dialogs = &location->miniGameLocation.dialogs;
    }
    if (dialogs == nullptr) {
        return {};
    }
    // With 3 dialogs, indexes 0 to 2 pass; -1 and 3 are logged and give an empty id.
    if (index < 0 || static_cast<size_t>(index) >= dialogs->size()) {
        engine::Log::Error(
            "content error: dialog \"{}\" asks for dialog {} of \"{}\", which has {}", step, index,
            location->id, dialogs->size());
        return {};
    }
    return (*dialogs)[static_cast<size_t>(index)];
}

void PlayDialogAction::Execute() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // A location already played finishes here, before any lookup; without a player manager the
        // dialog plays.
        if (player->IsMiniGamePlayed(GameManager::LocationId)) {
            Finish();
            return;
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "IsMiniGamePlayed");
    }
    const std::string dialogId = DialogId(_dialogIndex, gameObject()->name());
    // Lines left from an earlier run go first, so a failed lookup leaves the list empty and
    // ShowNextDialog finishes at once.
    _dialogs.clear();
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (auto lines = content->GetDialogs(GameManager::MapId, dialogId)) {
            _dialogs = std::move(*lines);
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetDialogs");
    }
    ShowNextDialog();
}

void PlayDialogAction::ShowNextDialog() {
    // Dropped before the empty check, so the button no longer advances a dialog that has ended.
    confirm_.Reset();
    if (_dialogs.empty()) {
        Finish();
        return;
    }
    // Moved out before the erase, because the slots and the text below still read the line.
    const Dialog line = std::move(_dialogs.front());
    _dialogs.erase(_dialogs.begin());
    for (size_t p = 0; p < _characters.size(); ++p) {
        ShowSlot(_characters[p], line, p);
    }
    if (engine::Text* text = _dialogText.Get()) {
        if (LanguageManager* language = GameManager::LanguageManager.Get()) {
            text->SetText(language->GetLockit(line.textId));
        } else {
            GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        }
    }
    if (engine::Button* button = _confirmButton.Get()) {
        confirm_ = button->onClick.Subscribe([this] { ShowNextDialog(); });
    }
}

void PlayDialogAction::ShowSlot(const DialogCharacter& slot, const Dialog& line, size_t index) {
    // A list shorter than the panel's slots is not read at all.
    const size_t slots = _characters.size();
    // Hidden first, so a slot without a name does not keep the frame of the previous line.
    SetShown(slot._nameFrameImage.Get(), false);
    // As index is below slots, the size check also keeps names[index] in range. With 2 slots, a
    // line with one name shows none.
    if (line.names.size() >= slots && !line.names[index].empty()) {
        // As stored: names are not localized.
        if (engine::Text* name = slot._name.Get()) {
            name->SetText(line.names[index]);
        }
        SetShown(slot._nameFrameImage.Get(), true);
    }
    engine::Image* portrait = slot._image.Get();
    SetShown(portrait, false);
    if (line.persons.size() >= slots && !line.persons[index].empty() && portrait != nullptr) {
        const std::string sprite =
            DialogManager::GetPersonSpriteName(line, static_cast<int32_t>(index));
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            portrait->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::DIALOG, sprite));
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
        SetShown(portrait, true);
    }
}

void PlayDialogAction::Break() {
    confirm_.Reset();
    _dialogs.clear();
}

}  // namespace game::Cutscene
