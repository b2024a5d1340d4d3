/*
 * Fills one recyclable row of the location list from a Location and the player's optional record
 * of it. Create stores both, wipes what the previous location left, then takes the unlocked or the
 * locked path and finishes with the energy cost. The static rule functions work out costs, star
 * fills and rewards without touching the row, and the fill methods turn their results into visible
 * parts and button handlers. While enabled, the row also listens for the reduced-cost period
 * starting or ending and refreshes its price. The fills switch on only what they need, so they
 * rely on ResetRow having run first.
 */
#include "game/map/changing/ChangingSlot.h"

#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/map/changing/ChangingDataSlot.h"
#include "game/save/PlayerManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// The cut-off of a bar that is not full yet: an unearned star never looks earned.
constexpr float kMaxPartialFill = 0.9f;
constexpr const char* kRewardVideoTimer = "rewardVideoTime";

std::string Lockit(const std::string& id, const std::vector<std::string>& params = {}) {
    const LanguageManager* language = GameManager::LanguageManager.Get();
    // Without a language manager the raw id is shown, so a text is never left with the previous
    // location's caption.
    return language != nullptr ? language->GetLockit(id, params) : id;
}

engine::SpritePtr Sprite(ResourceLoader::LoaderType type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, name) : nullptr;
}

template <typename T>
void SetActive(const engine::Ref<T>& ref, bool active) {
    // An unset or dead reference is skipped, so a row layout may lack parts. The type test has to
    // be made at compile time: a GameObject takes the flag itself, while a component passes it to
    // the object that owns it.
    if (T* c = ref.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c->SetActive(active);
        } else {
            c->gameObject()->SetActive(active);
        }
    }
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) {
        t->SetText(text);
    }
}

void SetAlpha(const engine::Ref<engine::Image>& ref, float alpha) {
    if (engine::Image* image = ref.Get()) {
        image->SetAlpha(alpha);
    }
}

void SetGrey(const engine::Ref<engine::Image>& ref, float amount) {
    if (engine::Image* image = ref.Get()) {
        image->SetGrayscale(amount);
    }
}

void SetPicture(const engine::Ref<engine::Image>& ref, const std::string& name) {
    if (engine::Image* image = ref.Get()) {
        // Assigned even when the lookup gives null, so a recycled row drops the old location's
        // picture. The button backgrounds further down do the opposite and keep their sprite when
        // none is found.
        image->SetSprite(Sprite(ResourceLoader::LoaderType::CHANGING, name));
    }
}

void Listen(const engine::Ref<engine::Button>& ref, std::function<void()> fn) {
    if (engine::Button* b = ref.Get()) {
        b->SetListener(std::move(fn));
    }
}

void ClearListeners(const engine::Ref<engine::Button>& ref) {
    if (engine::Button* b = ref.Get()) {
        b->RemoveAllListeners();
    }
}

}  // namespace

// ---- rules ----

std::vector<SceneRequiredResource> ChangingSlot::CostRows(const Location& location) {
    const std::vector<SceneRequiredResource>* rows = nullptr;
    // The kinds are tested in a fixed order, hidden-object first, then cutscene, then minigame. A
    // location with none of the flags set leaves rows null and ends with an empty list.
    if (location.isHO) {
        return location.hoLocation.GetSceneRequiredResource();
    }
    if (location.isCutscene) {
        rows = &location.cutsceneLocation.requiredResources;
    } else if (location.isMiniGame) {
        rows = &location.miniGameLocation.requiredResources;
    }
    std::vector<SceneRequiredResource> out;
    if (rows != nullptr) {
        for (const SceneRequiredResource& r : *rows) {
            // NONE entries are dropped here, so the positions that GetEnergyReq picks from count
            // only the rows that remain.
            if (r.resource != Config::Resources::NONE) {
                out.push_back(r);
            }
        }
    }
    return out;
}

// Both the unlock check and the panel that names what is missing take their rows from here, so the
// two cannot disagree about what a location needs.
std::vector<UnlockLocationRequirement> ChangingSlot::Requirements(const Location& location) {
    return MapController::LocationRequirements(location);
}

std::vector<float> ChangingSlot::StarFills(int32_t totalScore, const std::vector<int32_t>& stars) {
    std::vector<float> fills(stars.size(), 0.0f);
    for (size_t i = 0; i < stars.size(); ++i) {
        // Earned as the player's star count has it: strictly above the threshold.
        if (totalScore > stars[i]) {
            fills[i] = 1.0f;
            continue;
        }
        // Each bar measures progress from the threshold before it, not from zero. With stars {100,
        // 200, 300} and a total of 150 the first bar is 1, the second (150 - 100) / (200 - 100) =
        // 0.5, and the third stays 0.
        const int32_t previous = i == 0 ? 0 : stars[i - 1];
        const int32_t span = stars[i] - previous;
        const float part =
            span > 0 ? static_cast<float>(totalScore - previous) / static_cast<float>(span) : 0.0f;
        // A total exactly on the threshold gives a part of 1.0 but has not earned the star, so it
        // is cut to 0.9. The lower bound catches a negative total. A span of zero or less was
        // already turned into 0, which avoids the division.
        fills[i] = std::clamp(part, 0.0f, kMaxPartialFill);
        // Later bars keep their initial 0. A full last bar therefore means that every bar before
        // it is full too, which SetStars relies on.
        break;
    }
    return fills;
}

std::vector<SceneReward> ChangingSlot::ShownRewards(const HOLocation& ho) {
    std::vector<SceneReward> rows;
    for (const SceneReward& r : ho.rewards) {
        if (r.resource == Config::Resources::NONE) {
            continue;
        }
        if (r.resource == Config::Resources::MAIN_CURRENCY && !r.main) {
            continue;
        }
        rows.push_back(r);
    }
    // Has to come before the cut to MaxRewards, or a main reward late in the content could be
    // lost. Five other rows A to E followed by one main row M become M, A, B, C, D, and E is
    // dropped. The stable form keeps the content's order inside both groups.
    std::stable_partition(rows.begin(), rows.end(), [](const SceneReward& r) { return r.main; });
    if (rows.size() > static_cast<size_t>(MaxRewards)) {
        rows.resize(static_cast<size_t>(MaxRewards));
    }
    return rows;
}

ChangingSlot::Have ChangingSlot::Requirement(const UnlockLocationRequirement& row) const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    Have out;
    if (player == nullptr) {
        // Without a player nothing holds, not even a row that asks for 0, because the comparison
        // at the end is never reached.
        return out;
    }
    switch (row.resource) {
        case Config::Resources::SPECIAL_ITEM:
            // Items and cutscenes have no amount, so possession is turned into 1 or 0 and then
            // goes through the same comparison with the row's value as a countable resource.
            out.have =
                player->Inventory().IsItemInInventory(GameManager::MapId, GameManager::SectorId,
                                                      myLocation.id, row.specialObjectId, true)
                    ? 1
                    : 0;
            break;
        case Config::Resources::CUTSCENE:
            // The id may name a cutscene or a minigame, so either mark on the player fulfils the
            // row.
            out.have = player->IsCutsceneWatched(row.cutsceneId) ||
                               player->IsMiniGamePlayed(row.cutsceneId)
                           ? 1
                           : 0;
            break;
        default:
            out.have = player->GetResource(row.resource);
            break;
    }
    out.holds = out.have >= row.value;
    return out;
}

// An empty requirement list counts as completed, which leaves a location without unlock rows open
// from the start.
bool ChangingSlot::CheckIfAllReqsAreCompleted() const {
    for (const UnlockLocationRequirement& row : Requirements(myLocation)) {
        if (!Requirement(row).holds) {
            return false;
        }
    }
    return true;
}

bool ChangingSlot::CheckIfSlotIsUnlocked() const {
    // A record is enough by itself. A location the player already has data for stays open even if
    // its requirements no longer hold, for instance after the resources were spent.
    return myLocationData.has_value() || CheckIfAllReqsAreCompleted();
}

std::optional<SceneRequiredResource> ChangingSlot::GetEnergyReq() const {
    const std::vector<SceneRequiredResource> rows = CostRows(myLocation);
    if (rows.empty()) {
        return std::nullopt;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const bool reduced = player != nullptr && player->GetRewardVideoRestTime() > 0;
    // With two rows costing 20 and 5, the answer is 5 while the reward video time is running and
    // 20 otherwise. The size test keeps a location with a single row at its normal price.
    return reduced && rows.size() > 1 ? rows[1] : rows[0];
}

// ---- lifecycle ----

void ChangingSlot::Awake() {
    Listen(rowButton, [this] { OnClickSlot(); });
}

void ChangingSlot::OnEnable() {
    // The event covers the start of the reduced-cost period and the timer below covers its end.
    // Both lead to SetEnergyCostText, which reads the player's remaining time afresh, so neither
    // has to pass on a state.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::GRANTED_REWARD_VIDEO, this, &ChangingSlot::SetEnergyCostText);
        listening_ = true;
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        rewardVideoTimeEnd_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) {
            // The signal reports ended timers by id, so the others have to be filtered out.
            if (id == kRewardVideoTimer) {
                SetEnergyCostText();
            }
        });
    }
}

void ChangingSlot::OnDisable() {
    // Remembers whether OnEnable really registered, since the event manager may have been absent
    // then. It is looked up again here because it may be gone by now.
    if (listening_) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Remove(EventManager::GRANTED_REWARD_VIDEO, this,
                           &ChangingSlot::SetEnergyCostText);
        }
        listening_ = false;
    }
    // The handler captures the raw this pointer, so the subscription must not outlive the enabled
    // period.
    rewardVideoTimeEnd_.Reset();
    engine::Tweens::Kill(this);
}

// ---- fill ----

void ChangingSlot::ResetRow() {
    // An unlock fade still running for the previous location would go on writing alphas over the
    // values reset below.
    engine::Tweens::Kill(this);
    if (engine::RectTransform* panel = dataPanelTransform.Get()) {
        const std::vector<engine::Transform*> icons = panel->children();
        for (engine::Transform* child : icons) {
            // Destroyed at the frame's end; hidden now so this frame draws the new icons only.
            child->gameObject()->SetActive(false);
            engine::Destroy(child->gameObject());
        }
    }
    // AddDataSlot places an icon by the current size of this list, so without the clear the new
    // icons would start to the right of where the old ones ended.
    slots.clear();
    SetActive(resourceTitleText, false);
    for (const auto& viewer : resourceAmountViewers) {
        SetActive(viewer, false);
    }
    SetActive(unlockParticle, false);
    SetActive(finishedPanel, false);
    SetActive(finishedCutScenePanel, false);
    SetActive(cutSceneImagePanel, false);
    SetActive(cutSceneFrame, false);
    SetActive(playWatchedCutSceneButton, false);
    SetActive(maskImage, true);
    SetActive(frameImage, true);
    SetActive(playButton, true);
    // SetStars and the unlocked fill hide the bars' holders rather than the bars, so it is the
    // holders that have to be shown again.
    for (const auto& bar : starsProgressImages) {
        if (engine::Image* image = bar.Get()) {
            if (engine::Transform* holder = image->transform()->parent()) {
                holder->gameObject()->SetActive(true);
            }
        }
    }
    // The locked path gives this button no handler of its own, so the start action of the previous
    // location would otherwise stay attached.
    ClearListeners(playButton);
    // SetPictures reads this name, so it has to be set before either fill runs. A location with
    // the id "park" gives "park_unlocked".
    imageUnlockedName = myLocation.id + UnlockedValue;
    Listen(rowButton, [this] { OnClickSlot(); });

    // The rest a recycled row may still show from its previous location.
    SetActive(resourcePanel, false);
    SetActive(cutscenePanel, false);
    SetActive(lockedButton, false);
    SetActive(playMinigameAgainButton, false);
    SetActive(mobileContent, false);
    SetActive(desktopContent, false);
    SetActive(newModeObject, false);
    SetActive(dataPanelTransform, false);
    for (const auto* ref :
         {&mainImage, &secondMainImage, &cutsceneMainImage, &secondCutsceneMainImage}) {
        SetAlpha(*ref, 1.0f);
        SetGrey(*ref, 0.0f);
        SetActive(*ref, true);
    }
    SetActive(glimmerImage, false);
}

void ChangingSlot::SetPlayCaption() {
    std::string caption =
        myLocationData && myLocationData->score == -1 ? "start_game" : "play_again";
    if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
        // For cutscenes and minigames the player's watched and played marks override the caption
        // chosen from the score.
        if ((myLocation.isCutscene && player->IsCutsceneWatched(myLocation.id)) ||
            (myLocation.isMiniGame && player->IsMiniGamePlayed(myLocation.id))) {
            caption = "play_again";
        }
    }
    SetText(startGamePlayText, Lockit(caption));
    SetText(startGamePlayCutsceneText, Lockit(caption));
}

void ChangingSlot::Create(const Location& loc, const std::optional<LocationData>& locData) {
    myLocation = loc;
    myLocationData = locData;
    // Rows are named after their location, whichever one a recycled row shows now.
    gameObject()->SetName(loc.id);
    // Changes only the row's own copy; the record passed in by the caller stays as it is.
    if (myLocationData && myLocationData->locationId.empty()) {
        myLocationData->locationId = loc.id;
    }
    SetText(titleText, Lockit(loc.id));
    SetPlayCaption();
    // The order matters here: the reset needs the new myLocation for the picture name, and it
    // hides the panels and buttons that the fill after it switches on selectively.
    ResetRow();
    if (CheckIfSlotIsUnlocked()) {
        FillUnlocked();
    } else {
        FillLocked();
    }
    SetEnergyCostText();
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // ResetRow has already hidden the badge, so a map without an additional feature needs no
    // branch of its own.
    if (feature != nullptr) {
        const bool newMode =
            std::any_of(feature->hoModes.begin(), feature->hoModes.end(),
                        [&](const HoModeData& m) { return m.locationId == loc.id; });
        SetActive(newModeObject, newMode);
    }
}

void ChangingSlot::SetPictures(bool locked) {
    // All minigames share one picture, while other locations use the one named after their id. The
    // locked state uses the same sprite and only turns it grey.
    const std::string name =
        myLocation.isMiniGame ? std::string(MinigameUnlocked) : imageUnlockedName;
    const bool cutscene = myLocation.isCutscene;
    const engine::Ref<engine::Image>& main = cutscene ? cutsceneMainImage : mainImage;
    const engine::Ref<engine::Image>& second = cutscene ? secondCutsceneMainImage : secondMainImage;
    SetPicture(main, name);
    SetPicture(second, name);
    if (cutscene) {
        SetActive(cutSceneImagePanel, true);
        SetActive(cutSceneFrame, true);
        SetActive(maskImage, false);
        SetActive(frameImage, false);
    }
    if (locked) {
        // One grey picture is enough for a locked row. The second one is needed only for the fade
        // from grey to colour.
        SetGrey(main, 1.0f);
        SetActive(second, false);
        SetActive(glimmerImage, !cutscene);
        return;
    }
    // The animation plays once. The flag is cleared both on the row's copy and on the player's
    // record, because clearing only the copy would replay the fade the next time a row is created
    // from that record.
    if (myLocationData && myLocationData->showAnimation) {
        // Cleared on the player's record; the next save keeps it.
        myLocationData->showAnimation = false;
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            if (LocationData* data = player->GetLocationData(
                    GameManager::MapId, GameManager::SectorId, myLocation.id)) {
                data->showAnimation = false;
            }
        }
        // The second picture is the grey one that fades out, and the main picture is the coloured
        // one that fades in beneath the same sprite name.
        SetGrey(second, 1.0f);
        SetGrey(main, 0.0f);
        SetActive(second, true);
        SetActive(glimmerImage, !cutscene);
        StartUnlockAnimation();
        return;
    }
    SetActive(second, false);
    SetGrey(main, 0.0f);
    SetActive(glimmerImage, false);
}

void ChangingSlot::StartUnlockAnimation() {
    SetActive(unlockParticle, true);
    // The callbacks hold a reference instead of the raw pointer, so a tick that comes after the
    // row was destroyed finds null and does nothing.
    engine::Ref<ChangingSlot> self(this);
    auto apply = [self](float v) {
        if (ChangingSlot* s = self.Get()) {
            SetAlpha(s->mainImage, 1.0f - v);
            SetAlpha(s->cutsceneMainImage, 1.0f - v);
            SetAlpha(s->secondMainImage, v);
            SetAlpha(s->secondCutsceneMainImage, v);
            SetAlpha(s->glimmerImage, v);
        }
    };
    // Sets the starting look at once, so the coloured picture does not show at full strength
    // before the first tween step.
    apply(1.0f);
    // The value runs from 1 down to 0. At 0.25 the main picture has an alpha of 0.75 and the grey
    // one 0.25. Both the normal and the cutscene pair are driven, so the fade needs no test of the
    // location's kind.
    engine::Tweens::Value(this, 1.0f, 0.0f, UnlockAnimationTime, apply).OnComplete([self] {
        if (ChangingSlot* s = self.Get()) {
            SetActive(s->secondMainImage, false);
            SetActive(s->secondCutsceneMainImage, false);
        }
    });
}

void ChangingSlot::FillUnlocked() {
    if (myLocation.isHO) {
        SetStars();
    } else {
        // Only hidden-object locations have stars, so the other kinds lose the bars together with
        // their holders.
        for (const auto& bar : starsProgressImages) {
            if (engine::Image* image = bar.Get()) {
                if (engine::Transform* holder = image->transform()->parent()) {
                    holder->gameObject()->SetActive(false);
                }
            }
        }
    }
    SetActive(lockedButton, false);
    SetActive(playButton, true);
    SetPictures(false);
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (myLocation.isHO) {
        Listen(playButton, [this] { StartHO(); });
        SetActive(dataPanelTransform, true);
        for (const std::string& item : myLocation.hoLocation.GetNonEmptySpecialObjects()) {
            AddDataSlot(item);
        }
        ShowRewards();
        return;
    }
    if (myLocation.isCutscene) {
        const bool watched = player != nullptr && player->IsCutsceneWatched(myLocation.id);
        if (watched) {
            // A watched cutscene swaps the play button for the replay button. Both call
            // StartCutscene, so the difference here is only in what the row shows.
            SetActive(playButton, false);
            SetActive(playWatchedCutSceneButton, true);
            Listen(playWatchedCutSceneButton, [this] { StartCutscene(); });
            SetActive(finishedCutScenePanel, true);
        } else {
            Listen(playButton, [this] { StartCutscene(); });
        }
        return;
    }
    if (myLocation.isMiniGame) {
        const bool played = player != nullptr && player->IsMiniGamePlayed(myLocation.id);
        if (played) {
            SetActive(playButton, false);
            SetActive(playWatchedCutSceneButton, false);
            SetActive(playMinigameAgainButton, true);
            Listen(playMinigameAgainButton, [this] { StartMinigame(); });
            SetActive(finishedCutScenePanel, true);
            // A replay has its own price, in ads or in currency, apart from the energy cost shown
            // on the normal play button.
            SetMinigameReplayPrice();
        } else {
            Listen(playButton, [this] { StartMinigame(); });
        }
    }
}

void ChangingSlot::FillLocked() {
    SetActive(playWatchedCutSceneButton, false);
    SetActive(playMinigameAgainButton, false);
    for (const auto& bar : starsProgressImages) {
        if (engine::Image* image = bar.Get()) {
            image->SetFillAmount(0.0f);
            if (engine::Transform* holder = image->transform()->parent()) {
                // Empty bars stay visible on a locked hidden-object location; the other kinds show
                // none.
                holder->gameObject()->SetActive(myLocation.isHO);
            }
        }
    }
    SetActive(lockedButton, true);
    Listen(lockedButton, [this] { OnClickLock(); });
    SetActive(playButton, false);
    SetPictures(true);
    ShowRequirements(Requirements(myLocation));
}

void ChangingSlot::SetStars() {
    for (const auto& bar : starsProgressImages) {
        if (engine::Image* image = bar.Get()) {
            image->SetFillAmount(0.0f);
        }
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const int32_t total =
        player != nullptr
            ? player->GetTotalScore(GameManager::MapId, GameManager::SectorId, myLocation.id)
            : 0;
    std::vector<int32_t> thresholds;
    for (int32_t s : myLocation.hoLocation.stars) {
        // Negative entries are not thresholds. Stars of {100, 200, -1} leave two, so two bars are
        // used and a third bar is hidden below.
        if (s >= 0) {
            thresholds.push_back(s);
        }
    }
    const std::vector<float> fills = StarFills(total, thresholds);
    for (size_t i = 0; i < starsProgressImages.size(); ++i) {
        engine::Image* image = starsProgressImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        // A location with fewer thresholds than the row has bars shows only its own.
        if (i >= fills.size()) {
            if (engine::Transform* holder = image->transform()->parent()) {
                holder->gameObject()->SetActive(false);
            }
            continue;
        }
        image->SetFillAmount(fills[i]);
    }
    // Testing the last fill covers all of them, because StarFills stops at the first star not
    // earned. The finished panel then takes the place of the bars.
    if (!fills.empty() && fills.back() >= 1.0f) {
        for (const auto& bar : starsProgressImages) {
            if (engine::Image* image = bar.Get()) {
                if (engine::Transform* holder = image->transform()->parent()) {
                    holder->gameObject()->SetActive(false);
                }
            }
        }
        SetActive(finishedPanel, true);
    }
}

void ChangingSlot::ShowRewards() {
    // ShowRequirements also calls this for locked rows of other kinds, which have no hidden-object
    // rewards to show.
    if (!myLocation.isHO) {
        return;
    }
    const std::vector<SceneReward> rows = ShownRewards(myLocation.hoLocation);
    SetActive(resourceTitleText, true);
    // Bounded by both lists, since the layout may have fewer viewers than there are rewards.
    // Viewers beyond the last reward stay hidden from the reset.
    for (size_t k = 0; k < rows.size() && k < resourceAmountViewers.size(); ++k) {
        if (ResourceAmountViewer* viewer = resourceAmountViewers[k].Get()) {
            viewer->UpdateView(rows[k].resource, rows[k].value, false);
            viewer->gameObject()->SetActive(true);
        }
    }
}

void ChangingSlot::AddDataSlot(const std::string& specialObjectId) {
    engine::RectTransform* panel = dataPanelTransform.Get();
    if (panel == nullptr) {
        return;
    }
    ChangingDataSlot* slot = ChangingDataSlot::BuildTemplate(panel);
    // From the panel's left edge, one icon after the other.
    auto* rt = slot->gameObject()->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    // Half a tile plus one pitch for each icon already present: 36 for the first, 36 + 80 = 116
    // for the second, 196 for the third. The slot must therefore be added to the list only after
    // it has been placed.
    rt->SetAnchoredPosition(
        {ChangingDataSlot::Size * 0.5f + ChangingDataSlot::Pitch * static_cast<float>(slots.size()),
         0.0f});
    slot->Create(specialObjectId, myLocation.id);
    slots.emplace_back(slot);
}

void ChangingSlot::ShowRequirements(const std::vector<UnlockLocationRequirement>& requirements) {
    const UnlockLocationRequirement* missing = nullptr;
    Have have;
    for (const UnlockLocationRequirement& row : requirements) {
        have = Requirement(row);
        if (!have.holds) {
            // Only the first unmet row is shown, so the order of the requirements decides what the
            // player is told to do next. The loop stops here so that have still belongs to this
            // row when the lacking amount is worked out. The pointer refers into the caller's list
            // and is used only during this call.
            missing = &row;
            break;
        }
    }
    if (missing == nullptr) {
        return;
    }
    SetActive(resourcePanel, false);
    SetActive(cutscenePanel, false);
    SetActive(dataPanelTransform, false);
    switch (missing->resource) {
        case Config::Resources::SPECIAL_ITEM:
            SetActive(dataPanelTransform, true);
            // All special items of the list get an icon, including those already held, and the
            // frame of each tells the two apart.
            for (const UnlockLocationRequirement& row : requirements) {
                if (row.resource == Config::Resources::SPECIAL_ITEM) {
                    AddDataSlot(row.specialObjectId);
                }
            }
            ShowRewards();
            return;
        case Config::Resources::CUTSCENE:
            SetActive(cutscenePanel, true);
            SetText(cutsceneText, Lockit("complete_cutscene"));
            return;
        default:
            break;
    }
    SetActive(resourcePanel, true);
    // Always above zero, because a row is missing only when have is below value. A need of 10 with
    // 7 in hand shows 3.
    const int32_t lacking = missing->value - have.have;
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* record = content != nullptr ? content->GetResource(missing->resource) : nullptr;
    const std::string name = record != nullptr ? Lockit(record->id) : std::string();
    // Resources of this type are written as one text with the icon inline, and the sprite list
    // holds the single entry that index 0 in the tag refers to. The others use a separate icon and
    // two texts, so each branch has to hide the parts of the other, which a recycled row may still
    // show.
    if (record != nullptr && record->type == Config::Resources::PRESTIGE) {
        if (engine::Text* t = resourceText.Get()) {
            t->sprites = {Sprite(ResourceLoader::LoaderType::RESOURCE, record->image)};
            t->SetText(fmt::format("{}<sprite=0>{} {}", Lockit("collect"), lacking, name));
            t->gameObject()->SetActive(true);
        }
        SetActive(resourceIconImage, false);
        SetActive(collectText, false);
        SetActive(resourceNameAndValueText, false);
        return;
    }
    SetText(collectText, Lockit("collect"));
    SetActive(collectText, true);
    if (engine::Image* icon = resourceIconImage.Get()) {
        icon->SetSprite(record != nullptr
                            ? Sprite(ResourceLoader::LoaderType::RESOURCE, record->image)
                            : nullptr);
        icon->gameObject()->SetActive(true);
    }
    SetText(resourceNameAndValueText, fmt::format("{} {}", lacking, name));
    SetActive(resourceNameAndValueText, true);
    SetActive(resourceText, false);
}

void ChangingSlot::SetEnergyCostText() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const bool reduced = player != nullptr && player->GetRewardVideoRestTime() > 0;
    if (engine::Button* button = playButton.Get()) {
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
            // With no sprite found the button keeps its current background instead of losing it.
            if (engine::SpritePtr s = Sprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                             reduced ? BlueButton : GreenButton)) {
                image->SetSprite(std::move(s));
                image->SetType(engine::Image::Type::Sliced);
            }
        }
    }
    // A locked row hides its play button, so its cost text is left alone. An unlocked location
    // without cost rows shows 0.
    if (CheckIfSlotIsUnlocked()) {
        const std::optional<SceneRequiredResource> cost = GetEnergyReq();
        SetText(energyCostText, fmt::format("{}", cost ? cost->value : 0));
    }
}

void ChangingSlot::SetWatchAdText(int32_t counter) {
    // The count is left out for a single ad; a counter of 3 gives the caption followed by x3.
    if (counter == 1) {
        SetText(watchAdText, Lockit("watch_ad"));
    } else {
        SetText(watchAdText, fmt::format("{} x{}", Lockit("watch_ad"), counter));
    }
}

void ChangingSlot::SetMinigameReplayPrice() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const MonetizationParams* params =
        content != nullptr
            ? content->GetMonetizationParams(GameManager::MapId, MonetizationParams::Type::PUZZLE)
            : nullptr;
    // Without monetization parameters the replay falls back to the currency branch. When this is
    // true, content cannot be null, which the ad branch below relies on.
    _adMode = params != nullptr && params->UseAds;
    // Premium currency pays on blue, like every premium price.
    if (engine::Button* button = playMinigameAgainButton.Get()) {
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
            if (engine::SpritePtr s = Sprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                             _adMode ? GreenButton : BlueButton)) {
                image->SetSprite(std::move(s));
                image->SetType(engine::Image::Type::Sliced);
            }
        }
    }
    if (_adMode) {
        SetActive(mobileContent, true);
        SetActive(desktopContent, false);
        // An existing count is kept, so refilling or recycling the row halfway through a series
        // does not start it over. The map is static and keyed by location id, so the count does
        // not depend on which row shows the location.
        if (PuzzleAdsCounter.find(myLocation.id) == PuzzleAdsCounter.end()) {
            const AdditionalFeature* feature = content->GetAdditionalFeature(GameManager::MapId);
            // A series of at least one ad, whatever the content says.
            const int32_t ads = feature != nullptr ? feature->gameParameters.puzzleAds : 1;
            PuzzleAdsCounter[myLocation.id] = std::max(1, ads);
        }
        // The first fill of a series shows its count with it, even for one ad.
        SetText(watchAdText,
                fmt::format("{} x{}", Lockit("watch_ad"), PuzzleAdsCounter[myLocation.id]));
        return;
    }
    SetActive(mobileContent, false);
    SetActive(desktopContent, true);
    SetText(playAgainText, Lockit("play_again"));
    SetText(currencyCostText,
            fmt::format("{}", params != nullptr ? params->SpecialCurrencyCost : 0));
}

}  // namespace game
