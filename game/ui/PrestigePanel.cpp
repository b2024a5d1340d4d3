/*
 * Turns the player's prestige into a level number, a progress bar and a count of what is missing,
 * and starts the level-up step. Awake collects the thresholds; Start and later prestige changes
 * lead to UpdateView, which reads the previous state back from the widgets and takes one of two
 * paths. On the same level the bar moves to its new share; on a new level it fills up, restarts
 * from zero and only then shows the new number. Both paths can end in OnLevelReached, which
 * compares with the saved player level. The tween callbacks read the fields UpdateView has set.
 */
#include "game/ui/PrestigePanel.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/OrvoManager.h"
#include "game/social/FacebookController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {
namespace {

// A missing player manager counts as 0 prestige, which UpdateView treats as nothing to show.
int32_t Prestige() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(Config::Resources::PRESTIGE) : 0;
}

std::string Lockit(const char* id, const std::string& arg) {
    const LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id, {arg}) : arg;
}

std::string FloatText(float v) {
    return fmt::format("{}", v);
}

// The whole piece must be a number. "12a" fails, yet leaves 12 in out, so after a failure out is
// not reliably unchanged; without leading digits it keeps its value.
bool ParseInt(std::string_view s, int32_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// The missing prestige shown: the first blank-separated piece that is a
// number, looking at the first two only.
int32_t ParseShownDiff(const std::string& text) {
    // "35 left" and "Need 35 more" both give 35, while in "You still need 35" the number is the
    // fourth piece and the result is 0.
    const size_t blank = text.find(' ');
    int32_t v = 0;
    if (ParseInt(std::string_view(text).substr(0, blank), v)) {
        return v;
    }
    if (blank != std::string::npos) {
        std::string_view rest = std::string_view(text).substr(blank + 1);
        if (ParseInt(rest.substr(0, rest.find(' ')), v)) {
            return v;
        }
    }
    return 0;
}

// The returned pointer refers to buf, so the rows last only until the next call with the same
// buffer. Null means the location is of none of the three kinds and has no requirements to read.
const std::vector<UnlockLocationRequirement>* RequirementsOf(
    const Location& location, std::vector<UnlockLocationRequirement>& buf) {
    if (location.isHO) {
        buf = location.hoLocation.GetUnlockRequirements();
    } else if (location.isCutscene) {
        buf = location.cutsceneLocation.GetUnlockRequirements();
    } else if (location.isMiniGame) {
        buf = location.miniGameLocation.GetUnlockRequirements();
    } else {
        return nullptr;
    }
    return &buf;
}

}  // namespace

std::vector<int32_t> PrestigePanel::BuildThresholds() {
    std::vector<int32_t> out;
    const ContentManager* content = GameManager::ContentManager.Get();
    const std::vector<Sector>* sectors =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (sectors == nullptr) {
        return out;
    }
    std::vector<UnlockLocationRequirement> buf;
    for (const Sector& sector : *sectors) {
        for (const Location& location : sector.locations) {
            const auto* rows = RequirementsOf(location, buf);
            if (rows == nullptr) {
                continue;
            }
            for (const UnlockLocationRequirement& row : *rows) {
                // Only the first prestige row of a location counts; the break skips any further
                // ones.
                if (row.resource == Config::Resources::PRESTIGE) {
                    out.push_back(row.value);
                    break;
                }
            }
        }
    }
    // unique removes adjacent duplicates only, so the sort has to come first. Needs of 10, 0, 10
    // and 25 become {0, 10, 25}, which makes three levels.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The list must not be empty and must be ascending. With {0, 10, 25}, prestige 4 gives level 1 and
// next 10, 12 gives level 2 and next 25, and 40 is capped to 25 and gives level 3 and next 25.
// Landing exactly on 10 gives level 2 with 10 itself as next. The first threshold is not compared,
// so anything below the second is level 1.
std::pair<int32_t, int32_t> PrestigePanel::ComputeLevel(const std::vector<int32_t>& t,
                                                        int32_t prestige) {
    const int32_t p = std::min(prestige, t.back());
    for (size_t k = 1; k < t.size(); ++k) {
        if (p < t[k]) {
            return {static_cast<int32_t>(k), t[k]};
        }
        if (p == t[k]) {
            return {static_cast<int32_t>(k + 1), p};
        }
    }
    // Only a list of one threshold gets here: the cap on p makes the loop return by its last step
    // for longer lists.
    return {static_cast<int32_t>(t.size()), t.back()};
}

void PrestigePanel::Awake() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ =
            events->OnResourceChanged.Subscribe([this](Config::Resources r, const std::string& s,
                                                       bool a) { OnResourceChanged(r, s, a); });
    }
    allPrestiges = BuildThresholds();
    // These starting values stay on screen while prestige is 0, because UpdateView then returns
    // without touching the widgets. The count is the full way to the second threshold.
    if (engine::Text* level = prestigeLevelText.Get()) {
        level->SetText("1");
    }
    // Content is meant to give two thresholds; a thinner map shows 0 missing.
    const int32_t second = allPrestiges.size() >= 2 ? allPrestiges[1] : 0;
    SetValueLockit("more", fmt::format("{}", second));
    SetFill(0.0f);
    prestigeLevel = 1;
}

void PrestigePanel::Start() {
    // No tween here: the panel opens on the current state instead of replaying the way to it.
    UpdateView(false);
    if (ShowInfoTooltip) {
        SetInfoTooltipVisibility(true);
    }
}

void PrestigePanel::OnDestroy() {
    // The handler captures this, so it must not stay subscribed once the panel is gone.
    resourceChanged_.Reset();
}

void PrestigePanel::SetValueLockit(const char* lockitId, const std::string& arg) {
    if (engine::Text* t = prestigeValueText.Get()) {
        t->SetText(Lockit(lockitId, arg));
    }
}

void PrestigePanel::SetFill(float value) {
    if (engine::Image* bar = prestigeProgressImage.Get()) {
        bar->SetFillAmount(value);
    }
}

bool PrestigePanel::IsMaxPrestige() const {
    return !allPrestiges.empty() && Prestige() >= allPrestiges.back();
}

void PrestigePanel::UpdateView(bool isTween) {
    const int32_t p = Prestige();
    if (p == 0) {
        return;
    }
    engine::Text* valueText = prestigeValueText.Get();
    const std::string shown = valueText != nullptr ? valueText->text() : std::string();
    // The text on screen doubles as state. OnCompleteSameLevelFillAmount builds the "complete"
    // text from the same newPrestigeDiff, so a match means the top was already shown and there is
    // nothing left to animate.
    if (shown == Lockit("complete", FloatText(newPrestigeDiff))) {
        return;
    }
    const auto n = static_cast<int32_t>(allPrestiges.size());
    int32_t next = 0;
    // ComputeLevel needs a filled list; with fewer than two thresholds the level keeps its value
    // and next stays 0.
    if (n >= 2) {
        std::tie(prestigeLevel, next) = ComputeLevel(allPrestiges, p);
    }
    // A label that does not start with a number leaves 0 here, which is below any level and so
    // counts as a level change.
    int32_t displayed = 0;
    if (engine::Text* level = prestigeLevelText.Get()) {
        ParseInt(level->text(), displayed);
    }
    oldPrestigeDiff = static_cast<float>(ParseShownDiff(shown));
    engine::Image* bar = prestigeProgressImage.Get();
    oldPrestigeFillAmount = bar != nullptr ? bar->fillAmount() : 0.0f;
    // Earlier tweens of this panel write to the same bar and text and would fight with the new
    // ones.
    engine::Tweens::Kill(this);

    // The label changes only when the new-level animation has finished, so an update that
    // interrupts one still finds the old number and takes this path again. The top level is
    // excluded because the code below needs a following threshold. With {0, 10, 25}, prestige 12
    // and "1" on the label, prestigeMax2 becomes 10 and prestigeMax1 25.
    if (displayed < prestigeLevel && prestigeLevel < n) {
        newPrestigeDiff = prestigeMax2 =
            static_cast<float>(allPrestiges[static_cast<size_t>(prestigeLevel - 1)]);
        prestigeMax1 = static_cast<float>(allPrestiges[static_cast<size_t>(prestigeLevel)]);
        newPrestigeFillAmount = 1.0f;
        if (isTween) {
            const float from = oldPrestigeFillAmount;
            // The duration equals the distance left, so the bar moves at one speed: from 0.4 it
            // takes 0.6.
            engine::Tweens::Value(this, from, 1.0f, std::max(0.0f, 1.0f - from), [this](float v) {
                SetFill(v);
            }).OnComplete([this] { OnCompleteNewLevelFillAmount(true); });
        } else {
            SetFill(1.0f);
            OnCompleteNewLevelFillAmount(false);
        }
        return;
    }

    // Past the top threshold nothing is missing: the panel shows "complete", not a negative count.
    const int32_t capped = n >= 1 ? std::min(p, allPrestiges.back()) : p;
    newPrestigeDiff = static_cast<float>(next - capped);
    float target = 1.0f;
    const float missing = static_cast<float>(next - capped);
    if (n >= 2) {
        const int32_t previous = allPrestiges[static_cast<size_t>(prestigeLevel - 1)];
        // Level 1 is measured from zero and not from the first threshold; later levels are
        // measured between their two thresholds. With {0, 10, 25}, prestige 4 misses 6 of 10 and
        // fills 0.4, and prestige 16 misses 9 of 15 and also fills 0.4.
        if (prestigeLevel == 1) {
            target = next > 0 ? 1.0f - missing / static_cast<float>(next) : 1.0f;
        } else if (previous == next) {
            target = 1.0f;
        } else {
            target = 1.0f - missing / static_cast<float>(next - previous);
        }
    }
    newPrestigeFillAmount = target;
    if (isTween) {
        const float from = oldPrestigeFillAmount;
        // A target below the current fill would make the duration negative, so it is raised to 0.
        engine::Tweens::Value(this, from, target, std::max(0.0f, target - from), [this](float v) {
            SetFill(v);
        }).OnComplete([this, target] { OnCompleteSameLevelFillAmount(target); });
    } else {
        OnCompleteSameLevelFillAmount(target);
    }
}

void PrestigePanel::OnCompleteSameLevelFillAmount(float target) {
    SetFill(target);
    // A difference of 0 also occurs exactly on a middle threshold, so the text says "complete"
    // only if the last threshold is reached as well.
    const bool complete = static_cast<int32_t>(newPrestigeDiff) == 0 && IsMaxPrestige();
    SetValueLockit(complete ? "complete" : "more", FloatText(newPrestigeDiff));
    if (engine::Text* level = prestigeLevelText.Get()) {
        level->SetText(fmt::format("{}", prestigeLevel));
    }
    // The top level arrives on this path (it has no next threshold to count
    // towards), yet it is a level like the others: offered or granted once.
    if (allPrestiges.size() >= 2 && prestigeLevel == static_cast<int32_t>(allPrestiges.size())) {
        OnLevelReached();
    }
}

void PrestigePanel::OnCompleteNewLevelFillAmount(bool animate) {
    // Prestige is read again because it may have changed while the bar was filling.
    const auto p = static_cast<float>(Prestige());
    SetFill(0.0f);
    oldPrestigeFillAmount = 0.0f;
    oldPrestigeDiff = newPrestigeDiff;
    newPrestigeDiff = prestigeMax1 - p;
    const float span = prestigeMax1 - prestigeMax2;
    // With thresholds 10 and 25 and prestige 12, 13 of 15 are missing: r is about 0.87 and the new
    // fill about 0.13. Above 1, only the fractional part of r is kept.
    float r = span != 0.0f ? (prestigeMax1 - p) / span : 0.0f;
    if (r > 1.0f) {
        r -= std::floor(r);
    }
    newPrestigeFillAmount = r == 1.0f ? 0.0f : 1.0f - r;
    if (animate) {
        // Count and bar share one duration and so run together; only the bar's tween carries the
        // completion, so the next step is not started twice.
        const double duration = newPrestigeFillAmount;
        engine::Tweens::Value(this, oldPrestigeDiff, newPrestigeDiff, duration, [this](float v) {
            SetValueLockit("more", fmt::format("{}", static_cast<int32_t>(std::lround(v))));
        });
        engine::Tweens::Value(this, 0.0f, newPrestigeFillAmount, duration, [this](float v) {
            SetFill(v);
        }).OnComplete([this] { OnCompleteNewLevelFillAmount2(); });
    } else {
        SetValueLockit("more",
                       fmt::format("{}", static_cast<int32_t>(std::lround(newPrestigeDiff))));
        SetFill(newPrestigeFillAmount);
        OnCompleteNewLevelFillAmount2();
    }
}

void PrestigePanel::OnCompleteNewLevelFillAmount2() {
    if (engine::Text* level = prestigeLevelText.Get()) {
        // The number changes only after the bar has restarted, and UpdateView reads it back to
        // tell whether a level is new.
        level->SetText(fmt::format("{}", prestigeLevel));
    }
    OnLevelReached();
}

void PrestigePanel::OnLevelReached() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    // The saved level is the guard against repeats: this method is reached on ordinary updates
    // too, and a level the player already has is neither offered nor paid again.
    if (player == nullptr || player->PlayerLevel() >= prestigeLevel) {
        return;
    }
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // Without a tutorial manager nothing is running, so the window is offered.
    if (tutorial == nullptr || tutorial->IsAllCompleted()) {
        if (FacebookController* social = GameManager::FacebookController.Get()) {
            social->LogAchievedLevel(prestigeLevel);
        } else {
            GameManager::LogEmptySlot("FacebookController", "LogAchievedLevel");
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportLevelUp(prestigeLevel);
        } else {
            GameManager::LogEmptySlot("OrvoManager", "ReportLevelUp");
        }
        ShowInfoTooltip = true;
        SetInfoTooltipVisibility(true);
        // playerLevel rises with the window's claim.
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowLevelUpWindow(prestigeLevel);
        } else {
            GameManager::LogEmptySlot("UIController", "ShowLevelUpWindow");
        }
        return;
    }
    // Every level crossed pays once, as the window sums them, so a jump over
    // several levels during the tutorial loses none of their rewards.
    const int32_t from = player->PlayerLevel() + 1;
    // The first unpaid level must be read before this call raises the saved one. Going from 1 to 4
    // pays levels 2, 3 and 4.
    player->SetPlayerLevel(prestigeLevel);
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        // The lower bound of 1 keeps a saved level below 0 from asking for the rewards of level 0
        // or less.
        for (int32_t level = std::max(from, 1); level <= prestigeLevel; ++level) {
            for (const SceneReward& row : content->GetLevelRewards(level)) {
                if (row.resource != Config::Resources::NONE) {
                    player->AddResource(row.resource, row.value, {}, true, false, false);
                }
            }
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetLevelRewards");
    }
    // The save comes after the loop, so the raised level and the added resources are stored
    // together.
    player->SaveData();
}

void PrestigePanel::OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                                      bool) {
    if (resource != Config::Resources::PRESTIGE) {
        return;
    }
    // Nobody can see an inactive panel animate, so it is brought up to date at once, without delay
    // or tween.
    if (!gameObject()->activeInHierarchy()) {
        UpdateView(false);
        return;
    }
    // UpdateView reads the prestige when the delay is over, so later changes in the meantime are
    // included.
    engine::Tweens::DelayedCall(this, GetAnimationTime(sectorId), [this] { UpdateView(true); });
}

// The delay is 1.5, or 3.5 for a known sector that has no building upgrade or whose upgrade is
// finished, unless the short-time flag is set. An empty or unknown sector id gives 1.5.
float PrestigePanel::GetAnimationTime(const std::string& sectorId) const {
    if (sectorId.empty()) {
        return 1.5f;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector =
        content != nullptr ? content->GetSector(GameManager::MapId, sectorId) : nullptr;
    if (sector == nullptr) {
        return 1.5f;
    }
    bool finished = false;
    if (const UpgradeManager* upgrades = GameManager::UpgradeManager.Get()) {
        finished = upgrades->IsCurrentSectorBuildingUpgradeFinished(GameManager::MapId, sectorId);
    } else {
        GameManager::LogEmptySlot("UpgradeManager", "IsCurrentSectorBuildingUpgradeFinished");
    }
    float time = 1.5f;
    if ((!sector->isBuildingUpgrade || finished) && !GameManager::ShortTimeOfPrestigeAnimation) {
        time = 3.5f;
    }
    // Though the method is const, it clears this shared flag, so the flag shortens one delay at
    // most. The early returns above leave it set for a later call.
    GameManager::ShortTimeOfPrestigeAnimation = false;
    return time;
}

void PrestigePanel::OnIconTap() {
    WindowHelpers::PlaySound("button_click");
    // With a window open the tap still clicks but does nothing else.
    if (const WindowManager* windows = GameManager::WindowManager.Get();
        windows != nullptr && windows->HasWindows()) {
        return;
    }
    if (MapController* map = GameManager::MapController.Get()) {
        map->Deselect(false);
    } else {
        GameManager::LogEmptySlot("MapController", "Deselect");
    }
    // The flag is static, so clearing it also keeps the bubble hidden in panels created later,
    // until OnLevelReached sets it again.
    ShowInfoTooltip = false;
    SetInfoTooltipVisibility(false);
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowAllLevelsWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowAllLevelsWindow");
    }
    MapServices::ReportToBoth("ReportPrestigeIconClicked",
                              [](AnalyticsReporter& r) { r.ReportPrestigeIconClicked(); });
}

void PrestigePanel::SetInfoTooltipVisibility(bool visible) {
    if (engine::GameObject* bubble = infoTooltip.Get()) {
        bubble->SetActive(visible);
    }
}

}  // namespace game
