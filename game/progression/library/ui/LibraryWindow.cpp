/*
 * Runs the three library windows: browsing a person's story parts, reading one part and collecting
 * its reward, and pointing the player to the sector that unlocks the library. Selecting a person
 * drops the previous bundle, requests the new one and waits behind a loading panel; the rows are
 * filled only when the loaded event arrives. The library and book windows meet in LibraryManager,
 * whose current chapter and part say what to show or where to scroll, and they use the same
 * picture atlas. GameManager::DisableBackButton is a global flag raised during loading and in
 * reading mode, so a path that raises it needs a matching one that lowers it.
 */
#include "game/progression/library/ui/LibraryWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/progression/library/LibraryManager.h"
#include "game/progression/library/ui/LibraryPartSlot.h"
#include "game/progression/library/ui/LibraryScrollView.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

#include <cmath>

namespace game {
namespace {

using Resources = Config::Resources;

// Takes references that may be unset or already dead, and then does nothing, so callers need no
// check of their own.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(shown);
    }
}

// Each window's Show calls this and its Hide calls StandardTopBar, which takes the blend away and
// resets the panel. The two must stay paired, or the blend remains after the window is gone.
void TopBar(const std::vector<Resources>& list) {
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel(list);
        ui->SetTopPanelButtonsVisibility(false, true);
        ui->ShowBlend();
    }
}

void StandardTopBar() {
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

}  // namespace

// The library window.

void LibraryWindow::Awake() {
    // The callbacks hold a bare this, so their subscriptions are kept in _subscriptions for
    // OnDestroy to drop before the window goes.
    for (const auto& circle : _personCircles) {
        if (LibraryPersonCircle* c = circle.Get()) {
            _subscriptions.push_back(
                c->OnSelectPerson.Subscribe([this](const std::string& id) { OnSelectPerson(id); }));
        }
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::LIBRARY_PERSON_LOADED, this,
                    &LibraryWindow::OnLibraryPersonLoaded);
        events->Add(EventManager::LIBRARY_PERSON_NOT_LOADED, this,
                    &LibraryWindow::OnLibraryPersonNotLoaded);
        // Remembers that the handlers were really added, so OnDestroy removes them only in that
        // case.
        _listening = true;
    } else {
        GameManager::LogEmptySlot("EventManager", "Add");
    }
    // A purchase can change whether a person still has a story to buy, so the circles are rebuilt
    // to bring that mark up to date.
    if (LibraryManager* library = GameManager::LibraryManager.Get()) {
        _subscriptions.push_back(library->OnBuyAnyStory.Subscribe([this] { SetPersons(); }));
    }
}

void LibraryWindow::OnDestroy() {
    _subscriptions.clear();
    if (EventManager* events = GameManager::EventManager.Get(); events != nullptr && _listening) {
        events->Remove(EventManager::LIBRARY_PERSON_LOADED, this,
                       &LibraryWindow::OnLibraryPersonLoaded);
        events->Remove(EventManager::LIBRARY_PERSON_NOT_LOADED, this,
                       &LibraryWindow::OnLibraryPersonNotLoaded);
    }
}

void LibraryWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    TopBar({Resources::MAIN_CURRENCY, Resources::SPECIAL_CURRENCY, Resources::STARS});
    Create();
}

// Chooses the person to open with. If the library still has a current person, chapter and part,
// the window returns to that story; otherwise it takes the first person. With no persons nothing
// is selected and no load starts.
void LibraryWindow::Create() {
    SetShown(_loadingPanel, false);
    LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr) {
        GameManager::LogEmptySlot("LibraryManager", "GetPersons");
        return;
    }
    _persons = library->GetPersons();
    SetPersons();
    if (!library->CurrentPersonId.empty() && library->CurrentChapter && library->CurrentPart) {
        // Set before the selection because OnLibraryPersonLoaded reads it, however soon the event
        // comes.
        _goToLastReadStory = true;
        OnSelectPerson(library->CurrentPersonId);
    } else {
        _goToLastReadStory = false;
        if (!_persons.empty()) {
            OnSelectPerson(_persons.front());
        }
    }
}

// Hides every circle first and then shows as many as there are persons, so a shorter list leaves
// no stale circle. With two persons circles 0 and 1 appear; with five and four circles the fifth
// is left out with a warning.
void LibraryWindow::SetPersons() {
    for (const auto& circle : _personCircles) {
        if (LibraryPersonCircle* c = circle.Get()) {
            c->Hide();
        }
    }
    const LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr) {
        return;
    }
    if (_persons.size() > _personCircles.size()) {
        engine::Log::Warn("library: {} persons for {} circles; the rest are not shown",
                          _persons.size(), _personCircles.size());
    }
    for (size_t i = 0; i < _persons.size() && i < _personCircles.size(); ++i) {
        if (LibraryPersonCircle* c = _personCircles[i].Get()) {
            // The last argument says whether this person has a story to buy, and it is worked out
            // again on each rebuild.
            c->Create(_persons[i], true, library->CheckIfPersonHasAnyStoryToBuy(_persons[i]));
            if (engine::Image* portrait = c->_personImage.Get()) {
                if (const AssetManager* assets = GameManager::AssetManager.Get()) {
                    // The portrait is found by name, so each person id needs a sprite called
                    // "library_person_" followed by that id.
                    portrait->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                                          "library_person_" + _persons[i]));
                }
            }
            c->Show();
        }
    }
}

// Starts loading a person and returns before the rows change; the loaded handler does the rest.
// Choosing the person already selected does nothing, which spares a reload.
void LibraryWindow::OnSelectPerson(const std::string& personId) {
    if (personId == _currentPerson) {
        return;
    }
    // Stored before the load because the loaded event brings no id: its handler takes the person
    // from this field.
    _currentPerson = personId;
    GameManager::DisableBackButton = true;
    SetShown(_loadingPanel, true);
    // Persons' pictures are registered under one fixed atlas name, so the old atlas has to go
    // before the next one is added.
    UnloadAssets();
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        bundles->LoadPersonAssetBundle(personId, true);
    } else {
        GameManager::LogEmptySlot("AssetBundleManager", "LoadPersonAssetBundle");
        // Without a bundle manager no event will follow, so the failure handler is called directly
        // to release the back button and hide the loading panel.
        OnLibraryPersonNotLoaded();
    }
}

// Takes the atlas out of the asset manager before unloading the bundle it came from, so that no
// sprite is looked up in an atlas whose bundle is gone.
void LibraryWindow::UnloadAssets() {
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->RemoveSpriteAtlas(std::string(LibraryManager::IMAGES_SPRITE_ATLAS_NAME));
    }
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        bundles->UnloadPersonAssetBundle();
    }
}

// Finishes a selection: registers the atlas, lifts the loading state and fills the list. A bundle
// without the atlas is only logged, and the rows are still listed.
void LibraryWindow::OnLibraryPersonLoaded() {
    const std::string atlasName(LibraryManager::IMAGES_SPRITE_ATLAS_NAME);
    if (const AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        if (auto atlas = bundles->GetLibraryAtlas(atlasName)) {
            if (AssetManager* assets = GameManager::AssetManager.Get()) {
                assets->AddSpriteAtlas(atlasName, atlas);
            }
        } else {
            engine::Log::Warn("library: the bundle of \"{}\" has no \"{}\" atlas", _currentPerson,
                              atlasName);
        }
    }
    // Done before the early returns below, so the back button and the panel are released even when
    // there is nothing to list.
    GameManager::DisableBackButton = false;
    SetShown(_loadingPanel, false);
    LibraryManager* library = GameManager::LibraryManager.Get();
    LibraryScrollView* list = _libraryScrollView.Get();
    if (library == nullptr || list == nullptr) {
        return;
    }
    // Flattens chapters and their parts into one list in reading order. With chapters of 3 and 2
    // parts, the second chapter starts at row 3. The scroll indices taken from the library below
    // are used as row numbers, so they must count in this same order.
    std::vector<LibraryModel> rows;
    for (const LibraryChapter& chapter : library->GetChapters(_currentPerson)) {
        for (const LibraryPart& part : LibraryManager::GetParts(chapter)) {
            rows.push_back({_currentPerson, chapter, part});
        }
    }
    if (rows.empty()) {
        return;
    }
    // Passes false to fill the list without the delay, since JumpTo and the scroll right after it
    // work on the new rows. The jump puts the list at the top, and the animated scroll then sets
    // off from there.
    list->SetItems(std::move(rows), false);
    list->JumpTo(0);
    if (_goToLastReadStory) {
        // Used up by the first load, so later selections scroll to the first part not yet bought.
        _goToLastReadStory = false;
        list->ScrollToWithAnimation(library->GetIndexOfLastReadPart());
    } else {
        list->ScrollToWithAnimation(library->GetIndexOfFirstNotBoughtPart(_currentPerson));
    }
    // Comes after the index lookups. Create tests the current person, chapter and part to decide
    // whether to return to a story.
    library->ClearCurrentPart();
}

void LibraryWindow::OnLibraryPersonNotLoaded() {
    GameManager::DisableBackButton = false;
    SetShown(_loadingPanel, false);
}

void LibraryWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    const WindowManager* windows = GameManager::WindowManager.Get();
    // The book window takes its picture from the same atlas, so the assets stay loaded while a
    // book window exists. Without a window manager they are unloaded.
    if (windows == nullptr || !windows->HasWindowType<LibraryBookWindow>()) {
        UnloadAssets();
    }
    StandardTopBar();
    // Without this the next Create could ask for the same person, and OnSelectPerson would return
    // early without loading the assets again.
    _currentPerson.clear();
}

void LibraryWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

// The book window.

void LibraryBookWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    TopBar({});
    _shown = true;
    Create();
    // Taken after Create, so the time spent building the page doesn't count as reading.
    _startReadingTime = engine::Time::time();
}

// Fills the page from the library's current chapter and part. A text longer than _startChars shows
// its beginning first, with the buttons hidden, and ShowWhole brings the rest after
// _showWindowAnimationTime.
void LibraryBookWindow::Create() {
    const LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr || !library->CurrentChapter || !library->CurrentPart) {
        engine::Log::Warn("library: the book window opened with no part to show");
        return;
    }
    const LibraryChapter& chapter = *library->CurrentChapter;
    const LibraryPart& part = *library->CurrentPart;
    if (engine::Text* title = _storyPartTitleText.Get()) {
        const LanguageManager* languages = GameManager::LanguageManager.Get();
        // Order 4 gives the localized chapter text with IV in it, or just IV when there is no
        // language manager.
        title->SetText(languages != nullptr
                           ? languages->GetLockit("chapter", {Helper::ToRomanNumber(chapter.Order)})
                           : Helper::ToRomanNumber(chapter.Order));
    }
    if (engine::Image* image = _storyPartImage.Get()) {
        engine::SpritePtr sprite;
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            sprite = assets->GetSpriteFromAtlas(
                std::string(LibraryManager::IMAGES_SPRITE_ATLAS_NAME), chapter.Image);
        }
        image->SetSprite(sprite);
        // With no sprite the image is switched off, so no empty box is drawn in the frame.
        image->SetEnabled(sprite != nullptr);
    }
    _storyText = LibraryManager::GetStoryText(chapter.Id, part.Id).value_or(std::string());
    if (_storyText.empty()) {
        engine::Log::Warn("library: no text for \"{}\" / \"{}\"", chapter.Id, part.Id);
    }
    SetShown(_readingModePanel, false);
    engine::Text* text = _storyPartText.Get();
    // A negative setting counts as 0; cast directly to size_t it would wrap to a huge number and
    // the whole text would appear at once.
    const size_t start = static_cast<size_t>(std::max(0, _startChars));
    // Cancels a reveal left from an earlier Create, which would otherwise show the new text in
    // full ahead of time.
    StopRoutine(_wholeText);
    // Cuts by decoded characters and not by bytes, so a multi-byte letter is never split. At the
    // default of 350, a text of 1000 characters shows 350 and the rest 1.2 seconds later, while
    // one of exactly 350 is shown whole at once.
    const std::u32string characters = engine::Utf8::Decode(_storyText);
    if (characters.size() > start) {
        if (text != nullptr) {
            text->SetText(engine::Utf8::Encode(std::u32string_view(characters).substr(0, start)));
        }
        if (engine::Button* b = _readingModeButton.Get()) {
            b->gameObject()->SetActive(false);
        }
        if (engine::Button* b = _rewardForReadingButton.Get()) {
            b->gameObject()->SetActive(false);
        }
        _wholeText = Invoke(_showWindowAnimationTime, [this] { ShowWhole(); });
    } else {
        ShowWhole();
    }
    _collectId = LibraryManager::CollectId(chapter.Id, part.Id);
    const std::string amount = std::to_string(part.RewardAmount());
    for (const auto& label : {_rewardForReadingValueText, _readingModeRewardForReadingValueText}) {
        if (engine::Text* t = label.Get()) {
            t->SetText(amount);
        }
    }
    // A reward collected earlier leaves both buttons grey and disabled from the start.
    SetRewardButtons(!LibraryManager::IsRewardCollected(chapter.Id, part.Id));
}

// Reached directly for short texts and by the timer for long ones. It also brings back the buttons
// Create hid, so reading mode and the page's reward can't be used before the text is complete.
void LibraryBookWindow::ShowWhole() {
    if (engine::Text* text = _storyPartText.Get()) {
        text->SetText(_storyText);
    }
    if (engine::Button* b = _readingModeButton.Get()) {
        b->gameObject()->SetActive(true);
    }
    if (engine::Button* b = _rewardForReadingButton.Get()) {
        b->gameObject()->SetActive(true);
    }
}

// Keeps the page's button and the reading mode's button in step, as they stand for the same
// one-time reward. If the sprite is missing the old face stays, but the button is still enabled or
// disabled.
void LibraryBookWindow::SetRewardButtons(bool enabled) {
    engine::SpritePtr sprite;
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        sprite = assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                   enabled ? "pink_button" : "grey_button");
    }
    for (const auto& button : {_rewardForReadingButton, _readingModeRewardForReadingButton}) {
        if (engine::Button* b = button.Get()) {
            b->SetInteractable(enabled);
            if (auto* face = b->gameObject()->GetComponent<engine::Image>(); face && sprite) {
                face->SetSprite(sprite);
            }
        }
    }
}

// The panel's active state is the only record of the mode, so there is no separate flag to keep in
// step with it.
bool LibraryBookWindow::IsReadingMode() const {
    const engine::GameObject* panel = _readingModePanel.Get();
    return panel != nullptr && panel->activeSelf();
}

// Copies the text from the page into the large panel each time it opens, falling back to
// _storyText if the page's label is gone. The back button stays disabled until HideReadingMode or
// Hide releases it.
void LibraryBookWindow::ShowReadingMode() {
    GameManager::DisableBackButton = true;
    if (UIController* ui = MapServices::Ui("SetTopPanelButtonsVisibility")) {
        ui->SetTopPanelButtonsVisibility(false, false);
    }
    if (engine::Text* label = _readingModeStoryPartText.Get()) {
        const engine::Text* shown = _storyPartText.Get();
        label->SetText(shown != nullptr ? shown->text() : _storyText);
    }
    SetShown(_readingModePanel, true);
}

void LibraryBookWindow::HideReadingMode() {
    GameManager::DisableBackButton = false;
    if (UIController* ui = MapServices::Ui("SetTopPanelButtonsVisibility")) {
        // The same button setting TopBar made when the window opened.
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    SetShown(_readingModePanel, false);
}

void LibraryBookWindow::CollectRewardForReading() {
    LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr || !library->CurrentChapter || !library->CurrentPart) {
        return;
    }
    const bool readingMode = IsReadingMode();
    // A copy, because the resource and amount are still needed after the call below, which works
    // on the library that owns the current part.
    const LibraryPart part = *library->CurrentPart;
    // When the library refuses the reward, the buttons are disabled and no animation plays.
    if (!library->CollectRewardForReading(*library->CurrentChapter, part, readingMode)) {
        SetRewardButtons(false);
        return;
    }
    // The flying reward starts from the button of the current mode. The library has already
    // accepted the collection by now, so without a map only the animation is lost.
    engine::Button* pressed =
        readingMode ? _readingModeRewardForReadingButton.Get() : _rewardForReadingButton.Get();
    if (MapController* map = GameManager::MapController.Get(); map != nullptr && pressed) {
        map->MakeBoughtResourceAnimation(pressed->transform()->position(), part.RewardResource(),
                                         part.RewardAmount(), true);
    } else {
        GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
    }
    SetRewardButtons(false);
}

void LibraryBookWindow::Hide() {
    // Makes the reading time go out once for each Show, even if Hide is called again or without
    // one.
    if (_shown) {
        _shown = false;
        const double seconds = engine::Time::time() - _startReadingTime;
        // Rounds to whole seconds: 12.6 is reported as 13. In the default rounding mode an exact
        // half goes to the even number, so 2.5 becomes 2.
        LibraryManager::ReportReadingTime(static_cast<int32_t>(std::nearbyint(seconds)));
    }
    // The window can be hidden with reading mode still open, and HideReadingMode isn't called
    // then, so the global back-button flag has to be lowered here.
    if (IsReadingMode()) {
        GameManager::DisableBackButton = false;
        SetShown(_readingModePanel, false);
    }
    // UnloadAssets empties _storyText below, so a reveal firing later would overwrite the page
    // with nothing and show the buttons again.
    StopRoutine(_wholeText);
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    StandardTopBar();
    UnloadAssets();
}

// Drops only this window's own text. The atlas is left alone because it belongs to the person
// loaded by LibraryWindow.
void LibraryBookWindow::UnloadAssets() {
    _storyText.clear();
}

void LibraryBookWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

// The locked window.

void LibraryLockedWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    TopBar({Resources::MAIN_CURRENCY, Resources::SPECIAL_CURRENCY, Resources::ENERGY,
            Resources::STARS, Resources::PRESTIGE});
}

void LibraryLockedWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    StandardTopBar();
}

void LibraryLockedWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

// Sends the player to the sector named in the library's unlock requirements. It needs both the
// library and the map; if either is absent it logs which one and leaves the window open.
void LibraryLockedWindow::GoToLibrary() {
    const LibraryManager* library = GameManager::LibraryManager.Get();
    MapController* map = GameManager::MapController.Get();
    if (library == nullptr || map == nullptr) {
        GameManager::LogEmptySlot(library == nullptr ? "LibraryManager" : "MapController",
                                  "GotoPlaceWithAnimation");
        return;
    }
    MapController::AnimationData data;
    data.SectorId = library->GetUnlockRequirements().SectorId;
    data.DisplayUpgradeWindow = true;
    data.DisplayChangingWindow = false;
    data.DisplayUnlockWindow = true;
    // Asks the map to remove this window as part of the move, so there is no RemoveWindow call
    // here as there is in Close.
    data.RemoveCurrentWindow = true;
    map->GotoPlaceWithAnimation(data);
}

}  // namespace game
