/*
 * Fills one row of the all-levels list by showing one of its sub-views and hiding the others.
 * SetLocation has to come first, because the Show methods, the star lookup and GoToLocation read
 * the location and sector id it stores. Completed and current rows share one path with HO rewards
 * and stars, while the next row shows the missing prestige and greyed level-up rewards. Each fill
 * clears what the previous one left, so a row can be reused for another location.
 */
#include "game/map/prestige/PrestigeSlotAll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/save/PlayerManager.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// A part that was not wired is skipped, so callers need no checks.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(shown);
    }
}

// Returns a reference into the given location, which must outlive its use. The flags are tested in
// order, so the first one set decides.
const std::vector<SceneReward>& LevelUpRewards(const Location& location) {
    // Static, so the reference to the empty list stays valid after the return.
    static const std::vector<SceneReward> kNone;
    if (location.isHO) {
        return location.hoLocation.levelUpRewards;
    }
    if (location.isCutscene) {
        return location.cutsceneLocation.levelUpRewards;
    }
    if (location.isMiniGame) {
        return location.miniGameLocation.levelUpRewards;
    }
    return kNone;
}

}  // namespace

// Copies the location, so the caller's object need not live on. A null pointer leaves an empty
// location and makes GoToLocation do nothing. No sub-view changes here apart from the badge; a
// Show call must follow.
void PrestigeSlotAll::SetLocation(const Location* location, const std::string& sectorId) {
    hasLocation_ = location != nullptr;
    _location = location != nullptr ? *location : Location{};
    _sectorId = sectorId;
    bool newMode = false;
    if (location != nullptr) {
        const ContentManager* content = GameManager::ContentManager.Get();
        // The badge shows when one of the map's hoModes entries names this location; missing
        // content or no feature for the map counts as no.
        const AdditionalFeature* feature =
            content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
        if (feature != nullptr) {
            newMode = std::any_of(feature->hoModes.begin(), feature->hoModes.end(),
                                  [&](const HoModeData& m) { return m.locationId == location->id; });
        }
    }
    // Runs for a null location too, so a reused row loses an old badge.
    SetShown(newModeBadge, newMode);
}

void PrestigeSlotAll::HideAll() {
    for (View* view : {&_completed, &_current, &_next}) {
        SetShown(view->slot, false);
    }
    SetShown(_comingSoonSlot, false);
}

// May return null; FillHead passes that on to the image, so a reused row does not keep the old
// picture.
engine::SpritePtr PrestigeSlotAll::GetLocationSprite(const Location& location) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    engine::SpritePtr sprite =
        assets->GetSprite(ResourceLoader::LoaderType::CHANGING, location.id + "_unlocked");
    // Puzzles share one picture in the list's atlas.
    if (!sprite && location.isMiniGame) {
        sprite = assets->GetSprite(ResourceLoader::LoaderType::CHANGING, "minigra_unlocked");
    }
    return sprite;
}

// Hides every sub-view before showing the given one, so two are never left on together.
void PrestigeSlotAll::FillHead(View& view) {
    HideAll();
    SetShown(view.slot, true);
    if (engine::Text* level = view.levelText.Get()) {
        level->SetText(fmt::format("{}", _location.prestigeLevel));
    }
    if (engine::Text* name = view.nameText.Get()) {
        name->SetText(MapServices::Lockit(_location.id));
    }
    if (engine::Image* picture = view.image.Get()) {
        picture->SetSprite(GetLocationSprite(_location));
    }
}

// Only HO locations place reward rows here. One with three shown rewards returns 3 and keeps the
// title; a cutscene returns 0, which hides the title over an empty panel.
void PrestigeSlotAll::ShowPlayable(View& view) {
    FillHead(view);
    const int32_t placed = SetupResources(view.resourcesPanel.Get(), _location, false, false, true);
    SetupStars(view.stars, view.panelAllStars.Get());
    SetShown(view.rewardsTitle, placed > 0);
}

void PrestigeSlotAll::ShowComplete() {
    ShowPlayable(_completed);
}

void PrestigeSlotAll::ShowCurrent() {
    ShowPlayable(_current);
}

void PrestigeSlotAll::ShowNext() {
    FillHead(_next);
    if (engine::Text* title = _next.titleText.Get()) {
        // With 120 required and 85 owned the title says 35. The difference is not clamped, so this
        // view suits a location whose requirement is still above the player's prestige.
        const int32_t missing = ContentManager::GetLocationPrestige(_location) -
                                MapServices::Have(Config::Resources::PRESTIGE);
        const LanguageManager* language = GameManager::LanguageManager.Get();
        title->SetText(language != nullptr
                           ? language->GetLockit("prestige_info", {fmt::format("{}", missing)})
                           : fmt::format("{}", missing));
    }
    // Takes the level-up rewards instead of the HO ones and greys them, as they are not earned
    // yet.
    SetupResources(_next.resourcesPanel.Get(), _location, false, true, false);
}

void PrestigeSlotAll::ShowComingSoon() {
    HideAll();
    SetShown(_comingSoonSlot, true);
}

void PrestigeSlotAll::GoToLocation() {
    if (!hasLocation_) {
        return;
    }
    // Copied before the windows are removed, since this row may go with them.
    const std::string id = _location.id;
    WindowHelpers::RemoveWindow();
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindowType<ChangingWindow>();
    }
    if (MapController* map = MapServices::Map("GoToLocationWithAnimation")) {
        map->GoToLocationWithAnimation(id);
    }
}

// Returns the number of reward rows chosen, or 0 without a panel. The panel is emptied before the
// kind of location is checked, so an early return leaves no old rows behind.
int32_t PrestigeSlotAll::SetupResources(engine::RectTransform* panel, const Location& location,
                                        bool markAsCollected, bool grayout, bool showHoRewards) {
    if (panel == nullptr) {
        return 0;
    }
    for (engine::Transform* child : panel->children()) {
        // Out of view now; the objects go at the end of the frame.
        child->gameObject()->SetActive(false);
        // As the removal is deferred, the child list does not change while the loop walks it.
        engine::Destroy(child->gameObject());
    }
    if (!showHoRewards) {
        std::vector<SceneReward> rows;
        for (const SceneReward& r : LevelUpRewards(location)) {
            // Entries without a resource are dropped before placing, so they leave no gaps and do
            // not count.
            if (r.resource != Config::Resources::NONE) {
                rows.push_back(r);
            }
        }
        SetupRewards(panel, rows, markAsCollected, grayout);
        return static_cast<int32_t>(rows.size());
    }
    if (!location.isHO) {
        return 0;
    }
    // The same pick as the location list: no empty or side coin rows, main first, five at most.
    const std::vector<SceneReward> rows = ChangingSlot::ShownRewards(location.hoLocation);
    SetupRewards(panel, rows, markAsCollected, grayout);
    return static_cast<int32_t>(rows.size());
}

void PrestigeSlotAll::SetupRewards(engine::RectTransform* panel,
                                   const std::vector<SceneReward>& rewards, bool markAsCollected,
                                   bool grayout) {
    // Calling an empty std::function would throw, so an unset template places nothing.
    if (panel == nullptr || !rewardTemplate) {
        return;
    }
    // Centres the row: three rewards start at -100 and give -100, 0, 100; five start at -200. For
    // an empty list size() - 1 wraps round, but the loop does not run and the value goes unused.
    const float first = -0.5f * RewardPitch * static_cast<float>(rewards.size() - 1);
    for (size_t i = 0; i < rewards.size(); ++i) {
        ResourceAmountViewer* viewer = rewardTemplate(panel);
        if (viewer == nullptr) {
            continue;
        }
        if (auto* rt = dynamic_cast<engine::RectTransform*>(viewer->transform())) {
            rt->SetAnchoredPosition({first + RewardPitch * static_cast<float>(i), 0.0f});
        }
        viewer->UpdateView(rewards[i].resource, rewards[i].value, rewards[i].main);
        if (markAsCollected) {
            viewer->MarkAsCollected();
        }
        if (grayout) {
            viewer->Grayout();
        }
    }
}

// Resets everything before any early return, so a reused row shows empty stars unless a score
// fills them.
void PrestigeSlotAll::SetupStars(const std::vector<engine::Ref<engine::Image>>& images,
                                 engine::GameObject* badge) {
    if (badge != nullptr) {
        badge->SetActive(false);
    }
    for (const auto& ref : images) {
        if (engine::Image* image = ref.Get()) {
            image->SetFillAmount(0.0f);
            // The holder is switched, not just the fill image, so other kinds of location show no
            // empty star outlines.
            if (engine::Transform* holder = image->transform()->parent()) {
                holder->gameObject()->SetActive(_location.isHO);
            }
        }
    }
    if (!_location.isHO) {
        return;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    // Without a record there is no score to show, and the stars stay empty.
    if (player == nullptr ||
        player->GetLocationData(GameManager::MapId, _sectorId, _location.id) == nullptr) {
        return;
    }
    std::vector<int32_t> thresholds;
    for (int32_t s : _location.hoLocation.stars) {
        // Negative entries are not thresholds: {100, 200, -1} gives two, and a third star image
        // stays empty.
        if (s >= 0) {
            thresholds.push_back(s);
        }
    }
    // Filled as the location list fills them: a star counts once the score passes it.
    const std::vector<float> fills = ChangingSlot::StarFills(
        player->GetTotalScore(GameManager::MapId, _sectorId, _location.id), thresholds);
    // Bounded by both lists, as the images and thresholds may differ in number.
    for (size_t i = 0; i < images.size() && i < fills.size(); ++i) {
        if (engine::Image* image = images[i].Get()) {
            image->SetFillAmount(fills[i]);
        }
    }
    // The badge needs the last star full. The empty check must come first, because back() on an
    // empty vector is undefined.
    if (badge != nullptr && !fills.empty() && fills.back() >= 1.0f) {
        badge->SetActive(true);
    }
}

}  // namespace game
