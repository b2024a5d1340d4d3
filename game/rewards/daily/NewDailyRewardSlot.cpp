/*
 * Turns one day of a daily-reward calendar into widgets and answers the taps on it. Create copies
 * a DailyModel into the row, then picks icon, amount, box art and one of three states by comparing
 * the row's day with the claim day. Claim goes to DailyRewardManager directly, GetMore by way of a
 * rewarded ad, and a success in either ends in PlayClaimLook, which asks for a delayed refresh and
 * starts ShowReward. Create has to run first, since the taps and the routine work on the fields it
 * fills. Rows share the static _lastEnabledDay, so the order in which they are bound matters.
 */
#include "game/rewards/daily/NewDailyRewardSlot.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/OrvoManager.h"
#include "game/tools/DebugController.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

using Type = ResourceLoader::LoaderType;

// The small setters here skip a reference that resolves to nothing, so a row may lack a widget and
// the rest of it still gets filled.
void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) {
        t->SetText(text);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
    if (engine::GameObject* g = ref.Get()) {
        g->SetActive(shown);
    }
}

template <typename T>
void SetShownOf(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) {
        c->gameObject()->SetActive(shown);
    }
}

// A name the atlas cannot supply leaves the image with the picture it had and logs a warning; a
// missing image or asset manager is passed over silently.
void SetSprite(const engine::Ref<engine::Image>& ref, Type atlas, const std::string& name) {
    engine::Image* image = ref.Get();
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (image == nullptr || assets == nullptr) {
        return;
    }
    if (engine::SpritePtr sprite = assets->GetSprite(atlas, name)) {
        image->SetSprite(std::move(sprite));
    } else {
        engine::Log::Warn("daily rewards: no sprite \"{}\"", name);
    }
}

// For the calls that cannot go on without the manager: an empty slot is logged under the name of
// the intended call, and the caller must still test for null. Create reads the slot itself,
// because it has fallbacks.
DailyRewardManager* Manager(std::string_view call) {
    DailyRewardManager* manager = GameManager::DailyRewardManager.Get();
    if (manager == nullptr) {
        GameManager::LogEmptySlot("DailyRewardManager", call);
    }
    return manager;
}

std::string Amount(int32_t value) {
    return fmt::format("x{}", value);
}

// "Day {0}" in the player's language; a text whose braces do not read shows as it is.
std::string DayText(int32_t day) {
    // The pattern is only known at run time, so fmt cannot check it while compiling and throws on
    // bad braces instead. The catch keeps one faulty translation from stopping the whole row's
    // build.
    const std::string pattern = MapServices::Lockit("daily_rewards_day");
    try {
        return fmt::format(fmt::runtime(pattern), day);
    } catch (const fmt::format_error&) {
        engine::Log::Warn("daily rewards: the day text \"{}\" does not format", pattern);
        return pattern;
    }
}

}  // namespace

std::shared_ptr<engine::AnimationClip> NewDailyRewardSlot::IdleClip() {
    // The closed gift wobbles its lid while it waits for the claim.
    auto clip = std::make_shared<engine::AnimationClip>(IDLE_STATE);
    // The lid swings to 6 at 0.25 s, back through 0 to -6 at 0.75 s, and is level again at 1.0 s.
    // The last key repeats 0 at 1.6 s, which gives a 0.6 s rest before the next round.
    engine::AnimationCurve tilt = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.25f, 6.0f);
    tilt.AddKey({0.5f, 0.0f});
    tilt.AddKey({0.75f, -6.0f});
    tilt.AddKey({1.0f, 0.0f});
    tilt.AddKey({1.6f, 0.0f});
    // Comes after the last AddKey, so that the keys added by hand are covered as well as the two
    // from Linear.
    tilt.SetLinearTangents();
    clip->AddCurve("Box/Top", "localRotation", tilt);
    // The first and last keys are both 0.9, so the loop closes without a jump in size.
    engine::AnimationCurve glow = engine::AnimationCurve::Linear(0.0f, 0.9f, 0.8f, 1.1f);
    glow.AddKey({1.6f, 0.9f});
    glow.SetLinearTangents();
    clip->AddCurve("Box/Glow", "localScale.x", glow);
    clip->AddCurve("Box/Glow", "localScale.y", glow);
    clip->SetLength(1.6f);
    clip->SetLoop(true);
    return clip;
}

std::shared_ptr<engine::AnimationClip> NewDailyRewardSlot::ClaimClip() {
    // The lid flies off and the glow swells, within the claim's wait.
    auto clip = std::make_shared<engine::AnimationClip>(CLAIM_STATE);
    // Starts at 30, the lid's resting height BoxTopY, so the lift begins where the lid already is.
    engine::AnimationCurve lift = engine::AnimationCurve::Linear(0.0f, 30.0f, 0.5f, 90.0f);
    clip->AddCurve("Box/Top", "anchoredPosition.y", lift);
    // The lid stays opaque for the first 0.3 s of its rise and is gone at 0.8 s. This clip leaves
    // it raised and transparent, which is why Create puts it back.
    engine::AnimationCurve fade = engine::AnimationCurve::Linear(0.3f, 1.0f, 0.8f, 0.0f);
    clip->AddCurve("Box/Top", "color.a", fade);
    engine::AnimationCurve glow = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.6f, 1.6f);
    glow.AddKey({1.2f, 1.2f});
    glow.SetLinearTangents();
    clip->AddCurve("Box/Glow", "localScale.x", glow);
    clip->AddCurve("Box/Glow", "localScale.y", glow);
    // The icon swells to 1.3 and is back at 1.0 by 0.9 s, so this curve leaves no scale behind for
    // the next day shown in the row.
    engine::AnimationCurve pop = engine::AnimationCurve::Linear(0.2f, 1.0f, 0.5f, 1.3f);
    pop.AddKey({0.9f, 1.0f});
    pop.SetLinearTangents();
    clip->AddCurve("Icon", "localScale.x", pop);
    clip->AddCurve("Icon", "localScale.y", pop);
    clip->SetLength(1.2f);
    return clip;
}

// Fills the normal and the collected panel alike, so the row can change between them without
// another lookup. The hidden panel has no icon to fill.
void NewDailyRewardSlot::SetIcon(Type atlas, const std::string& sprite, int32_t amount) {
    // Stored before the lookup, so IconSprite() gives the name asked for even when the atlas has
    // no such sprite.
    iconSprite_ = sprite;
    SetSprite(_normalIconImage, atlas, sprite);
    SetSprite(_collectedIconImage, atlas, sprite);
    SetText(_normalValueText, Amount(amount));
    SetText(_collectedValueText, Amount(amount));
}

// Dresses the normal and the hidden box together, because OnAdCompleted switches a row from hidden
// to normal without calling Create again.
void NewDailyRewardSlot::SetBoxSprites(bool special) {
    special_ = special;
    const std::string& top = special ? _specialDailyBoxTopSprite : _defaultDailyBoxTopSprite;
    const std::string& glow =
        special ? _specialDailyBoxTopGlowSprite : _defaultDailyBoxTopGlowSprite;
    const std::string& bottom =
        special ? _specialDailyBoxBottomSprite : _defaultDailyBoxBottomSprite;
    // The list holds pointers to the members; listing the references themselves would copy them.
    for (const auto* set : {&_normalDailyBoxTopImage, &_hiddenDailyBoxTopImage}) {
        SetSprite(*set, Type::DAILY_REWARD, top);
    }
    for (const auto* set : {&_normalDailyBoxTopGlowImage, &_hiddenDailyBoxTopGlowImage}) {
        SetSprite(*set, Type::DAILY_REWARD, glow);
    }
    for (const auto* set : {&_normalDailyBoxBottomImage, &_hiddenDailyBoxBottomImage}) {
        SetSprite(*set, Type::DAILY_REWARD, bottom);
    }
}

// Binds the row to a day and may be called again on the same row for another one. Whatever an
// earlier day could have left behind, such as a running routine, a moved lid or a hidden claim
// button, has to be reset here.
void NewDailyRewardSlot::Create(const DailyModel& model) {
    model_ = model;
    _rewards = model.Rewards;
    _collectionData = model.CollectionData;
    _claimDay = model.ClaimDay;
    _numberOfDay = model.NumberOfDay;
    _collectionsAmount = model.CollectionsAmount;
    _bookType = model.BookType;
    _booksAmount = model.BooksAmount;
    _claimRewardBookPopup = model.ClaimRewardBookPopup;
    _flyingObjectId = model.FlyingObjectId;
    _hintType = model.HintType;
    _hintsAmount = model.HintsAmount;
    _hintIconName = model.HintIconName;
    _alternativeReward = model.AlternativeReward;
    _alternativeRewardIcon = model.AlternativeRewardIcon;

    // A rebound row shows its new day at once, not the end of an earlier claim.
    StopAllRoutines();
    if (engine::Image* top = _normalDailyBoxTopImage.Get()) {
        // Where the claim's animation left the lid of an earlier day.
        top->rectTransform()->SetLocalRotation(0.0f);
        top->rectTransform()->SetAnchoredPosition({0.0f, BoxTopY});
        top->SetAlpha(1.0f);
    }

    // Days count from 0 inside and from 1 on screen: index 6 reads as day 7.
    const std::string dayText = DayText(_numberOfDay + 1);
    for (const auto* t : {&_collectedDayText, &_normalDayText, &_normalDayRibbonText,
                          &_hiddenDayText, &_hiddenDayRibbonText}) {
        SetText(*t, dayText);
    }
    // The last index is MaxDays - 1 for the same reason. That day swaps the plain top panel for
    // the one with a ribbon, in both the normal and the hidden state.
    _isLastDay = _numberOfDay == DailyRewardManager::MaxDays - 1;
    SetShown(_normalTopPanel, !_isLastDay);
    SetShown(_normalTopPanelWithRibbon, _isLastDay);
    SetShown(_hiddenTopPanel, !_isLastDay);
    SetShown(_hiddenTopPanelWithRibbon, _isLastDay);

    // The icon and amount follow what the day pays.
    const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    // The order of these tests decides which icon wins when a model fills several kinds of reward:
    // collection element, book, flying object, hint, then plain resources.
    if (_collectionData) {
        SetIcon(Type::COLLECTION, _collectionData->CollectionElementId, _collectionsAmount);
    } else if (_bookType != LootBoxType::NONE) {
        SetIcon(Type::OTHER,
                _bookType == LootBoxType::SPECIAL_BOX ? ClaimRewardVideoBookPopup::SPECIAL_BOOK
                                                      : ClaimRewardVideoBookPopup::NORMAL_BOOK,
                _booksAmount);
    } else if (!_flyingObjectId.empty()) {
        // An object the player already owns shows its alternative reward instead. Without a
        // FlyingObjectManager the row takes it as not bought and shows the object itself.
        if (flying != nullptr && flying->IsFlyingObjectBought(_flyingObjectId)) {
            SetIcon(Type::DAILY_REWARD, _alternativeRewardIcon, _alternativeReward.value);
        } else {
            SetIcon(Type::SHOP, _flyingObjectId, 1);
        }
    } else if (_hintType != DailyRewardDay::HINT_NONE) {
        SetIcon(Type::DAILY_REWARD, _hintIconName, _hintsAmount);
    } else {
        // Just the first resource gets an icon and amount here, although ShowReward animates each
        // of them. An empty list reads "x0".
        SetIcon(Type::DAILY_REWARD, model.IconName, _rewards.empty() ? 0 : _rewards.front().value);
    }

    // Cleared on every bind; only the branch for days ahead can turn the debug panel and
    // getMoreEnabled_ on again.
    SetShown(_nextSetState, false);
    SetShownOf(_nextSetButton, false);
    SetShown(_debugAdPanel, false);
    getMoreEnabled_ = false;

    const int32_t d = _numberOfDay;
    const int32_t c = _claimDay;
    DailyRewardManager* manager = GameManager::DailyRewardManager.Get();
    // A day before the claim day shows as collected, without asking the manager for its record.
    if (d < c) {
        SetShown(_collectedState, true);
        SetShown(_normalState, false);
        SetShown(_hiddenState, false);
    } else if (d == c) {
        SetShown(_hiddenState, false);
        // With no manager the day counts as unclaimed and the normal panel shows; a tap then ends
        // in Claim, which finds no manager either and pays nothing.
        const bool claimed = manager != nullptr && manager->IsCurrentCompleted();
        SetShown(_collectedState, claimed);
        SetShown(_normalState, !claimed);
        if (!claimed) {
            if (engine::Animator* animator = _normalStateAnimator.Get()) {
                animator->Play(IDLE_STATE);
            }
        }
        // Claim and OnAdCompleted hide this button, so a reused row needs it switched on again.
        SetShownOf(_normalClaimButton, true);
        SetShownOf(_hiddenGetMoreButton, false);
        // Gives the limit below a starting point when no row has set it yet. With claim day 3
        // still unclaimed it becomes 3, so day index 4 shows a get-more button and 5 does not.
        if (_lastEnabledDay == -1) {
            _lastEnabledDay = d;
        }
    } else {
        // Without a manager the row falls back on the number of ads the day asks for, with nothing
        // recorded as watched.
        const DailyAdsData ads = manager != nullptr
                                     ? manager->GetDailyAdsData(d)
                                     : DailyAdsData{d, DailyRewardManager::AdsForDay(d)};
        SetShown(_collectedState, ads.Completed);
        SetShown(_normalState, false);
        SetShown(_hiddenState, !ads.Completed);
        SetShownOf(_normalClaimButton, false);
        bool enabled = false;
        if (manager != nullptr) {
            // Days open one after another. With claim day 2, index 3 opens once day 2 is claimed,
            // and index 4 once the ads for index 3 are complete.
            enabled = d == c + 1 ? manager->IsCurrentCompleted()
                                 : manager->GetDailyAdsData(d - 1).Completed;
        }
        getMoreEnabled_ = enabled;
        // Set before the visibility test below, which reads it for this row and for the rows bound
        // afterwards. Rows therefore have to be bound in rising day order.
        if (enabled) {
            _lastEnabledDay = d;
        }
        if (engine::Button* more = _hiddenGetMoreButton.Get()) {
            more->SetInteractable(enabled);
            if (auto* face = more->gameObject()->GetComponent<engine::Image>()) {
                const AssetManager* assets = GameManager::AssetManager.Get();
                if (engine::SpritePtr s =
                        assets != nullptr ? assets->GetSprite(Type::UI_ELEMENTS,
                                                              enabled ? BLUE_BUTTON : GREY_BUTTON)
                                          : nullptr) {
                    face->SetSprite(std::move(s));
                }
            }
            more->gameObject()->SetName(fmt::format("GetMoreButton_{}", d + 1));
            // Shows the button up to one day past the last enabled one. With _lastEnabledDay at 4,
            // index 5 still shows a grey button as a preview, and index 6 shows none.
            more->gameObject()->SetActive(d < _lastEnabledDay + 2);
        }
        // A single ad needs no count, so "x1" is left out; three ads read "x3".
        SetText(_hiddenGetMoreValueText, ads.Ads == 1 ? std::string() : Amount(ads.Ads));
        SetShown(_debugAdPanel, DebugController::IsEnabled() && enabled && !ads.Completed);
    }

    // Every seventh day comes in the special box.
    SetBoxSprites((d + 1) % 7 == 0);
}

std::string NewDailyRewardSlot::ShownState() const {
    const auto on = [](const engine::Ref<engine::GameObject>& g) {
        return g.Get() != nullptr && g->activeSelf();
    };
    // The first active panel in the order normal, hidden, collected gives the answer; an empty
    // string means that none is active.
    if (on(_normalState)) {
        return "normal";
    }
    if (on(_hiddenState)) {
        return "hidden";
    }
    return on(_collectedState) ? "collected" : "";
}

bool NewDailyRewardSlot::GetMoreShown() const {
    const engine::Button* more = _hiddenGetMoreButton.Get();
    // The button's own flag is not enough: binding a past day does not touch it, so it can stay
    // active from an earlier day while its panel is hidden.
    return more != nullptr && more->gameObject()->activeSelf() && ShownState() == "hidden";
}

bool NewDailyRewardSlot::GetMoreEnabled() const {
    return getMoreEnabled_;
}

std::string NewDailyRewardSlot::GetMoreText() const {
    const engine::Text* t = _hiddenGetMoreValueText.Get();
    return t != nullptr ? t->text() : std::string();
}

std::string NewDailyRewardSlot::ValueText() const {
    const engine::Text* t = _normalValueText.Get();
    return t != nullptr ? t->text() : std::string();
}

// Shared by the free claim and the last ad of a day. Nothing is paid here, so both callers must
// have recorded the day first.
void NewDailyRewardSlot::PlayClaimLook() {
    MapServices::PlaySound("get_book");
    if (engine::Animator* animator = _normalStateAnimator.Get()) {
        animator->Play(CLAIM_STATE);
    }
    if (DailyRewardManager* manager = GameManager::DailyRewardManager.Get()) {
        // The delay is set before the refresh is asked for, so that the refresh waits out the
        // claim animation instead of rebinding the row in the middle of it.
        manager->SetDelayRefreshSlots(true);
        manager->SetDelayRefreshTime(DailyRewardManager::ClaimAnimationSeconds);
        manager->InvokeRefreshSlots();
    }
    StartRoutine(ShowReward(model_));
}

void NewDailyRewardSlot::Claim() {
    // Days ahead are opened through GetMore; this path pays nothing but the day that was claimable
    // when the row was bound.
    if (_numberOfDay != _claimDay) {
        return;
    }
    DailyRewardManager* manager = Manager("ClaimCurrentDay");
    // Recorded, paid and saved at the tap; what follows only shows it.
    if (manager == nullptr || !manager->ClaimCurrentDay()) {
        return;
    }
    // Hidden after the manager accepted the claim, so a refused claim leaves the button in place
    // for another try.
    SetShownOf(_normalClaimButton, false);
    PlayClaimLook();
}

void NewDailyRewardSlot::GetMore() {
    OrvoManager* orvo = GameManager::OrvoManager.Get();
    if (orvo == nullptr) {
        GameManager::LogEmptySlot("OrvoManager", "ShowRewardedAd");
        return;
    }
    MapServices::PlaySound("button_click");
    // The ad's answer may come after the row was rebound to another day.
    const int32_t day = _numberOfDay;
    // The callbacks hold a reference that can come back empty, not a bare this, because the row
    // may be destroyed while the ad plays.
    engine::Ref<NewDailyRewardSlot> self(this);
    orvo->ShowRewardedAd(
        [self, day] {
            if (NewDailyRewardSlot* s = self.Get()) {
                s->OnAdCompleted(day);
            } else if (DailyRewardManager* manager = GameManager::DailyRewardManager.Get()) {
                // The row is gone; the watched ad still counts.
                manager->CountAdForDay(day);
            }
        },
        [] {},
        [self] {
            if (NewDailyRewardSlot* s = self.Get()) {
                s->OnAdUnavailable();
            }
        });
}

// Takes the day the ad was started for, which need not be the one the row shows by now.
void NewDailyRewardSlot::OnAdCompleted(int32_t day) {
    // Both reports go out before the manager is looked up, so a watched ad is reported even when
    // there is no manager to count it.
    MapServices::ReportToBoth(
        "ReportWatchAd", [](AnalyticsReporter& r) { r.ReportWatchAd(EXTRA_DAILY_REWARD_SOURCE); });
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportRewardVideoComplete();
    }
    DailyRewardManager* manager = Manager("UpdateDailyAdsData");
    if (manager == nullptr) {
        return;
    }
    const DailyAdsData record = manager->CountAdForDay(day);
    // When a day needs three ads, the first two answers end here with a plain refresh and the
    // third goes on to the claim look. A rebound row also stops here, since the animation would
    // play over the wrong day.
    if (!record.Completed || day != _numberOfDay) {
        manager->InvokeRefreshSlots();
        return;
    }
    // The gift animation belongs to the normal panel, so that panel takes the hidden one's place.
    // Its claim button goes, as the ads have already opened the day.
    SetShown(_hiddenState, false);
    SetShown(_normalState, true);
    SetShownOf(_normalClaimButton, false);
    PlayClaimLook();
}

void NewDailyRewardSlot::OnAdUnavailable() {
    if (UIController* ui = MapServices::Ui("ShowNoAdWindow")) {
        ui->ShowNoAdWindow();
    }
}

// The model comes by value so that the suspended routine owns its copy; a reference could change
// or end during the wait.
engine::Routine NewDailyRewardSlot::ShowReward(DailyModel model) {
    co_await engine::Wait(DailyRewardManager::ClaimAnimationSeconds);
    // Collection, flying-object and hint days have nothing more to show. A hint ends the routine
    // only when no book is set, so a book day that also carries a hint still reaches its popup.
    if (model.CollectionData || !model.FlyingObjectId.empty() ||
        (model.BookType == LootBoxType::NONE && model.HintType != DailyRewardDay::HINT_NONE)) {
        co_return;
    }
    if (model.BookType != LootBoxType::NONE) {
        if (ClaimRewardVideoBookPopup* popup = model.ClaimRewardBookPopup.Get()) {
            if (model.BookType == LootBoxType::SPECIAL_BOX) {
                popup->SetSpecialBook();
            } else {
                popup->SetNormalBook();
            }
            popup->Show();
        }
        co_return;
    }
    MapController* map = GameManager::MapController.Get();
    engine::RectTransform* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (map == nullptr || rect == nullptr) {
        co_return;
    }
    engine::Vec3 start = rect->position();
    // Moves the start right by half the row's width in world units: a width of 200 at scale 0.5
    // gives 50.
    start.x += rect->rect().width * 0.5f * rect->lossyScale().x;
    for (const SceneReward& row : model.Rewards) {
        // At most 15 is passed on for the animation: a reward of 500 goes in as 15 and one of 8 as
        // 8. The amount paid is not affected.
        map->MakeBoughtResourceAnimation(start, row.resource, std::min(row.value, 15), true);
    }
}

}  // namespace game
