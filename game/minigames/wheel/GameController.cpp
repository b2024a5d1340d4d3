/*
 * Runs a prize wheel from set-up to payout and reset. Init lays out the sectors and picks a start
 * angle; the spinner's signals then drive the round: a start locks the wheel, a stop picks the
 * sector under the pointer, starts the wait that grants its reward and plays the reveal. The
 * reveal is a chain of tweens and delayed calls that passes from the sector to a copy of its icon
 * and back. _drawnSlot and _drawnItem carry the result between these steps, and Recreate stops the
 * tweens, restores the looks and unlocks the spinner for another round.
 */
#include "game/minigames/wheel/GameController.h"

#include "engine/anim/BezierPath.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/minigames/wheel/WheelLayout.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/ShopResourceSlot.h"

#include <cmath>

namespace game::WOF {
namespace {

using engine::EaseType;

void Play(std::string_view sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

void Show(engine::CanvasGroup* group, bool on) {
    if (group != nullptr) {
        group->gameObject()->SetActive(on);
    }
}

bool Shown(const engine::CanvasGroup* group) {
    return group != nullptr && group->gameObject()->activeSelf();
}

// Null both for a missing component and for one whose transform is not a RectTransform, so callers
// test the result once.
engine::RectTransform* Rect(engine::Component* c) {
    return c != nullptr ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

// Slides a panel in from `fromX` to `toX` (y kept) and fades it in.
void SlideIn(engine::CanvasGroup* group, float fromX, float toX) {
    engine::RectTransform* rt = Rect(group);
    if (rt == nullptr) {
        return;
    }
    group->gameObject()->SetActive(true);
    // The start position and zero alpha are set before the tweens begin, so the panel does not
    // show at its old place first. The slide takes 0.7 s and the fade 1 s.
    const engine::Vec2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({fromX, p.y});
    engine::UiTweens::AnchoredPosition(rt, {toX, p.y}, 0.7);
    group->alpha = 0.0f;
    engine::UiTweens::Alpha(group, 1.0f, 1.0);
}

// Names must match exactly, case included. "NONE" counts as a valid name, and on any other text
// the function returns false and leaves out untouched.
bool ParseLootBox(const std::string& name, LootBoxType& out) {
    if (name == "NORMAL_BOX") {
        out = LootBoxType::NORMAL_BOX;
    } else if (name == "SPECIAL_BOX") {
        out = LootBoxType::SPECIAL_BOX;
    } else if (name == "NONE") {
        out = LootBoxType::NONE;
    } else {
        return false;
    }
    return true;
}

float Wrap360(float a) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs a full turn added to become
    // 330, while 390 becomes 30 at once.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Null when there is no content manager or the current map has no additional feature, so callers
// must test it.
const GameParameters* MapParams() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

}  // namespace

// ---- set-up ----

void GameController::OnEnable() {
    // Clearing first keeps a repeated enable from subscribing twice and handling each signal
    // twice. The handlers hold a Ref instead of a bare this, so a signal that comes after the
    // controller is gone does nothing.
    subs_.clear();
    engine::Ref<GameController> self(this);
    if (WheelSpinner* spinner = _wheelSpinner.Get()) {
        subs_.push_back(spinner->OnSpinStart.Subscribe([self] {
            if (self) {
                self->OnSpinStart();
            }
        }));
        subs_.push_back(spinner->OnSpinStop.Subscribe([self] {
            if (self) {
                self->OnSpinStop();
            }
        }));
        subs_.push_back(spinner->OnInvalidSpin.Subscribe([self](float v) {
            if (self) {
                self->OnInvalidSpin(v);
            }
        }));
    }
    if (WheelDetector* detector = _wheelDetector.Get()) {
        subs_.push_back(detector->OnCollisionDetected.Subscribe([self](engine::GameObject* o) {
            if (self) {
                self->OnCollision(o);
            }
        }));
    }
}

void GameController::OnDisable() {
    subs_.clear();
}

void GameController::OnDestroy() {
    // The hint click and the locked-touch subscription are held outside subs_, so OnDisable leaves
    // them alone. CleanUp drops the touch one, and the click is dropped here.
    CleanUp();
    hintClick_.Reset();
}

// Fills the holder's ad controls, hides the resource panels, lays out the wheel and seeds the
// spinner. A null group is allowed: the parts that need it are skipped, and the sectors are still
// built.
void GameController::Init(const WheelOfFortune& wheelData, ElementsHolder* group,
                          int32_t adsRepeatsCount, const std::string& adWatchId) {
    _group = engine::Ref<ElementsHolder>(group);
    adWatchId_ = adWatchId;
    if (AdController* offer = group != nullptr ? group->RepeatableAd.Get() : nullptr) {
        offer->WatchAdId = adWatchId;
        offer->WheelId = wheelData.Id;
    } else {
        GameManager::LogEmptySlot("ElementsHolder.RepeatableAd", "WatchAdId");
    }
    if (BonusAdController* bonus = group != nullptr ? group->BonusAd.Get() : nullptr) {
        bonus->WheelId = wheelData.Id;
    }
    engine::Ref<GameController> self(this);
    if (group != nullptr && group->WheelDisabledHintButton) {
        hintClick_ = group->WheelDisabledHintButton->onClick.Subscribe([self] {
            if (self) {
                self->HintNextSpinAd();
            }
        });
    }
    _adsRepeatsCount = adsRepeatsCount;
    if (group != nullptr && group->RepeatableAd) {
        group->RepeatableAd->UpdateText(adsRepeatsCount);
    }

    if (engine::RectTransform* studs = _studsContainer.Get()) {
        studs->gameObject()->SetActive(true);
    }
    _id = wheelData.Id;
    if (group != nullptr) {
        Show(group->ResourcePanelGroup.Get(), false);
        Show(group->LeftHOResourcePanelGroup.Get(), false);
        Show(group->RightHOResourcePanelGroup.Get(), false);
    }

    WheelSpinner* spinner = _wheelSpinner.Get();
    // Sectors go under the spinner so that they turn with it; without a spinner they hang on the
    // controller itself.
    engine::Transform* sectorParent = spinner != nullptr ? spinner->transform() : transform();
    for (WheelLayout::PlacedSector& placed :
         WheelLayout::LayOut(wheelData, sectorParent, _studsContainer.Get(), _sectorTemplate,
                             _studTemplate, _rewardScales)) {
        auto* slot = dynamic_cast<WheelSlot*>(placed.look);
        if (slot == nullptr) {
            engine::Log::Error("wheel: the sector template makes no game sector");
            continue;
        }
        // The sector object's instance id is the key for both maps. OnCollision uses it to tell
        // sectors from other objects, and StudsOf uses it to find the studs that move with a
        // sector.
        const uint64_t key = slot->gameObject()->GetInstanceId();
        _slots[key] = engine::Ref<engine::Image>(slot->Icon());
        _studs[key] = std::move(placed.studs);
        sectors_.emplace_back(slot);
    }

    // The start angle and the automatic spin's time: a stream of this wheel's own.
    engine::Random stream = engine::Random::Stream("wheel_of_fortune:" + _id);
    if (spinner != nullptr) {
        spinner->SetAngle(static_cast<float>(stream.Range(0, FULL_CIRCLE)));
        spinner->random = stream;
    }
    SetShowConfirmation(true);
}

const std::vector<engine::Ref<engine::RectTransform>>& GameController::StudsOf(
    WheelSlot* slot) const {
    // The shared empty list lets the method return a reference even for a null or unknown slot.
    static const std::vector<engine::Ref<engine::RectTransform>> none;
    if (slot == nullptr) {
        return none;
    }
    auto it = _studs.find(slot->gameObject()->GetInstanceId());
    return it != _studs.end() ? it->second : none;
}

// Finds the sector whose arc holds the pointer. An arc starts at Rotation + 180 - Spread and runs
// for Spread degrees. With rotation 0 and spread 60 it covers 120 to 180; a wheel angle of 300
// gives local = 90 - 300 = -210, wrapped to 150, which is 30 past the start and so a hit.
WheelSlot* GameController::SectorAt(float wheelAngle) const {
    // The pointer stands straight up (90 degrees); in the wheel's own frame
    // that is 90 minus the wheel's turn.
    const float local = Wrap360(90.0f - wheelAngle);
    for (const engine::Ref<WheelSlot>& ref : sectors_) {
        WheelSlot* slot = ref.Get();
        if (slot == nullptr) {
            continue;
        }
        const float low = slot->Rotation() + 180.0f - slot->Spread();
        // Wrapping the difference handles arcs that cross 0: a start of 330 and a local angle of
        // 10 give -320, which wraps to 40. The start edge belongs to the sector and the end edge
        // does not, so neighbours that meet at an edge do not both claim it.
        if (Wrap360(local - low) < slot->Spread()) {
            return slot;
        }
    }
    return nullptr;
}

engine::Vec2 GameController::GetRewardScale(WheelOfFortune::Type type) const {
    return WheelLayout::RewardScale(_rewardScales, type);
}

void GameController::SetShowConfirmation(bool on) {
    ElementsHolder* group = _group.Get();
    engine::Button* quit = group != nullptr ? group->QuitButton.Get() : nullptr;
    // Nothing happens when the quit button is missing or its object carries no QuitMinigame.
    if (auto* q = quit != nullptr ? quit->gameObject()->GetComponent<QuitMinigame>() : nullptr) {
        q->SetShowConfirmation(on);
    }
}

// ---- the spin ----

void GameController::OnCollision(engine::GameObject* other) {
    if (other == nullptr) {
        return;
    }
    // Objects that are not sectors of this wheel are ignored. The sector kept here is only a
    // fallback for OnSpinStop.
    if (_slots.count(other->GetInstanceId()) != 0) {
        lastDetected_ = engine::Ref<WheelSlot>(other->GetComponent<WheelSlot>());
    }
}

void GameController::OnInvalidSpin(float velocity) {
    WheelSpinner* spinner = _wheelSpinner.Get();
    if (spinner == nullptr) {
        return;
    }
    // The wheel is stopped in both cases. A velocity below 1 then gets the nudge and the ad hint,
    // while 1 or more is turned into a spin started by the spinner itself.
    spinner->Stop();
    if (velocity < 1.0f) {
        MarkWheelMove();
        HintNextSpinAd();
    } else {
        spinner->Spin();
    }
}

void GameController::OnSpinStart() {
    if (WheelSpinner* spinner = _wheelSpinner.Get()) {
        // The lock stays on after the wheel stops, until Recreate takes it off, so one unlock
        // allows one spin.
        spinner->Lock();
    }
    ElementsHolder* group = _group.Get();
    if (group == nullptr) {
        return;
    }
    if (engine::CanvasGroup* info = group->InfoContainerGroup.Get(); Shown(info)) {
        if (engine::ParticleSystem* p = group->InfoContainerParticles.Get()) {
            p->Stop();
            for (auto* c : p->gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
                c->Stop();
            }
        }
        engine::Ref<GameController> self(this);
        engine::UiTweens::Alpha(info, 0.0f, 1.0).OnComplete([self] {
            if (self) {
                // The holder is read again because it may have gone during the one-second fade.
                // The resource panel follows only on the wheel whose id matches the map's
                // wheelOfFortuneShopId, and only if it is not already shown.
                ElementsHolder* g = self->Group();
                if (g == nullptr) {
                    return;
                }
                Show(g->InfoContainerGroup.Get(), false);
                const GameParameters* p = MapParams();
                engine::CanvasGroup* tools = g->ResourcePanelGroup.Get();
                if (tools != nullptr && !Shown(tools) && p != nullptr &&
                    self->Id() == p->wheelOfFortuneShopId) {
                    engine::RectTransform* rt = Rect(tools);
                    SlideIn(tools, rt != nullptr ? -rt->size().x : 0.0f, 0.0f);
                }
            }
        });
        if (engine::RectTransform* rt = Rect(info)) {
            // The info panel moves left by its own width while it fades: from x = 0 with a width
            // of 300 it ends at -300.
            engine::UiTweens::AnchoredX(rt, rt->anchoredPosition().x - rt->size().x, 0.7);
        }
    }
    Show(group->AdContainerGroup.Get(), false);
    Show(group->BonusAdContainerGroup.Get(), false);
}

// Settles the result before anything uses it: _drawnSlot is set first, since the prize wait, the
// bonus ad and the reveal all read it. The prize wait runs beside the reveal, so the grant does
// not depend on the animation reaching its end.
void GameController::OnSpinStop() {
    WheelSpinner* spinner = _wheelSpinner.Get();
    // The prize is what the pointer shows now; the last sector the detector
    // heard can differ (a bounce back, a thin sector passed between steps).
    if (spinner != nullptr) {
        _drawnSlot = engine::Ref<WheelSlot>(SectorAt(spinner->Angle()));
    }
    if (!_drawnSlot) {
        _drawnSlot = lastDetected_;
    }
    prizeWait_ = StartRoutine(PrizeWait());
    ElementsHolder* group = _group.Get();
    if (group != nullptr && group->BonusAd && _drawnSlot) {
        group->BonusAd->Init(_drawnSlot->Reward());
    } else if (group != nullptr && !group->BonusAd) {
        GameManager::LogEmptySlot("ElementsHolder.BonusAd", "Init");
    }
    Animate();
    if (group != nullptr && group->WheelDisabledHintButton) {
        group->WheelDisabledHintButton->gameObject()->SetActive(true);
    }
    engine::Ref<GameController> self(this);
    // While the wheel is locked, touches on it are answered with a nudge and the ad hint. The
    // subscription lasts until CleanUp.
    lockedTouch_ = engine::Gestures::Get().fingerDown.Subscribe([self](const engine::Finger& f) {
        if (self) {
            self->OnLocketTouch(f);
        }
    });
    // The side panels are shown from here only when the UIController slot is empty.
    if (!GameManager::UIController) {
        ShowHOPanels();
    }
}

void GameController::ShowHOPanels() {
    ElementsHolder* group = _group.Get();
    if (group == nullptr) {
        return;
    }
    if (engine::CanvasGroup* left = group->LeftHOResourcePanelGroup.Get(); left && !Shown(left)) {
        engine::RectTransform* rt = Rect(left);
        // The two sides mirror each other: with a width of 200 the left panel slides from -200 to
        // 0 and the right one from 0 to -200. A panel already shown is left as it is, so repeated
        // calls do not replay the slide.
        SlideIn(left, rt != nullptr ? -rt->size().x : 0.0f, 0.0f);
    }
    if (engine::CanvasGroup* right = group->RightHOResourcePanelGroup.Get();
        right && !Shown(right)) {
        engine::RectTransform* rt = Rect(right);
        SlideIn(right, 0.0f, rt != nullptr ? -rt->size().x : 0.0f);
    }
}

engine::Routine GameController::PrizeWait() {
    co_await engine::Wait(PRIZE_WAIT);
    // The reward is granted before the quit confirmation is switched off, so the confirmation
    // stays on for as long as the prize is still outstanding.
    ApplyReward();
    SetShowConfirmation(false);
    prizeWait_ = {};
}

void GameController::ApplyReward() {
    WheelSlot* slot = _drawnSlot.Get();
    if (slot == nullptr) {
        engine::Log::Error("wheel: \"{}\" stopped under no sector; nothing to grant", _id);
        return;
    }
    // Counts only stops that had a sector, since the case without one has already returned.
    ++granted_;
    GrantReward(slot->Reward(), _id);
}

// Pays by reward type, then reports the reward and saves. An id that cannot be resolved is logged
// and pays nothing, but the event and the save below still happen, as they do for an empty manager
// slot.
void GameController::GrantReward(const WheelOfFortuneReward& reward, const std::string& wheelId) {
    using T = WheelOfFortune::Type;
    switch (reward.Type) {
        case T::BOOK: {
            LootBoxType type = LootBoxType::NONE;
            if (!ParseLootBox(reward.Id, type)) {
                engine::Log::Error(
                    "content: wheel \"{}\" pays the book \"{}\", which is no book kind", wheelId,
                    reward.Id);
            } else if (LootBoxManager* loot = GameManager::LootBoxManager.Get()) {
                loot->BuyLootBox(type, reward.Amount);
            } else {
                GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
            }
            break;
        }
        case T::COLLECTION: {
            CollectionManager* collections = GameManager::CollectionManager.Get();
            if (collections == nullptr) {
                GameManager::LogEmptySlot("CollectionManager", "SetItemValue");
                break;
            }
            // The reward names only the item, so its collection has to be looked up on the current
            // map first; an empty name means that no collection there holds it.
            const std::string collection =
                collections->GetCollectionNameByElementId(GameManager::MapId, reward.Id);
            if (collection.empty()) {
                engine::Log::Error(
                    "content: wheel \"{}\" pays the item \"{}\", which no collection of "
                    "map \"{}\" holds",
                    wheelId, reward.Id, GameManager::MapId);
            } else {
                collections->SetItemValue(collection, reward.Id, reward.Amount);
            }
            break;
        }
        case T::RESOURCE: {
            Config::Resources resource = Config::Resources::NONE;
            // NONE parses as a resource but is refused here along with unknown names.
            if (!Config::TryParseResource(reward.Id, resource) ||
                resource == Config::Resources::NONE) {
                engine::Log::Error(
                    "content: wheel \"{}\" pays the resource \"{}\", which does not exist", wheelId,
                    reward.Id);
            } else if (PlayerManager* player = GameManager::PlayerManager.Get()) {
                player->AddResource(resource, reward.Amount, {}, true, false, true);
            } else {
                GameManager::LogEmptySlot("PlayerManager", "AddResource");
            }
            break;
        }
        // Points are not added to any manager here; the event below is what carries them on.
        case T::POINT:
            break;
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->OnWheelOfFortuneReward(reward);
    } else {
        GameManager::LogEmptySlot("EventManager", "OnWheelOfFortuneReward");
    }
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // The save comes last, so it takes in the reward and whatever the event's handling changed
        // before it returned.
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

void GameController::MarkWheelMove() {
    WheelSpinner* spinner = _wheelSpinner.Get();
    // A nudge already running blocks a new one. Otherwise the angle read below could be one from
    // the middle of a nudge, and repeated touches would shift the wheel away from its real stop.
    if (spinner == nullptr || engine::Tweens::IsTweening(spinner)) {
        return;
    }
    const float angle = spinner->Angle();
    engine::Ref<WheelSpinner> ref(spinner);
    auto get = [ref] { return ref ? ref->Angle() : 0.0f; };
    auto set = [ref](float a) {
        if (ref) {
            ref->SetAngle(a);
        }
    };
    // Two tweens in a row: from 30 the wheel goes to 25 in 0.1 s, and after that delay back to 30.
    // The return uses the angle captured before the nudge, so the wheel ends where it stood.
    engine::Tweens::Float(spinner, get, set, angle - 5.0f, 0.1).SetEase(EaseType::OutElastic);
    engine::Tweens::Float(spinner, get, set, angle, 0.1).SetDelay(0.1);
}

void GameController::HintNextSpinAd() {
    Play("wrong_tap");
    ElementsHolder* group = _group.Get();
    engine::Button* button = group != nullptr ? group->WatchAdButton.Get() : nullptr;
    // The sound plays on each call, but the button pulses only when it is at rest, so quick taps
    // cannot start a pulse from a scale that is already enlarged.
    if (button == nullptr || engine::Tweens::IsTweening(button->transform())) {
        return;
    }
    // Two yoyo loops are one swell and one return, 0.4 s in all, ending at the scale the button
    // had before.
    engine::Tweens::Scale(button->transform(), 1.1f, 0.2).SetLoops(2, engine::LoopType::Yoyo);
}

void GameController::OnLocketTouch(const engine::Finger& finger) {
    WheelSpinner* spinner = _wheelSpinner.Get();
    if (spinner != nullptr && spinner->Collides(finger)) {
        MarkWheelMove();
        HintNextSpinAd();
    }
}

void GameController::FreezePointer() {
    if (WheelPointer* p = _pointer.Get()) {
        p->Freeze();
    }
}

void GameController::UnfreezePointer() {
    if (WheelPointer* p = _pointer.Get()) {
        p->Unfreeze();
    }
}

// ---- the reveal ----

void GameController::Animate() {
    ElementsHolder* group = _group.Get();
    // The offer to spin again appears only while repeats are left. The bonus offer below does not
    // look at that count, and the sector's move runs with or without either offer.
    if (group != nullptr && _adsRepeatsCount > 0) {
        if (engine::CanvasGroup* ad = group->AdContainerGroup.Get()) {
            // A fade-out of the last round's offer must not hide this one.
            engine::Tweens::Kill(ad);
            ad->gameObject()->SetActive(true);
            ad->alpha = 0.0f;
            engine::UiTweens::Alpha(ad, 1.0f, 0.7);
        }
        if (engine::Button* watch = group->WatchAdButton.Get()) {
            engine::Transform* t = watch->transform();
            t->SetLocalScale({0.5f, 0.5f, 1.0f});
            // The button grows from 0.5 to 1.1 in 0.6 s and settles to 1 in another 0.25 s, so the
            // particles come on after 0.85 s. The second tween's delay must match the first one's
            // length, or the two would fight over the scale.
            engine::Tweens::Scale(t, 1.1f, 0.6);
            engine::Ref<ElementsHolder> g(group);
            engine::Tweens::Scale(t, 1.0f, 0.25).SetDelay(0.6).OnComplete([g] {
                if (g && g->AdContainerParticles) {
                    g->AdContainerParticles->gameObject()->SetActive(true);
                }
            });
        }
    }
    if (group != nullptr && group->BonusAd && BonusAdController::CanBeVisible(_id)) {
        if (engine::CanvasGroup* bonus = group->BonusAdContainerGroup.Get()) {
            engine::Tweens::Kill(bonus);
            bonus->gameObject()->SetActive(true);
            bonus->alpha = 0.0f;
            engine::UiTweens::Alpha(bonus, 1.0f, 0.7);
        }
    }
    MoveDrawnSlotOut();
}

void GameController::MoveDrawnSlotOut() {
    Play("sector_select");
    WheelSlot* slot = _drawnSlot.Get();
    // The sound and the freeze come before the null check, so the pointer is frozen even when no
    // sector was found.
    FreezePointer();
    if (slot == nullptr) {
        return;
    }
    // The studs must join the sector before it grows, so that they scale with it.
    MoveStudsToSlot();
    // Drawn over its neighbours while it stands out.
    if (engine::RectTransform* studs = _studsContainer.Get()) {
        slot->transform()->SetSiblingIndex(studs->GetSiblingIndex() - 1);
    }
    engine::Ref<GameController> self(this);
    engine::Tweens::Scale(slot->transform(), 1.1f, 0.8)
        .SetEase(EaseType::OutBounce)
        .OnComplete([self] {
            if (self) {
                // The copy of the icon is made only once the sector has reached its full size,
                // because SetupDrawnItem measures the icon as it then stands.
                self->SetupDrawnItem();
            }
        });
    if (WheelPointer* p = _pointer.Get(); p != nullptr && p->_image) {
        p->_image->SetAlpha(1.0f);
        engine::UiTweens::Alpha(p->_image.Get(), 0.0f, 0.25);
    }
}

void GameController::MoveStudsToSlot() {
    WheelSlot* slot = _drawnSlot.Get();
    for (const engine::Ref<engine::RectTransform>& stud : StudsOf(slot)) {
        if (stud) {
            stud->SetParent(slot->transform(), true);
        }
    }
}

// Call this only once the sector is back at scale 1, as both callers do, so that the studs leave
// it at their normal size. The pointer is released even when there is no sector or container.
void GameController::MoveStudsFromSlot() {
    WheelSlot* slot = _drawnSlot.Get();
    for (const engine::Ref<engine::RectTransform>& stud : StudsOf(slot)) {
        if (stud && _studsContainer) {
            stud->SetParent(_studsContainer.Get(), true);
        }
    }
    UnfreezePointer();
}

void GameController::SetupDrawnItem() {
    ElementsHolder* group = _group.Get();
    WheelSlot* slot = _drawnSlot.Get();
    engine::RectTransform* container = group != nullptr ? group->DrawnItemContainer.Get() : nullptr;
    if (slot == nullptr || container == nullptr || _drawnItemTemplate == nullptr) {
        return;
    }
    if (engine::Text* text = group->DrawnItemText.Get()) {
        // The amount of an earlier round is removed here, as the text is not filled again until
        // the reveal reaches SetText.
        text->SetText({});
    }
    engine::GameObject* item = _drawnItemTemplate(container);
    if (item == nullptr) {
        return;
    }
    // Stored before the checks below, so Recreate can destroy the item even if the set-up stops
    // half way.
    _drawnItem = engine::Ref<engine::GameObject>(item);
    engine::Image* icon = slot->Icon();
    auto* image = item->GetComponent<engine::Image>();
    auto* rt = dynamic_cast<engine::RectTransform*>(item->transform());
    if (icon == nullptr || image == nullptr || rt == nullptr) {
        return;
    }
    // The icon is hidden only after all the needed components are found; from here the copy takes
    // its place on screen.
    icon->gameObject()->SetActive(false);
    image->SetSprite(icon->sprite());
    image->SetAlpha(1.0f);
    // Where the icon is, in the container's space.
    engine::Transform* it = icon->transform();
    const engine::Vec3 p = container->InverseTransformPoint(it->position());
    rt->SetLocalPosition({p.x, p.y, 0.0f});
    rt->SetLocalRotation(it->rotation() - container->rotation());
    const engine::Vec3 is = it->lossyScale();
    const engine::Vec3 cs = container->lossyScale();
    // Dividing the icon's world scale by the container's gives the same size on screen: 1.1 inside
    // a container at 0.5 becomes 2.2. A zero container scale falls back to 1 instead of dividing
    // by zero.
    rt->SetLocalScale({cs.x != 0.0f ? is.x / cs.x : 1.0f, cs.y != 0.0f ? is.y / cs.y : 1.0f, 1.0f});
    rt->SetSizeDelta(icon->rectTransform()->sizeDelta());
    AnimateDrawnItem();
}

// Schedules the whole flight of the item at once, with all times counted from here: it flies in
// for 2 s, the sector goes back at 1 s, the amount shows at 1.5 s, the item pulses until 5.7 s,
// and it leaves from 5.6 s to 7.6 s. Changing one time means checking the others, since nothing
// else ties the steps together.
void GameController::AnimateDrawnItem() {
    engine::GameObject* item = _drawnItem.Get();
    WheelSlot* slot = _drawnSlot.Get();
    if (item == nullptr || slot == nullptr) {
        return;
    }
    engine::Transform* t = item->transform();
    engine::RectTransform* container = _group ? _group->DrawnItemContainer.Get() : nullptr;
    auto local = [container](engine::RectTransform* marker) {
        if (marker == nullptr || container == nullptr) {
            // A missing marker or container counts as the origin, so the paths can still be built.
            return engine::Vec3{};
        }
        const engine::Vec3 v = container->InverseTransformPoint(marker->position());
        return engine::Vec3{v.x, v.y, 0.0f};
    };
    const engine::Vec3 p = t->localPosition();
    const engine::Vec3 e = local(_entryPoint.Get());
    const engine::Vec3 x = local(_exitPoint.Get());
    // In the wheel's own frame (its centre the origin), as the curves were drawn.
    engine::BezierPath entry({p.x, p.y, 0.0f}, {p.x + 5.0f, 0.75f * (e.y - p.y), 0.0f},
                             {p.x + 2.0f, 0.5f * (e.y - p.y), 0.0f}, e);
    engine::BezierPath exit(e, {e.x, x.y, 0.0f}, {x.x, e.y, 0.0f}, x);

    engine::Tweens::Path(t, entry, 2.0, engine::PathSpeed::ByParameter, true)
        .SetEase(EaseType::OutQuart);
    engine::Tweens::Scale(t, 2.0f, 2.0).SetEase(EaseType::OutQuart);
    engine::Tweens::Rotate(t, 0.0f, 2.0).SetEase(EaseType::OutQuart);
    engine::Ref<GameController> self(this);
    // The amount is copied now, so the text does not depend on the sector when it is set 1.5 s
    // later.
    const int32_t amount = slot->Reward().Amount;
    // The delayed calls are tied to the item, so CleanUp stops them by killing the item's tweens.
    engine::Tweens::DelayedCall(item, 0.5, [] { Play("get_book"); });
    engine::Tweens::DelayedCall(item, 1.0, [self] {
        if (self) {
            self->MoveDrawnSlotIn();
        }
    });
    engine::Tweens::DelayedCall(item, 1.5, [self, amount] {
        if (self) {
            self->SetText(amount);
        }
    });
    // Six loops of 0.7 s after a delay of 1.5 s end at 5.7 s. The count is even, so the last loop
    // is a return, and the particles and the text go when it ends.
    engine::Tweens::Scale(t, 2.3f, 0.7)
        .SetDelay(1.5)
        .SetLoops(6, engine::LoopType::Yoyo)
        .OnComplete([self] {
            if (self) {
                self->StopDrawnItemParticles();
                self->ClearText();
            }
        });
    engine::Tweens::Path(t, exit, 2.0, engine::PathSpeed::ByParameter, true)
        .SetDelay(5.6)
        .SetEase(EaseType::InOutQuint)
        .OnStart([] { Play("hint"); });
    engine::Tweens::Scale(t, 1.0f, 2.0).SetDelay(5.6);
    if (auto* image = item->GetComponent<engine::Image>()) {
        // The fade starts 0.3 s into the exit flight and is over at 6.9 s, before the path itself
        // ends.
        engine::UiTweens::Alpha(image, 0.0f, 1.0).SetDelay(5.9);
    }
}

void GameController::StopDrawnItemParticles() {
    if (engine::GameObject* item = _drawnItem.Get()) {
        if (auto* drawn = item->GetComponent<DrawnItem>()) {
            drawn->StopParticles();
        }
    }
}

void GameController::MoveDrawnSlotIn() {
    WheelSlot* slot = _drawnSlot.Get();
    if (slot == nullptr) {
        return;
    }
    engine::Ref<GameController> self(this);
    // The studs are handed back, and the pointer released, only when the sector has shrunk to
    // normal size again.
    engine::Tweens::Scale(slot->transform(), 1.0f, 0.25).OnComplete([self] {
        if (self) {
            self->MoveStudsFromSlot();
        }
    });
    if (engine::Image* icon = slot->Icon()) {
        // The icon hidden by SetupDrawnItem returns from zero alpha while its copy is still in
        // flight, so the wheel looks whole again.
        icon->gameObject()->SetActive(true);
        icon->SetAlpha(0.0f);
        engine::UiTweens::Alpha(icon, 1.0f, 0.25);
    }
    if (WheelPointer* p = _pointer.Get(); p != nullptr && p->_image) {
        p->_image->SetAlpha(0.0f);
        engine::UiTweens::Alpha(p->_image.Get(), 1.0f, 0.25);
    }
}

void GameController::SetText(int32_t amount) {
    engine::Text* text = _group ? _group->DrawnItemText.Get() : nullptr;
    if (text == nullptr) {
        return;
    }
    text->gameObject()->SetActive(true);
    // The text starts clear and at half size, which also undoes the zero scale that ClearText
    // leaves behind.
    text->SetAlpha(0.0f);
    text->SetText(std::to_string(amount));
    engine::UiTweens::Alpha(text, 1.0f, 0.7);
    engine::Transform* t = text->transform();
    t->SetLocalScale({0.5f, 0.5f, 1.0f});
    engine::Tweens::Scale(t, 1.1f, 0.6);
    engine::Tweens::Scale(t, 1.0f, 0.25).SetDelay(0.6);
}

void GameController::ClearText() {
    engine::Text* text = _group ? _group->DrawnItemText.Get() : nullptr;
    if (text == nullptr) {
        return;
    }
    // The callback holds the text itself and not the controller, as it needs nothing else to
    // switch the text off once it has shrunk.
    engine::Ref<engine::Text> ref(text);
    engine::Tweens::Scale(text->transform(), 0.0f, 0.25).OnComplete([ref] {
        if (ref) {
            ref->gameObject()->SetActive(false);
        }
    });
}

// ---- next spin and the end ----

void GameController::CleanUp() {
    lockedTouch_.Reset();
    auto kill = [](const engine::Object* o) {
        if (o != nullptr) {
            engine::Tweens::Kill(o);
        }
    };
    WheelSlot* slot = _drawnSlot.Get();
    if (slot != nullptr) {
        kill(slot->transform());
        kill(slot->Icon());
    }
    if (engine::GameObject* item = _drawnItem.Get()) {
        // The item's tweens sit on three targets: delayed calls on the object, paths, scale and
        // rotation on the transform, and the fade on the image.
        kill(item);
        kill(item->transform());
        kill(item->GetComponent<engine::Image>());
    }
    if (WheelPointer* p = _pointer.Get()) {
        kill(p->_image.Get());
    }
    kill(_wheelSpinner.Get());
    ElementsHolder* group = _group.Get();
    // The targets above belong to the wheel and are handled even without a holder.
    if (group == nullptr) {
        return;
    }
    if (group->WatchAdButton) {
        kill(group->WatchAdButton->transform());
    }
    kill(group);
    kill(group->InfoContainerGroup.Get());
    kill(Rect(group->InfoContainerGroup.Get()));
    if (group->DrawnItemText) {
        kill(group->DrawnItemText.Get());
        kill(group->DrawnItemText->transform());
    }
    kill(group->ResourcePanelGroup.Get());
    kill(Rect(group->ResourcePanelGroup.Get()));
    for (engine::CanvasGroup* panel :
         {group->LeftHOResourcePanelGroup.Get(), group->RightHOResourcePanelGroup.Get()}) {
        kill(panel);
        kill(Rect(panel));
        // The side panels are hidden as well as stopped, so the next ShowHOPanels finds them off
        // and slides them in again.
        Show(panel, false);
    }
}

// Prepares the wheel for another spin. The order matters: the tweens are stopped first, so that
// none of them can overwrite the values set below, and then the sector, icon, pointer and text are
// put back by hand wherever the reveal had got to.
void GameController::Recreate() {
    ElementsHolder* group = _group.Get();
    if (group != nullptr) {
        for (const auto* list : {&group->Slots, &group->LeftSlots, &group->RightSlots}) {
            for (const engine::Ref<ShopResourceSlot>& s : *list) {
                if (s) {
                    s->ForceValueChange();
                }
            }
        }
        if (!group->BookSlot) {
            GameManager::LogEmptySlot("ElementsHolder.BookSlot", "ForceValueChange");
        }
    }
    CleanUp();
    if (group != nullptr) {
        if (group->AdContainerParticles) {
            group->AdContainerParticles->gameObject()->SetActive(true);
        }
        Show(group->AdContainerGroup.Get(), false);
        Show(group->BonusAdContainerGroup.Get(), false);
    }
    // Each new round uses up one repeat: with 1 left the count becomes 0, the next stop shows no
    // offer, and CheckSpinAvailability unloads the game.
    _adsRepeatsCount -= 1;
    if (group != nullptr && group->RepeatableAd) {
        group->RepeatableAd->UpdateText(_adsRepeatsCount);
    }
    if (group != nullptr && group->WheelDisabledHintButton) {
        group->WheelDisabledHintButton->gameObject()->SetActive(false);
    }
    if (WheelPointer* p = _pointer.Get(); p != nullptr && p->_image) {
        p->_image->SetAlpha(1.0f);
    }
    if (WheelSlot* slot = _drawnSlot.Get()) {
        if (engine::Image* icon = slot->Icon()) {
            icon->gameObject()->SetActive(true);
            icon->SetAlpha(1.0f);
        }
        // The scale is reset before the studs leave, as MoveStudsFromSlot needs the sector at its
        // normal size.
        slot->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        MoveStudsFromSlot();
    }
    if (engine::GameObject* item = _drawnItem.Get()) {
        engine::Destroy(item);
    }
    _drawnItem = {};
    if (WheelSpinner* spinner = _wheelSpinner.Get()) {
        spinner->Unlock();
    }
    // A new round has a prize still to come, so the confirmation that PrizeWait switched off is
    // turned on again.
    SetShowConfirmation(true);
    if (group != nullptr && group->DrawnItemText) {
        group->DrawnItemText->gameObject()->SetActive(false);
    }
    // Repeated for the case without a drawn sector, where MoveStudsFromSlot was not called.
    UnfreezePointer();
}

void GameController::CheckSpinAvailability() {
    // With repeats left the wheel stays open; at zero or below the loader is asked to unload it.
    if (_adsRepeatsCount > 0) {
        return;
    }
    if (GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get()) {
        loader->Unload();
    } else {
        GameManager::LogEmptySlot("WheelOfFortuneGameLoader", "Unload");
    }
}

}  // namespace game::WOF
