/*
 * Runs the panel for the selected sector: its slide in and out, its buttons and the music that
 * goes with it. Awake notes the resting positions and wires the buttons. Show remembers the sector
 * and calls UpdateView, which gathers a ViewState from the content and the upgrade rules for
 * ApplyView to turn into visible parts. While the panel is enabled, upgrade events for the same
 * sector run that path again. Both slides share one list of tweens, and each kills what the other
 * left running.
 */
#include "game/map/SectorActionsPanel.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

#include <type_traits>

namespace game {
namespace {

// Takes a reference either to an object or to a component on one. The choice is made at compile
// time, so the branch that does not fit T is never instantiated. An empty reference is ignored,
// which lets the panel be built without some of its parts.
template <typename T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c->SetActive(shown);
        } else {
            c->gameObject()->SetActive(shown);
        }
    }
}

std::string Lockit(const std::string& id) {
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        return language->GetLockit(id);
    }
    GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    return id;
}

}  // namespace

void SectorActionsPanel::PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Music is stopped before the map's is started, so the sector's tune does not play on beneath it.
// The controller picks the map music when there is one; otherwise the audio manager is asked
// directly.
void SectorActionsPanel::RestartMapMusic() {
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio == nullptr) {
        GameManager::LogEmptySlot("AudioManager", "StopAll");
        return;
    }
    audio->StopAll(Sound::Type::Music);
    if (MapController* map = GameManager::MapController.Get()) {
        map->StartMapMusic(false);
    } else {
        audio->PlayMapMusic(false, 0.0f);
    }
}

void SectorActionsPanel::Awake() {
    // The positions have to be read before any slide moves the panels, since both slides aim at
    // the values stored here.
    TakePositions();
    if (engine::Button* b = playButton.Get()) {
        b->SetListener([this] { ShowChangingWindow(); });
    }
    if (engine::Button* b = upgradeButton.Get()) {
        b->SetListener([this] { ShowUpgradeWindow(); });
    }
    if (engine::Button* b = speedUpButton.Get()) {
        b->SetListener([this] { SpeedUpUpgrade(); });
    }
    if (engine::Button* b = closeButton.Get()) {
        b->SetListener([this] { Close(); });
    }
}

// Reads where each panel rests and works out its hidden place: the main and bottom panels drop,
// the left one moves further left and the right one further right. Runs once only, because a
// second pass would take the lowered panel for its resting place and lower it by PanelDrop again.
void SectorActionsPanel::TakePositions() {
    if (positionsTaken_) {
        return;
    }
    positionsTaken_ = true;
    // Null when the object has no RectTransform; the panel's own movement is then left out and the
    // rest still works.
    myRectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (engine::RectTransform* rt = myRectTransform.Get()) {
        upPosition = rt->anchoredPosition();
        downPosition = {upPosition.x, upPosition.y - PanelDrop};
    }
    if (engine::RectTransform* rt = bottomPanelRectTransform.Get()) {
        bottomUpPosition = rt->anchoredPosition();
        bottomDownPosition = {bottomUpPosition.x, bottomUpPosition.y - BottomDrop};
    }
    if (engine::RectTransform* rt = leftPanelRectTransform.Get()) {
        leftUpPosition = rt->anchoredPosition();
        leftDownPosition = {leftUpPosition.x - SideShift, leftUpPosition.y};
    }
    if (engine::RectTransform* rt = rightPanelRectTransform.Get()) {
        rightUpPosition = rt->anchoredPosition();
        rightDownPosition = {rightUpPosition.x + SideShift, rightUpPosition.y};
    }
    if (engine::RectTransform* rt = myRectTransform.Get()) {
        // Only the panel itself starts hidden, and only after its raised position was stored; the
        // other three stay where they are until SlideUp.
        rt->SetAnchoredPosition(downPosition);
    }
}

void SectorActionsPanel::OnEnable() {
    EventManager* events = GameManager::EventManager.Get();
    // Without the event manager the panel still works but changes only when Show is called.
    if (events == nullptr) {
        return;
    }
    auto refresh = [this](const std::string& mapId, const std::string& sectorId) {
        RefreshFor(mapId, sectorId);
    };
    subscriptions_.push_back(events->OnUpgradeSectorBegin.Subscribe(refresh));
    // This event carries an extra flag the view has no use for, so a small wrapper drops it and
    // calls the same refresh.
    subscriptions_.push_back(events->OnUpgradeSectorFinish.Subscribe(
        [refresh](const std::string& m, const std::string& s, bool) { refresh(m, s); }));
    subscriptions_.push_back(events->OnUpgradeSectorTimeFinish.Subscribe(refresh));
}

void SectorActionsPanel::OnDisable() {
    // The handlers capture this panel, and OnEnable adds a fresh set each time; keeping the old
    // ones would refresh the view several times for one event.
    subscriptions_.clear();
}

void SectorActionsPanel::OnDestroy() {
    // The completion callbacks capture this panel, so no tween may outlive it.
    KillTweens();
    subscriptions_.clear();
}

// Events arrive for every sector of every map, and only those for the one held in currentMapSector
// matter. Hide does not clear that field, so a hidden panel keeps itself up to date as well.
void SectorActionsPanel::RefreshFor(const std::string& mapId, const std::string& sectorId) {
    MapSector* shown = currentMapSector.Get();
    if (shown != nullptr && mapId == GameManager::MapId && sectorId == shown->Id()) {
        UpdateView(GameManager::MapId, sectorId);
    }
}

void SectorActionsPanel::KillTweens() {
    for (const engine::TweenHandle& t : tweens_) {
        t.Kill();
    }
    tweens_.clear();
}

// Plays in two stages: the side and bottom panels leave together, and the panel rises once the
// bottom one is gone, so the full move takes twice AnimTime. Killing the old tweens first keeps an
// unfinished SlideDown from pulling the same panels the other way.
void SectorActionsPanel::SlideUp() {
    KillTweens();
    engine::RectTransform* panel = myRectTransform.Get();
    engine::RectTransform* bottom = bottomPanelRectTransform.Get();
    if (engine::RectTransform* left = leftPanelRectTransform.Get()) {
        tweens_.push_back(engine::UiTweens::AnchoredPosition(left, leftDownPosition, AnimTime)
                              .SetEase(engine::EaseType::InBack)
                              .Handle());
    }
    if (engine::RectTransform* right = rightPanelRectTransform.Get()) {
        tweens_.push_back(engine::UiTweens::AnchoredPosition(right, rightDownPosition, AnimTime)
                              .SetEase(engine::EaseType::InBack)
                              .Handle());
    }
    auto raisePanel = [this, panel] {
        // Runs a whole animation later, when the panel may be gone; the stored reference is tested
        // again before the captured pointer is used.
        if (panel != nullptr && myRectTransform) {
            tweens_.push_back(engine::UiTweens::AnchoredPosition(panel, upPosition, AnimTime)
                                  .SetEase(engine::EaseType::OutBack)
                                  .Handle());
        }
    };
    if (bottom != nullptr) {
        tweens_.push_back(engine::UiTweens::AnchoredPosition(bottom, bottomDownPosition, AnimTime)
                              .SetEase(engine::EaseType::InBack)
                              .OnComplete(raisePanel)
                              .Handle());
    } else {
        // With no bottom panel there is no tween to wait for, so the panel rises at once.
        raisePanel();
    }
}

// The reverse order of SlideUp: the panel drops first, and only then do the other three return,
// all at the same time.
void SectorActionsPanel::SlideDown() {
    KillTweens();
    engine::RectTransform* panel = myRectTransform.Get();
    auto raiseHud = [this] {
        // The references are read when the callback runs and not when it is made, so a panel
        // removed in the meantime is skipped.
        const std::pair<engine::RectTransform*, engine::Vec2> back[] = {
            {bottomPanelRectTransform.Get(), bottomUpPosition},
            {leftPanelRectTransform.Get(), leftUpPosition},
            {rightPanelRectTransform.Get(), rightUpPosition}};
        for (const auto& [rt, to] : back) {
            if (rt != nullptr) {
                tweens_.push_back(engine::UiTweens::AnchoredPosition(rt, to, AnimTime)
                                      .SetEase(engine::EaseType::OutBack)
                                      .Handle());
            }
        }
    };
    if (panel != nullptr) {
        tweens_.push_back(engine::UiTweens::AnchoredPosition(panel, downPosition, AnimTime)
                              .SetEase(engine::EaseType::InBack)
                              .OnComplete(raiseHud)
                              .Handle());
    } else {
        raiseHud();
    }
}

// Without a sector object the panel falls back to the id in GameManager::SectorId, and later
// events no longer refresh it because there is nothing to compare them with. With animate false
// the contents change but the panel stays where it is.
void SectorActionsPanel::Show(MapSector* mapSector, bool animate) {
    PlaySound(Sound::SectorSelect);
    if (animate) {
        SlideUp();
    }
    currentMapSector = mapSector;
    const std::string sectorId = mapSector != nullptr ? mapSector->Id() : GameManager::SectorId;
    if (engine::Text* name = sectorNameText.Get()) {
        name->SetText(Lockit(sectorId));
    }
    UpdateView(GameManager::MapId, sectorId);

    // Checked only after the view is filled, so without audio just the music is lost.
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio == nullptr) {
        GameManager::LogEmptySlot("AudioManager", "StopAll");
        return;
    }
    audio->StopAll(Sound::Type::Music);
    std::string music;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (const Sector* sector = content->GetSector(GameManager::MapId, sectorId)) {
            music = sector->sectorMusicId;
        }
    }
    // The sector's own music wins. A sector without any, or one the content does not know, gets
    // the map's music in the same way as RestartMapMusic.
    if (!music.empty()) {
        audio->PlaySound(music, 0.0f);
    } else if (MapController* map = GameManager::MapController.Get()) {
        map->StartMapMusic(false);
    } else {
        audio->PlayMapMusic(false, 0.0f);
    }
}

// Slides away and brings the map music back, but neither deactivates the object nor forgets the
// sector.
void SectorActionsPanel::Hide(bool animate) {
    PlaySound(Sound::SectorDeselect);
    if (animate) {
        SlideDown();
    }
    RestartMapMusic();
}

void SectorActionsPanel::SetActivity(bool isActive) {
    gameObject()->SetActive(isActive);
}

void SectorActionsPanel::ShowChangingWindow() {
    PlaySound(Sound::ButtonClick);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowChangingWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowChangingWindow");
    }
}

void SectorActionsPanel::ShowUpgradeWindow() {
    if (WindowManager* windows = GameManager::WindowManager.Get();
        windows != nullptr && windows->HasWindows()) {
        return;
    }
    PlaySound(Sound::ButtonClick);
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowSectorUpgradeWindow");
        return;
    }
    // Stays false when the content or the sector is missing, which leads to the ordinary upgrade
    // window.
    bool building = false;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (const Sector* sector = content->GetSector(GameManager::MapId, GameManager::SectorId)) {
            building = sector->isBuildingUpgrade;
        }
    }
    if (building) {
        ui->ShowSectorBuildingUpgradeWindow();
    } else {
        ui->ShowSectorUpgradeWindow();
    }
}

void SectorActionsPanel::SpeedUpUpgrade() {
    PlaySound(Sound::ButtonClick);
    MapSector* shown = currentMapSector.Get();
    const std::string sectorId = shown != nullptr ? shown->Id() : GameManager::SectorId;
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSpeedUpUpgradeWindow(sectorId);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowSpeedUpUpgradeWindow");
    }
}

// The panel does not hide itself here; it asks the map controller to drop the selection, so that
// the selection stays in one place.
void SectorActionsPanel::Close() {
    if (MapController* map = GameManager::MapController.Get()) {
        map->Deselect(false);
    } else {
        GameManager::LogEmptySlot("MapController", "Deselect");
    }
}

// Collects the facts first and leaves all drawing to ApplyView. Whatever cannot be looked up keeps
// the default in ViewState.
void SectorActionsPanel::UpdateView(const std::string& mapId, const std::string& sectorId) {
    ViewState state;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (const Sector* sector = content->GetSector(mapId, sectorId)) {
            state.hasLocations = !sector->locations.empty();
        }
    }
    if (const UpgradeManager* upgrades = GameManager::UpgradeManager.Get()) {
        state.next = upgrades->HasNextUpgradeLevel(mapId, sectorId);
        state.running = upgrades->IsUpgradeInProgress(mapId, sectorId);
        state.rest = upgrades->GetRestUpgradeTime(mapId, sectorId);
        // The prestige of the sector shown, as the speed-up window reads it.
        const std::vector<SectorUpgradeReward> rewards =
            upgrades->GetNextUpgradeLevelRewards(mapId, GameManager::SectorId);
        // Only the first reward is read; an empty list shows as +0.
        state.nextPrestige = rewards.empty() ? 0 : rewards.front().value;
    } else {
        // Without the upgrade rules the panel shows a sector with nothing to upgrade.
        GameManager::LogEmptySlot("UpgradeManager", "HasNextUpgradeLevel");
    }
    ApplyView(state);
}

void SectorActionsPanel::ApplyView(const ViewState& state) {
    // A running upgrade has three cases by its rest time. With 30 left the speed-up view is shown;
    // at 0 there is neither speed-up nor claim; at -1 the time is over and the result waits to be
    // claimed.
    const bool speedUp = state.running && state.rest >= 1;
    if (speedUp) {
        SetContentHeight(UpgradeHeight);
        SetShown(prestigePanel, true);
        if (engine::Text* value = prestigeValue.Get()) {
            value->SetText(fmt::format("+{}", state.nextPrestige));
        }
        SetShown(speedUpButton, true);
        SetShown(titleText, true);
        SetShown(iconImage, true);
        SetShown(premiumTitleText, false);
        SetShown(premiumIconImage, false);
        if (engine::Image* currency = speedUpCurrencyImage.Get()) {
            ContentManager* content = GameManager::ContentManager.Get();
            AssetManager* assets = GameManager::AssetManager.Get();
            const Resource* r = content != nullptr
                                    ? content->GetResource(Config::Resources::SPECIAL_CURRENCY)
                                    : nullptr;
            engine::SpritePtr icon =
                r != nullptr && assets != nullptr
                    ? assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, r->image)
                    : nullptr;
            // Without the resource icons the panel keeps the gem it was built with.
            if (icon) {
                currency->SetSprite(icon);
            }
        }
        SetShown(upgradeButton, false);
    } else {
        SetContentHeight(MainHeight);
        SetShown(speedUpButton, false);
        // Hidden during a running upgrade even if a further level exists, so a second one cannot
        // be started from here.
        SetShown(upgradeButton, state.next && !state.running);
        SetShown(prestigePanel, false);
    }
    // Depends on the sector's locations alone, so play stays on offer while an upgrade is running.
    SetShown(playButton, state.hasLocations);
    const bool claim = state.running && state.rest < 0;
    if (engine::Text* label = noSectorGraphicText.Get()) {
        label->SetText(Lockit(claim ? "claim_collect" : "no_sector_graphics"));
        // The text fills the gap when there is nothing to play. Without locations it stays hidden
        // while a next level exists, shows "no_sector_graphics" when none is left, and shows
        // "claim_collect" once the rest time is below zero, whatever the next level. With
        // locations it is hidden in every case.
        label->gameObject()->SetActive(!state.hasLocations && (!state.next || claim));
    }
}

void SectorActionsPanel::SetContentHeight(float height) {
    if (engine::RectTransform* rt = contentImageRectTransform.Get()) {
        // Only the height changes; the width is read back and kept.
        rt->SetSizeDelta({rt->sizeDelta().x, height});
    }
}

// Moves the buttons and the text together, with the text always OffsetNoGraphicText away from y,
// and leaves both x positions alone.
void SectorActionsPanel::SetButtonsPanelYPosition(float y) {
    if (engine::RectTransform* rt = buttonsPanel.Get()) {
        rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    }
    if (engine::Text* label = noSectorGraphicText.Get()) {
        if (auto* rt = label->rectTransform()) {
            rt->SetAnchoredPosition({rt->anchoredPosition().x, y + OffsetNoGraphicText});
        }
    }
}

}  // namespace game
