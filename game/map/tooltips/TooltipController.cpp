/*
 * Keeps the bubbles over the map's sectors and flying objects, in registries keyed by sector or
 * flying object id. An add call has Make build the bubble from a template under the shared layer,
 * hands it its data through Create and stores a Ref; a remove call destroys the game object and
 * drops the entry. Unlock and video bubbles are replaced when added again, while for the other
 * kinds a live one is kept. The sector animations go through ForEach, which picks bubbles by id. A
 * Ref may outlive its bubble, so lookups have to allow for null.
 */
#include "game/map/tooltips/TooltipController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectTooltips.h"
#include "game/map/tooltips/SpecialObjectTooltip.h"
#include "game/map/tooltips/TooltipBarClearance.h"
#include "game/map/tooltips/UnavailableSectorTooltip.h"
#include "game/map/tooltips/UnlockTooltip.h"
#include "game/map/tooltips/UpgradeReadyTooltip.h"
#include "game/map/tooltips/UpgradeTooltip.h"
#include "game/map/tooltips/VideoTooltip.h"

namespace game {
namespace {

// A layer belongs to a single object and is not inherited, so the whole tree is walked; a child
// left out would stay on the layer its template gave it.
void SetLayerTree(engine::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (engine::Transform* child : go->transform()->children()) {
        SetLayerTree(child->gameObject(), layer);
    }
}

// The live entry of a registry; a tooltip destroyed elsewhere counts as none.
template <typename T>
T* Find(const std::map<std::string, engine::Ref<T>>& registry, const std::string& key) {
    auto it = registry.find(key);
    // A dead entry stays in the map but reads as null, so the add calls build a new bubble and
    // assign it over the old Ref.
    return it != registry.end() ? it->second.Get() : nullptr;
}

template <typename T>
void Remove(std::map<std::string, engine::Ref<T>>& registry, const std::string& key) {
    auto it = registry.find(key);
    if (it == registry.end()) {
        return;
    }
    // The whole game object is destroyed, not just the component, or the pictures would stay on
    // the map. The entry goes even when the bubble is already dead.
    if (T* tooltip = it->second.Get()) {
        engine::Destroy(tooltip->gameObject());
    }
    registry.erase(it);
}

}  // namespace

void TooltipController::Awake() {
    GameManager::Register(GameManager::TooltipController, this);
    // Called for its side effect: the layer is made up front, so IsVisible can answer before the
    // first bubble is added.
    Layer();
}

void TooltipController::OnDestroy() {
    // Only the Refs are dropped. The bubbles were built under the layer, which is a child of this
    // object.
    upgradeTooltips.clear();
    specialObjectsTooltips.clear();
    unlockTooltips.clear();
    upgradeReadyTooltips.clear();
    videoTooltips.clear();
    unavailableSectorTooltips.clear();
    for (auto& registry : flyingObjectTooltips) {
        registry.clear();
    }
}

void TooltipController::AddFlyingObjectTooltip(FlyingObjectTooltipKind kind,
                                               const std::string& flyingObjectId,
                                               engine::Vec3 position) {
    // The kind is used directly as an array index, so the registry array must have a slot for
    // every enum value, in the same order.
    auto& registry = flyingObjectTooltips[static_cast<int>(kind)];
    // A live bubble is kept as it is and the new position is ignored; moving it is the job of
    // UpdateFlyingObjectTooltips.
    if (Find(registry, flyingObjectId) != nullptr) {
        return;
    }
    // The plain template is the default, so a kind not named below gets it too.
    const Template* tooltipTemplate = &flyingObjectTooltipTemplate;
    const char* name = "FlyingObjectTooltip";
    if (kind == FlyingObjectTooltipKind::WaitForReward) {
        tooltipTemplate = &flyingObjectWaitForRewardTooltipTemplate;
        name = "FlyingObjectWaitForRewardTooltip";
    } else if (kind == FlyingObjectTooltipKind::FinishGameEvent) {
        tooltipTemplate = &flyingObjectFinishGameEventTooltipTemplate;
        name = "FlyingObjectFinishGameEventTooltip";
    }
    // Asked for by the base class, which lets bubbles from three different templates share one
    // registry type.
    if (auto* t = Make<FlyingObjectTooltipBase>(*tooltipTemplate, name, flyingObjectId)) {
        t->Create(flyingObjectId, position);
        registry[flyingObjectId] = t;
    }
}

void TooltipController::RemoveFlyingObjectTooltip(FlyingObjectTooltipKind kind,
                                                  const std::string& flyingObjectId) {
    Remove(flyingObjectTooltips[static_cast<int>(kind)], flyingObjectId);
}

void TooltipController::RemoveFlyingObjectTooltips(const std::string& flyingObjectId) {
    // One flying object can have a bubble of more than one kind, so all the registries are cleared
    // of its id.
    for (auto& registry : flyingObjectTooltips) {
        Remove(registry, flyingObjectId);
    }
}

void TooltipController::UpdateFlyingObjectTooltips(const std::string& flyingObjectId,
                                                   engine::Vec3 position) {
    for (const auto& registry : flyingObjectTooltips) {
        // Every kind the object has right now is moved; a kind without a live bubble is skipped.
        if (FlyingObjectTooltipBase* t = Find(registry, flyingObjectId)) {
            t->UpdatePosition(position);
        }
    }
}

FlyingObjectTooltipBase* TooltipController::GetFlyingObjectTooltip(
    FlyingObjectTooltipKind kind, const std::string& flyingObjectId) const {
    return Find(flyingObjectTooltips[static_cast<int>(kind)], flyingObjectId);
}

engine::Transform* TooltipController::Layer() {
    // Made on first use and again if the old one was destroyed, so callers can rely on a valid
    // parent.
    if (!layer_) {
        layer_ = engine::GameObject::Create("Tooltips", gameObject());
    }
    return layer_->transform();
}

template <typename T>
T* TooltipController::Make(const Template& tooltipTemplate, const char* kind,
                           const std::string& sectorId) {
    // An unset template is reported and answered with null, so a scene that lacks one kind still
    // works for the others. Every caller has to check the result.
    if (!tooltipTemplate) {
        engine::Log::Warn("tooltips: the map scene has no {} template", kind);
        return nullptr;
    }
    engine::GameObject* go = tooltipTemplate(Layer());
    if (go == nullptr) {
        return nullptr;
    }
    go->SetName(std::string(kind) + "_" + sectorId);
    // Done after the template has built its children, because SetLayerTree reaches only what
    // exists at that moment.
    SetLayerTree(go, tooltipLayer);
    if (auto* canvas = go->GetComponent<engine::Canvas>()) {
        // The canvas is put in world space so that the bubble stands at a map position and moves
        // with the map, drawn by the tooltip camera.
        canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
        canvas->worldCamera = tooltipCamera;
        canvas->SetSortingOrder(TooltipSortingOrder);
    }
    // The clearance component needs the same camera, since it turns the bubble's world bounds into
    // screen pixels to compare them with the top bar.
    go->AddComponent<TooltipBarClearance>()->camera = tooltipCamera;
    T* tooltip = go->GetComponent<T>();
    if (tooltip == nullptr) {
        engine::Log::Error("tooltips: the {} template holds no tooltip of its kind", kind);
        // The built object is destroyed when it lacks the wanted component; nothing would hold a
        // Ref to it, and it would stay on the map with no way to remove it. The null pointer is
        // then returned.
        engine::Destroy(go);
    }
    return tooltip;
}

void TooltipController::AddUnlockTooltip(const std::string& mapId, const std::string& sectorId,
                                         bool complete) {
    // Callers remove the old one first; one that is still there gives way.
    Remove(unlockTooltips, sectorId);
    if (auto* t = Make<UnlockTooltip>(unlockTooltipTemplate, "UnlockTooltip", sectorId)) {
        t->Create(mapId, sectorId, TooltipScale, complete);
        unlockTooltips[sectorId] = t;
    }
}

// The map id is accepted but not used here or in the other remove calls: the registries are keyed
// by sector id alone, so ids must not repeat among the sectors shown together.
void TooltipController::RemoveUnlockTooltip(const std::string&, const std::string& sectorId) {
    Remove(unlockTooltips, sectorId);
}

void TooltipController::AddVideoTooltip(const std::string& mapId, const std::string& sectorId) {
    Remove(videoTooltips, sectorId);
    if (auto* t = Make<VideoTooltip>(videoTooltipTemplate, "VideoTooltip", sectorId)) {
        t->Create(mapId, sectorId, TooltipScale);
        videoTooltips[sectorId] = t;
    }
}

void TooltipController::RemoveVideoTooltip(const std::string&, const std::string& sectorId) {
    Remove(videoTooltips, sectorId);
}

void TooltipController::AddUpgradeReadyTooltip(const std::string& mapId,
                                               const std::string& sectorId) {
    // A live bubble is left alone, which also keeps its grow animation from starting over on a
    // repeated call.
    if (Find(upgradeReadyTooltips, sectorId) != nullptr) {
        return;
    }
    auto* t =
        Make<UpgradeReadyTooltip>(upgradeReadyTooltipTemplate, "UpgradeReadyTooltip", sectorId);
    if (t == nullptr) {
        return;
    }
    t->Create(mapId, sectorId, TooltipScale);
    upgradeReadyTooltips[sectorId] = t;
    // The animation grows the bubble to its default scale, so it comes after Create, which takes
    // the start scale.
    t->ShowWithAnimation();
}

void TooltipController::RemoveUpgradeReadyTooltip(const std::string&, const std::string& sectorId) {
    if (Find(upgradeReadyTooltips, sectorId) == nullptr) {
        // The bubble is already gone, so only its dead entry is cleared and the sector's other
        // bubbles are not animated.
        upgradeReadyTooltips.erase(sectorId);
        return;
    }
    // The bubble is destroyed at once, without shrinking. As it has left the registry by then, the
    // hide animation that follows plays on the sector's other bubbles.
    Remove(upgradeReadyTooltips, sectorId);
    HideWithAnimation(sectorId);
}

void TooltipController::AddUpgradeTooltip(const std::string& mapId, const std::string& sectorId,
                                          bool endUpgradeTime, bool isBuildingUpgrade,
                                          const std::string& startTime,
                                          const std::string& endTime) {
    if (Find(upgradeTooltips, sectorId) != nullptr) {
        return;
    }
    if (auto* t = Make<UpgradeTooltip>(upgradeTooltipTemplate, "UpgradeTooltip", sectorId)) {
        // Registered before Create runs, so a lookup by sector id made during Create already finds
        // it.
        upgradeTooltips[sectorId] = t;
        t->Create(mapId, sectorId, endUpgradeTime, TooltipScale, isBuildingUpgrade, startTime,
                  endTime);
    }
}

void TooltipController::RemoveUpgradeTooltip(const std::string&, const std::string& sectorId) {
    Remove(upgradeTooltips, sectorId);
}

std::vector<UpgradeTooltip*> TooltipController::GetAllUpgradeTooltips() const {
    std::vector<UpgradeTooltip*> out;
    // Dead entries are skipped, so the result holds no null. The order is that of the sector ids,
    // as the map sorts them; the pointers are only good until a bubble is removed.
    for (const auto& [id, ref] : upgradeTooltips) {
        if (UpgradeTooltip* t = ref.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

UpgradeTooltip* TooltipController::GetUpgradeTooltip(const std::string& sectorId) const {
    return Find(upgradeTooltips, sectorId);
}

void TooltipController::AddSpecialObjectTooltip(const std::string& sectorId,
                                                const std::string& specialObjectId) {
    // A sector has one bubble for all its special objects: the first id builds it and later ones
    // add an icon to it.
    SpecialObjectTooltip* t = Find(specialObjectsTooltips, sectorId);
    if (t == nullptr) {
        t = Make<SpecialObjectTooltip>(specialObjectsTooltipTemplate, "SpecialObjectTooltip",
                                       sectorId);
        if (t == nullptr) {
            return;
        }
        t->Create(sectorId, TooltipScale);
        specialObjectsTooltips[sectorId] = t;
    }
    // A repeated id would otherwise use up another of the bubble's few images.
    if (!t->HasSpecialObject(specialObjectId)) {
        t->AddSpecialObject(specialObjectId);
    }
}

void TooltipController::AddUnavailableSectorTooltip(const std::string& mapId,
                                                    const std::string& sectorId) {
    if (Find(unavailableSectorTooltips, sectorId) != nullptr) {
        return;
    }
    if (auto* t = Make<UnavailableSectorTooltip>(unavailableSectorTooltipTemplate,
                                                 "UnavailableSectorTooltip", sectorId)) {
        unavailableSectorTooltips[sectorId] = t;
        t->Create(mapId, sectorId);
    }
}

void TooltipController::RemoveUnavailableSectorTooltip(const std::string&,
                                                       const std::string& sectorId) {
    Remove(unavailableSectorTooltips, sectorId);
}

// Runs the callback on the bubbles of one sector, or on those of all the others. Flying object and
// unavailable sector bubbles are not walked, so the lift, drop, show and hide calls leave them as
// they are.
void TooltipController::ForEach(const std::string& sectorId, bool sameSector,
                                const std::function<void(SectorTooltip&)>& fn) {
    auto walk = [&](const auto& registry) {
        // A copy: the callback may add or remove tooltips.
        std::vector<SectorTooltip*> picked;
        for (const auto& [id, ref] : registry) {
            auto* t = ref.Get();
            // With bubbles on "a" and "b" and sectorId "a", sameSector true picks "a" and false
            // picks "b".
            if (t != nullptr && (id == sectorId) == sameSector) {
                picked.push_back(t);
            }
        }
        for (SectorTooltip* t : picked) {
            fn(*t);
        }
    };
    walk(specialObjectsTooltips);
    walk(upgradeTooltips);
    walk(upgradeReadyTooltips);
    walk(unlockTooltips);
    walk(videoTooltips);
}

void TooltipController::PickUpTooltips(const std::string& sectorId) {
    ForEach(sectorId, true, [](SectorTooltip& t) { t.PickUp(); });
}

void TooltipController::LowerTooltips(const std::string& sectorId) {
    ForEach(sectorId, true, [](SectorTooltip& t) { t.Lower(); });
}

void TooltipController::ShowWithAnimation(const std::string& sectorId) {
    ForEach(sectorId, true, [](SectorTooltip& t) { t.ShowWithAnimation(); });
}

void TooltipController::HideWithAnimation(const std::string& sectorId) {
    ForEach(sectorId, true, [](SectorTooltip& t) { t.HideWithAnimation(); });
}

void TooltipController::ShowAllWithAnimationWithout(const std::string& sectorId) {
    // An id that no bubble has excludes nothing, so the animation then plays on every bubble
    // ForEach walks.
    ForEach(sectorId, false, [](SectorTooltip& t) { t.ShowWithAnimation(); });
}

void TooltipController::HideAllWithAnimationWithout(const std::string& sectorId) {
    ForEach(sectorId, false, [](SectorTooltip& t) { t.HideWithAnimation(); });
}

bool TooltipController::IsUnlockTooltip(const std::string& sectorId) const {
    // Asks for a live bubble and not just an entry, so the answer turns false once the bubble is
    // destroyed elsewhere.
    return Find(unlockTooltips, sectorId) != nullptr;
}

bool TooltipController::IsUpgradeTooltip(const std::string& sectorId) const {
    return Find(upgradeTooltips, sectorId) != nullptr;
}

void TooltipController::ForceVisibility(bool visible) {
    // Switching the parent hides all the bubbles at once, while the registries and each bubble's
    // own active flag stay as they were. One added while hidden appears with the rest later.
    Layer()->gameObject()->SetActive(visible);
}

bool TooltipController::IsVisible() const {
    // Reads the layer's own flag, so an inactive parent does not make it false. Being const, it
    // reports false for a missing layer and does not create one.
    return layer_ && layer_->activeSelf();
}

UnlockTooltip* TooltipController::GetUnlockTooltip(const std::string& sectorId) const {
    return Find(unlockTooltips, sectorId);
}

UpgradeReadyTooltip* TooltipController::GetUpgradeReadyTooltip(const std::string& sectorId) const {
    return Find(upgradeReadyTooltips, sectorId);
}

VideoTooltip* TooltipController::GetVideoTooltip(const std::string& sectorId) const {
    return Find(videoTooltips, sectorId);
}

SpecialObjectTooltip* TooltipController::GetSpecialObjectTooltip(
    const std::string& sectorId) const {
    return Find(specialObjectsTooltips, sectorId);
}

UnavailableSectorTooltip* TooltipController::GetUnavailableSectorTooltip(
    const std::string& sectorId) const {
    return Find(unavailableSectorTooltips, sectorId);
}

size_t TooltipController::Count() const {
    size_t n = 0;
    auto count = [&n](const auto& registry) {
        for (const auto& [id, ref] : registry) {
            // Counts live bubbles only: three entries of which one is dead add 2. Flying object
            // bubbles are not part of the total.
            n += ref ? 1 : 0;
        }
    };
    count(upgradeTooltips);
    count(specialObjectsTooltips);
    count(unlockTooltips);
    count(upgradeReadyTooltips);
    count(videoTooltips);
    count(unavailableSectorTooltips);
    return n;
}

}  // namespace game
