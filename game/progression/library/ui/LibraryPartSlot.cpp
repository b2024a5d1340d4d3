/*
 * Draws one library row from a LibraryModel and passes its buttons' actions to LibraryManager.
 * Create stores the model, hides the three state panels, fills their common views and then shows
 * the panel that the unlock and purchase tests select. A refresh signal for the same part runs
 * Create again, so the row follows the saved state without the list being rebuilt. The person
 * circles are simpler: they keep an id and an active flag, and send the id out on a click.
 */
#include "game/progression/library/ui/LibraryPartSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/localization/LanguageManager.h"
#include "game/progression/library/LibraryManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {
namespace {

// Without a LanguageManager the first parameter stands in for the text, so "part" with {"3"} gives
// "3"; with no parameters the id itself is returned.
std::string Lockit(std::string_view id, const std::vector<std::string>& params) {
    if (const LanguageManager* languages = GameManager::LanguageManager.Get()) {
        return languages->GetLockit(id, params);
    }
    return params.empty() ? std::string(id) : params.front();
}

void Fill(LibraryPartSlot::StateViews& v, const engine::SpritePtr& picture,
          const LibraryChapter& chapter, const std::string& title) {
    if (engine::Image* image = v.storyImage.Get()) {
        image->SetSprite(picture);
        // With no sprite the image is switched off, and it is switched on again when a later model
        // brings one.
        image->SetEnabled(picture != nullptr);
    }
    if (engine::Image* ribbon = v.ribbonImage.Get()) {
        ribbon->SetColor(chapter.RibbonColor);
    }
    if (engine::Text* text = v.chapterTitleText.Get()) {
        text->SetText(title);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(shown);
    }
}

}  // namespace

void LibraryPartSlot::Awake() {
    if (LibraryManager* library = GameManager::LibraryManager.Get()) {
        // The callback captures this, so the subscription must not outlive the component;
        // OnDestroy resets it. If the manager slot is empty at this moment, the row never hears
        // refreshes, as nothing subscribes later.
        _refresh = library->OnRefreshSaveData.Subscribe(
            [this](const std::string& p, const std::string& c, const std::string& part) {
                OnRefreshSaveData(p, c, part);
            });
    }
}

void LibraryPartSlot::OnDestroy() {
    _refresh.Reset();
}

void LibraryPartSlot::OnRefreshSaveData(const std::string& personId, const std::string& chapterId,
                                        const std::string& partId) {
    // The signal names one part but reaches every subscribed row, so all three ids are compared. A
    // part id is unique only within its chapter, and a chapter id only within its person.
    if (_hasModel && personId == _model.PersonId && chapterId == _model.Chapter.Id &&
        partId == _model.Part.Id) {
        Create(_model);
    }
}

void LibraryPartSlot::Create(const LibraryModel& model) {
    _model = model;
    _hasModel = true;
    // A row is reused for other models, so the last state must be hidden before a new one is
    // chosen. If the manager is missing, all three panels stay hidden.
    SetShown(_readState.panel, false);
    SetShown(_buyWithResourceState.panel, false);
    SetShown(_lockState.panel, false);
    engine::SpritePtr picture;
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        picture = assets->GetSpriteFromAtlas(std::string(LibraryManager::IMAGES_SPRITE_ATLAS_NAME),
                                             model.Chapter.Image);
    }
    const std::string chapterTitle =
        Lockit("chapter", {Helper::ToRomanNumber(model.Chapter.Order)});
    for (StateViews* v : {&_readState, &_buyWithResourceState, &_lockState}) {
        Fill(*v, picture, model.Chapter, chapterTitle);
    }
    if (engine::Text* part = _partTitleText.Get()) {
        part->SetText(Lockit("part", {std::to_string(model.Part.Order)}));
    }
    // Chapter "c1" and part "p2" give the button names "Read_c1_p2" and "Buy_c1_p2". The person's
    // id is not part of the name.
    const std::string key = model.Chapter.Id + "_" + model.Part.Id;
    if (engine::Button* b = _readStateReadButton.Get()) {
        b->gameObject()->SetName(READ_PREFIX + key);
    }
    if (engine::Button* b = _buyWithResourceStateBuyButton.Get()) {
        b->gameObject()->SetName(BUY_PREFIX + key);
    }
    const LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr) {
        GameManager::LogEmptySlot("LibraryManager", "IsUnlocked");
        return;
    }
    const std::string& person = model.PersonId;
    // The lock is tested before the purchase, so the read panel needs both tests to pass.
    if (library->IsUnlocked(person, model.Chapter.Id, model.Part.Id)) {
        if (library->IsBought(person, model.Chapter.Id, model.Part.Id)) {
            SetShown(_readState.panel, true);
            return;
        }
        SetShown(_buyWithResourceState.panel, true);
        if (engine::Text* value = _buyWithResourceStateValueText.Get()) {
            value->SetText(std::to_string(model.Part.BuyValue));
        }
        if (engine::Image* icon = _buyWithResourceStateResourceImage.Get();
            icon != nullptr && model.Part.BuyResource == Config::Resources::SPECIAL_CURRENCY) {
            if (const AssetManager* assets = GameManager::AssetManager.Get()) {
                icon->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, "crystal"));
            }
        }
        return;
    }
    SetShown(_lockState.panel, true);
    int32_t held = 0;
    if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
        held = player->GetResource(model.Part.UnlockResource);
    }
    if (engine::Image* fill = _lockStateFillImage.Get()) {
        // Holding 30 of 120 fills a quarter of the bar. An UnlockValue of 0, or the default -1,
        // gives a full bar and avoids dividing by zero.
        fill->SetFillAmount(model.Part.UnlockValue > 0
                                ? static_cast<float>(held) /
                                      static_cast<float>(model.Part.UnlockValue)
                                : 1.0f);
    }
    if (engine::Text* counter = _lockStateStarsCounterText.Get()) {
        counter->SetText(std::to_string(held) + "/" + std::to_string(model.Part.UnlockValue));
    }
}

void LibraryPartSlot::Buy() {
    LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr || !_hasModel) {
        GameManager::LogEmptySlot("LibraryManager", "BuyStoryPart");
        return;
    }
    // The lock is tested again: the unlock resource may have fallen since the row was built.
    if (!library->IsUnlocked(_model.PersonId, _model.Chapter.Id, _model.Part.Id)) {
        // Nothing is bought here; rebuilding the row brings its panel back in line with the
        // current lock.
        Create(_model);
        return;
    }
    // PayAndBuy takes references, and a refresh or a reuse of this row can write to _model during
    // the call. The local copy keeps its arguments steady.
    const LibraryModel model = _model;
    library->PayAndBuy(model.PersonId, model.Chapter, model.Part);
}

void LibraryPartSlot::Read() {
    LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr || !_hasModel) {
        GameManager::LogEmptySlot("LibraryManager", "ReadStoryPart");
        return;
    }
    // Copied for the same reason as in Buy: the arguments must not change if the row is given
    // another model meanwhile.
    const LibraryModel model = _model;
    library->OpenForReading(model.PersonId, model.Chapter, model.Part);
}

void LibraryPersonCircle::Create(const std::string& personId, bool isActive,
                                 bool showNotification) {
    _personId = personId;
    _isActive = isActive;
    for (const auto& image : {_personImage, _backgroundImage, _hoverFrameImage}) {
        if (engine::Image* i = image.Get()) {
            // An active person is shown in full colour (0) and an inactive one fully grey (1),
            // matching the click test in OnPersonClick.
            i->SetGrayscale(isActive ? 0.0f : 1.0f);
        }
    }
    if (engine::Button* b = _button.Get()) {
        b->gameObject()->SetName("LibraryPerson_" + personId);
    }
    SetNotification(showNotification);
}

void LibraryPersonCircle::SetNotification(bool enable) {
    SetShown(_particle, enable);
    SetShown(_redDot, enable);
}

void LibraryPersonCircle::Show() {
    gameObject()->SetActive(true);
}

void LibraryPersonCircle::Hide() {
    gameObject()->SetActive(false);
}

void LibraryPersonCircle::OnPersonClick() {
    // An inactive circle swallows the click, so listeners of OnSelectPerson receive only persons
    // that were created as active.
    if (_isActive) {
        OnSelectPerson.Dispatch(_personId);
    }
}

}  // namespace game
