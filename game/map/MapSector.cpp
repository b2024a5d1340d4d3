/*
 * Runs one map sector from scene setup to removal. Awake wires the selectable and the upgrade
 * events; Start derives the id, heights and drawing orders and then registers the sector with the
 * map controller. Two pictures share the work: the resting sprite on the ground, and a raised pair
 * (background and clone) that fades in and moves while the sector is lifted or upgraded.
 * Selecting, deselecting and upgrading each stop the running tweens, turn the collider off, and
 * turn it on again from a completion callback. The id, the cached heights and the base order set
 * in Start are what the later methods build on, so Start must come first.
 */
#include "game/map/MapSector.h"

#include "game/decoration/MapDecorationManager.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/clouds/CloudsController.h"
#include "game/map/tooltips/TooltipController.h"

#include <charconv>

namespace game {
namespace {

// Switches the whole game object rather than the renderer alone, so whatever hangs below it, such
// as a statue's lights, disappears and returns with it. An unset reference is ignored.
void SetRendererActive(const engine::Ref<engine::SpriteRenderer>& r, bool active) {
    if (engine::SpriteRenderer* s = r.Get()) {
        s->gameObject()->SetActive(active);
    }
}

void SetAlpha(const engine::Ref<engine::SpriteRenderer>& r, float a) {
    if (engine::SpriteRenderer* s = r.Get()) {
        s->SetAlpha(a);
    }
}

// Gives null for a null parent or an index past the end, so decorations may lack some of their
// children. With two children, index 1 is found and index 2 gives null.
engine::GameObject* Child(engine::GameObject* go, size_t index) {
    if (go == nullptr || index >= go->transform()->childCount()) {
        return nullptr;
    }
    return go->transform()->GetChild(index)->gameObject();
}

// Asks for the common renderer base, so callers need not know what kind of renderer the object
// carries. Only the object's own renderer is changed, not those of its children.
void SetOrder(engine::GameObject* go, int order) {
    if (go == nullptr) {
        return;
    }
    if (auto* r = go->GetComponent<engine::RendererComponent>()) {
        r->SetSortingOrder(order);
    }
}

}  // namespace

// Reads the digits after the last underscore, or the whole id when there is none, and subtracts
// them from the count. Of 20 sectors, "sector_12" gets 8 and "sector_3" gets 17, so lower numbers
// draw in front.
int MapSector::SpriteOrderFor(const std::string& sectorId, int sectorCount) {
    int number = 0;
    size_t cut = sectorId.rfind('_');
    const char* begin = sectorId.data() + (cut == std::string::npos ? 0 : cut + 1);
    const char* end = sectorId.data() + sectorId.size();
    auto [ptr, ec] = std::from_chars(begin, end, number);
    // Both tests are needed: from_chars reports success for "12a" and stops at the letter, which
    // only the end pointer reveals. The number is reset because 12 has been stored by then; such
    // an id gets the full sector count as its order.
    if (ec != std::errc() || ptr != end) {
        engine::Log::Error("content: sector id \"{}\" does not end in a number", sectorId);
        number = 0;
    }
    return sectorCount - number;
}

// Falls back to the component's own transform, so the position can also be asked for before Awake
// has filled the cached reference.
engine::Vec3 MapSector::Position() const {
    return myTransform ? myTransform->position() : transform()->position();
}

void MapSector::Awake() {
    spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    myTransform = transform();
    polygonCollider2D = gameObject()->GetComponent<engine::PolygonCollider2D>();
    if (engine::PolygonCollider2D* c = polygonCollider2D.Get()) {
        c->SetTrigger(true);
    }
    selectable = gameObject()->GetComponent<engine::Selectable>();
    if (engine::Selectable* s = selectable.Get()) {
        subscriptions_.push_back(
            s->selected.Subscribe([this](engine::Selectable*) { SelectSector(); }));
        subscriptions_.push_back(
            s->deselected.Subscribe([this](engine::Selectable*) { DeselectSector(); }));
    }
    // All effects start hidden; later code turns each one on for its own moment.
    for (auto* p :
         {&sectorLowerParticle, &sectorUpgradeFinishParticle, &sectorUpgradeFinishStonesParticle,
          &sectorUpgradeInProgressParticle, &sectorPickupParticle}) {
        ShowParticle(*p, false);
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        // These events reach every sector, so each handler compares the id it is given with its
        // own. The comparison happens when the event fires, by which time Start must have set the
        // id.
        subscriptions_.push_back(events->OnUpgradeSectorBegin.Subscribe(
            [this](const std::string&, const std::string& sectorId) {
                if (sectorId == id) {
                    SetUpgradeInProgressParticleVisibility(true);
                }
            }));
        subscriptions_.push_back(events->OnUpgradeSectorFinish.Subscribe(
            [this](const std::string&, const std::string& sectorId, bool) {
                if (sectorId == id) {
                    SetUpgradeInProgressParticleVisibility(false);
                }
            }));
    }
}

// Fills in everything that depends on the finished scene: the id comes from the parent object's
// name, or from the object's own name when it has no parent. Content lookups, clouds, tooltips and
// events all use this id, so renaming the scene object changes what the sector is.
void MapSector::Start() {
    engine::GameObject* parent = gameObject()->parentObject();
    id = parent != nullptr ? parent->name() : gameObject()->name();
    // The three heights of the animations. A sector resting at y 300 is lifted to 350, and an
    // upgrade starts its drop from 400.
    cachedYPosition = Position().y;
    animationYPosition = cachedYPosition + YPositionOffset;
    upgradeYPosition = animationYPosition + UpgradeYPositionOffset;

    if (engine::SpriteRenderer* bg = bgSectorRenderer.Get()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            bg->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::SECTORS, id));
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
        bg->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    }
    if (engine::SpriteRenderer* clone = spriteCloneRenderer.Get()) {
        clone->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    }
    SetRendererActive(bgSectorRenderer, false);

    int sectorCount = 0;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        // A negative count is treated as zero. With a count of zero the orders become negative
        // (sector 12 gets -12), yet the sectors still sort correctly among themselves.
        sectorCount = std::max(0, content->GetSectorsCount(GameManager::MapId));
    }
    sortingOrder_ = SpriteOrderFor(id, sectorCount);
    // Lifted parts sit 100 or more above the resting ones, which keeps a raised sector over its
    // neighbours while the sector orders span well under 100. For a base order of 8 the background
    // gets 108 and the clone 118.
    const int bgOrder = sortingOrder_ + 100;
    const int cloneOrder = bgOrder + 10;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        r->SetSortingLayerName(DefaultSortingLayer);
        r->SetSortingOrder(sortingOrder_);
    }
    if (engine::SpriteRenderer* bg = bgSectorRenderer.Get()) {
        bg->SetSortingOrder(bgOrder);
    }
    if (engine::SpriteRenderer* clone = spriteCloneRenderer.Get()) {
        clone->SetSortingOrder(cloneOrder);
    }
    // Moves an effect up by the lift height in local space, so it lines up with the raised picture
    // instead of the resting one.
    auto raise = [](const engine::Ref<engine::GameObject>& go) {
        if (engine::GameObject* g = go.Get()) {
            engine::Vec3 p = g->transform()->localPosition();
            g->transform()->SetLocalPosition({p.x, p.y + YPositionOffset, p.z});
        }
    };
    raise(sectorPickupParticle);
    // With a base of 8 the pickup effect gets 115, between the background (108) and the clone
    // (118). The effects below are all placed in front of the clone, with the stones one step
    // above the other finish effect.
    SetOrder(sectorPickupParticle.Get(), bgOrder + 7);
    raise(sectorUpgradeInProgressParticle);
    SetOrder(sectorUpgradeInProgressParticle.Get(), cloneOrder + 10);
    SetOrder(sectorLowerParticle.Get(), cloneOrder + 20);
    SetOrder(sectorUpgradeFinishParticle.Get(), cloneOrder + 20);
    SetOrder(sectorUpgradeFinishStonesParticle.Get(), cloneOrder + 21);

    if (statueSpriteRenderer && statueUpDownSpriteRenderer && StatueStandsHere()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            engine::SpritePtr statue =
                assets->GetSprite(ResourceLoader::LoaderType::STATUE, id + "_statue");
            statueSpriteRenderer->SetSprite(statue);
            statueUpDownSpriteRenderer->SetSprite(statue);
        }
        // The resting statue goes just above the resting sprite and the other one just above the
        // clone: 9 and 119 for a base order of 8.
        statueSpriteRenderer->SetSortingOrder(sortingOrder_ + 1);
        statueUpDownSpriteRenderer->SetSortingOrder(cloneOrder + 1);
        ShowStatue(true);
    } else {
        ShowStatue(false);
    }
    SetupNightMode(sortingOrder_);
    SetStatueLights(true);

    // Registration comes last, so the controller receives a sector whose id, heights and orders
    // are already set.
    if (MapController* map = GameManager::MapController.Get()) {
        map->AddSector(this);
    } else {
        GameManager::LogEmptySlot("MapController", "AddSector");
    }
}

// Tween callbacks and event handlers capture this object, so both must be gone before it is.
void MapSector::OnDestroy() {
    KillTweens();
    subscriptions_.clear();
}

// Asked again each time a statue may appear, rather than cached, so a change in the manager's
// answer is picked up by the next animation. Without a manager the answer is no.
bool MapSector::StatueStandsHere() const {
    if (const MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
        return statues->CanPlaceStatueOnSector(id);
    }
    GameManager::LogEmptySlot("MapDecorationManager", "CanPlaceStatueOnSector");
    return false;
}

void MapSector::ShowStatue(bool visible) {
    SetRendererActive(statueSpriteRenderer, visible);
    SetRendererActive(statueUpDownSpriteRenderer, visible);
}

void MapSector::ShowParticle(const engine::Ref<engine::GameObject>& particle, bool visible) {
    if (engine::GameObject* p = particle.Get()) {
        p->SetActive(visible);
    }
}

void MapSector::ShowParticleFor(const engine::Ref<engine::GameObject>& particle, double seconds) {
    if (!particle) {
        return;
    }
    ShowParticle(particle, true);
    // Not a tween: the next lift or drop must not leave the effect on.
    engine::Ref<engine::GameObject> p = particle;
    // The timer holds a copy of the reference and looks it up when it fires, so an effect
    // destroyed in the meantime is simply skipped.
    Invoke(seconds, [p] {
        if (engine::GameObject* g = p.Get()) {
            g->SetActive(false);
        }
    });
}

// Puts the night decorations in the layer and order of the picture they belong to: the resting
// order on the ground, the clone's order while lifted. Child 1 of a decoration holds its sprites
// and child 2 its particles.
void MapSector::SetupNightMode(int baseSortingOrder) {
    // Runs on across all decorations, so no two particle systems get the same order. For a base of
    // 8 the sprites share 9 and the particles get 11, 12, 13 and so on.
    int particleOrder = baseSortingOrder + 3;
    for (const auto& ref : nightObjects) {
        engine::GameObject* night = ref.Get();
        if (night == nullptr) {
            continue;
        }
        // The parent of the first decoration that has one is kept as the node
        // ChangeSectorYPosition moves. This relies on the sector's decorations sharing that
        // parent; any under another parent would stay behind.
        if (!sectorNightTransform && night->parentObject() != nullptr) {
            sectorNightTransform = night->parentObject()->transform();
        }
        if (engine::GameObject* sprites = Child(night, 1)) {
            for (auto* r : sprites->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                r->SetSortingLayerName(DefaultSortingLayer);
                r->SetSortingOrder(baseSortingOrder + 1);
            }
        }
        if (engine::GameObject* particles = Child(night, 2)) {
            for (auto* p : particles->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                p->SetSortingLayerName(DefaultSortingLayer);
                p->SetSortingOrder(particleOrder++);
            }
        }
    }
}

// Turns off the resting statue's lights while the sector is in the air. Child 0 holds objects that
// are switched whole, while the sprites under child 1 and the particles under child 2 only have
// their components enabled or disabled.
void MapSector::SetStatueLights(bool active) {
    engine::SpriteRenderer* statue = statueSpriteRenderer.Get();
    if (statue == nullptr) {
        return;
    }
    engine::GameObject* go = statue->gameObject();
    if (engine::GameObject* holders = Child(go, 0)) {
        for (engine::Transform* t : holders->transform()->children()) {
            t->gameObject()->SetActive(active);
        }
    }
    if (engine::GameObject* sprites = Child(go, 1)) {
        for (auto* r : sprites->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            r->SetEnabled(active);
        }
    }
    if (engine::GameObject* particles = Child(go, 2)) {
        for (auto* p : particles->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            p->SetEnabled(active);
        }
    }
}

// Applies a state to the clouds, the night decorations and the statue children. The state is
// stored first, so it holds even when there is no map or clouds controller to show it.
void MapSector::SetActivity(SectorActivity value) {
    activity = value;
    const MapController* map = GameManager::MapController.Get();
    if (CloudsController* clouds = map != nullptr ? map->CloudsController() : nullptr) {
        switch (activity) {
            // None is treated like Unlocked for clouds, but not for lights: the test below lights
            // a sector only when it is Unlocked.
            case SectorActivity::Unlocked:
            case SectorActivity::None:
                clouds->SetCloudsVisibility(id, false);
                break;
            case SectorActivity::Locked:
                clouds->SetCloudsVisibility(id, true);
                clouds->SetCloudsAlpha(id, LockedCloudsAlpha);
                break;
            case SectorActivity::Unavailable:
                clouds->SetCloudsVisibility(id, true);
                clouds->SetCloudsAlpha(id, UnavailableCloudsAlpha);
                break;
        }
    }
    const bool lit = activity == SectorActivity::Unlocked;
    for (const auto& n : nightObjects) {
        if (engine::GameObject* g = n.Get()) {
            g->SetActive(lit);
        }
    }
    // Covers both statue renderers, so the lights under either one stay dark until the sector is
    // unlocked.
    for (const auto* r : {&statueSpriteRenderer, &statueUpDownSpriteRenderer}) {
        if (engine::SpriteRenderer* s = r->Get()) {
            for (engine::Transform* t : s->transform()->children()) {
                t->gameObject()->SetActive(lit);
            }
        }
    }
}

// Shows a level at once, without animation. The atlas name is built from the level, so level 3
// looks in "map_3". Both the resting sprite and the clone get the picture, so that a later lift
// fades between two equal images.
void MapSector::SetUpgrade(const SectorUpgrade& sectorUpgrade) {
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return;
    }
    const std::string atlas = "map_" + std::to_string(sectorUpgrade.level);
    engine::SpritePtr sprite = assets->GetSpriteFromAtlas(atlas, sectorUpgrade.imageId);
    // A missing picture is only logged; the empty sprite is still assigned below, which replaces
    // the previous level's picture. A missing asset manager, by contrast, leaves the old picture
    // in place.
    if (!sprite) {
        engine::Log::Error("content: sector \"{}\" has no picture \"{}\" in atlas \"{}\"", id,
                           sectorUpgrade.imageId, atlas);
    }
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        r->SetSprite(sprite);
    }
    if (engine::SpriteRenderer* clone = spriteCloneRenderer.Get()) {
        clone->SetSprite(sprite);
    }
}

void MapSector::SetUpgradeInProgressParticleVisibility(bool visible) {
    ShowParticle(sectorUpgradeInProgressParticle, visible);
}

void MapSector::SetColliderEnabled(bool value) {
    if (engine::PolygonCollider2D* c = polygonCollider2D.Get()) {
        c->SetEnabled(value);
    }
}

// Uses the first anchor of the wanted kind whose transform still exists, and otherwise the
// sector's own position. Either way z is fixed at -1, whatever depth the anchor has.
engine::Vec3 MapSector::GetTooltipPosition(TooltipData::TooltipType tooltipType) const {
    for (const TooltipData& t : tooltipsData) {
        if (t.Type == tooltipType && t.PositionTransform) {
            engine::Vec3 p = t.PositionTransform->position();
            return {p.x, p.y, -1.0f};
        }
    }
    engine::Vec3 own = Position();
    return {own.x, own.y, -1.0f};
}

void MapSector::ChangeSectorAlpha(float a) {
    SetAlpha(spriteRenderer, a);
}

void MapSector::ChangeOnlySectorBgAlpha(float a) {
    SetAlpha(bgSectorRenderer, a);
}

void MapSector::ChangeCloneSpriteAlpha(float a) {
    SetAlpha(spriteCloneRenderer, a);
}

void MapSector::ChangeSectorBgAlpha(float a) {
    SetAlpha(bgSectorRenderer, a);
    SetAlpha(spriteCloneRenderer, a);
}

void MapSector::SetStatueAlpha(float a) {
    SetAlpha(statueSpriteRenderer, a);
}

// Sets an absolute world height, not an offset, on the background, the night node and the upgrade
// effect. The resting sprite is not moved here, which is why lifting also needs a fade between the
// two pictures.
void MapSector::ChangeSectorYPosition(float y) {
    auto setY = [y](engine::Transform* t) {
        if (t != nullptr) {
            engine::Vec3 p = t->position();
            t->SetPosition({p.x, y, p.z});
        }
    };
    if (engine::SpriteRenderer* bg = bgSectorRenderer.Get()) {
        setY(bg->transform());
    }
    setY(sectorNightTransform.Get());
    if (engine::GameObject* p = sectorUpgradeInProgressParticle.Get()) {
        setY(p->transform());
    }
}

void MapSector::SetLiftedY(float y) {
    ChangeSectorYPosition(y);
}

// Must run before a new lift, drop or upgrade, or old and new tweens would write the same alpha
// and height. Delayed calls made through Invoke are left alone, so timed effects still end.
void MapSector::KillTweens() {
    engine::Tweens::Kill(this);
    for (const engine::TweenHandle& t : tweens_) {
        t.Kill();
    }
    tweens_.clear();
}

// Drives one of the tween setters from one value to another and records the handle for KillTweens.
// The tween is returned by reference so that callers can chain an ease, a delay or callbacks onto
// it.
engine::Tween& MapSector::Animate(float from, float to, double duration,
                                  void (MapSector::*setter)(float)) {
    engine::Tween& t = engine::Tweens::Value(this, from, to, duration,
                                             [this, setter](float v) { (this->*setter)(v); });
    tweens_.push_back(t.Handle());
    return t;
}

void MapSector::SelectSector() {
    // Only an unlocked sector that is not yet lifted rises. A locked one leaves the flag false but
    // is still announced as selected below.
    if (activity == SectorActivity::Unlocked && !selected) {
        PickUp();
        selected = true;
    }
    // Set before the event goes out, so that listeners reading the current sector already see this
    // one.
    GameManager::SectorId = id;
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchMapSectorSelected();
    }
}

void MapSector::DeselectSector() {
    // A sector that never lifted (it was unlocked while selected) has nothing to lower.
    if (activity == SectorActivity::Unlocked && selected) {
        Lower();
        selected = false;
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchMapSectorDeselected();
    }
}

// Lifts the sector in half a second. The statue is hidden first and stays hidden until the sector
// has landed again.
void MapSector::PickUp() {
    KillTweens();
    const bool statue = StatueStandsHere();
    if (statue) {
        ShowStatue(false);
    }
    // The same value Start gives the clone: base 8 makes 118, which puts the night sprites at 119
    // and the particles from 121.
    const int cloneOrder = sortingOrder_ + 110;
    SetupNightMode(cloneOrder);
    SetStatueLights(false);
    // The collider stays off until the lift completes, so a tap in mid-flight does not hit it.
    SetColliderEnabled(false);

    // A stopped animation may have left values halfway, so each one is put back to where the lift
    // begins before the raised picture is shown.
    ChangeSectorAlpha(1.0f);
    ChangeSectorBgAlpha(0.0f);
    ChangeSectorYPosition(cachedYPosition);
    SetRendererActive(bgSectorRenderer, true);

    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->PickUpTooltips(id);
        tooltips->HideAllWithAnimationWithout(id);
    } else {
        GameManager::LogEmptySlot("TooltipController", "PickUpTooltips");
    }

    // The two pictures trade places: the resting sprite fades out while the background and clone
    // fade in and rise. OutBack carries the height past its target before it settles there.
    Animate(1.0f, 0.0f, PickUpSectorAnimTime, &MapSector::ChangeSectorAlpha);
    Animate(0.0f, 1.0f, PickUpSectorAnimTime, &MapSector::ChangeSectorBgAlpha);
    Animate(cachedYPosition, animationYPosition, PickUpSectorAnimTime,
            &MapSector::ChangeSectorYPosition)
        .SetEase(engine::EaseType::OutBack, 5.0f)
        .OnComplete([this] {
            SetColliderEnabled(true);
            ShowParticle(sectorPickupParticle, true);
        });
}

void MapSector::Lower() {
    // An inactive sector is not animated. DeselectSector still clears the flag and sends its event
    // in that case.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    KillTweens();
    SetColliderEnabled(false);
    ShowParticle(sectorPickupParticle, false);
    ShowParticleFor(sectorLowerParticle, 2.0);
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->LowerTooltips(id);
        tooltips->ShowAllWithAnimationWithout(id);
    } else {
        GameManager::LogEmptySlot("TooltipController", "LowerTooltips");
    }
    Animate(0.0f, 1.0f, PickUpSectorAnimTime, &MapSector::ChangeSectorAlpha);
    Animate(1.0f, 0.0f, PickUpSectorAnimTime, &MapSector::ChangeSectorBgAlpha);
    Animate(animationYPosition, cachedYPosition, PickUpSectorAnimTime,
            &MapSector::ChangeSectorYPosition)
        .SetEase(engine::EaseType::OutBounce, 2.0f)
        .OnComplete([this] {
            // Done on landing, not at the start: the decorations keep their raised order on the
            // way down and would otherwise slip behind the moving clone. The background is
            // switched off only once its fade is over.
            SetStatueLights(true);
            SetupNightMode(sortingOrder_);
            SetRendererActive(bgSectorRenderer, false);
            SetColliderEnabled(true);
            if (StatueStandsHere()) {
                ShowStatue(true);
            }
        });
}

// Plays a level change in about two seconds. From 0 to 0.5 the new picture fades in while dropping
// from the upgrade height to the lift height; it hangs until 1.0, lands by 1.5, and the clone
// fades away by 2.0. Each stage is started from the completion of the one before, so KillTweens
// during the sequence also cancels the stages not yet started.
void MapSector::SetUpgradeWithAnimation(const SectorUpgrade& sectorUpgrade) {
    KillTweens();
    SetColliderEnabled(false);
    ShowParticle(sectorPickupParticle, false);
    engine::SpritePtr next;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        next = assets->GetSpriteFromAtlas("map_" + std::to_string(sectorUpgrade.level),
                                          sectorUpgrade.imageId);
    }
    // Only the clone gets the new picture now; the resting sprite keeps the old level visible
    // below until the first drop ends.
    if (engine::SpriteRenderer* clone = spriteCloneRenderer.Get()) {
        clone->SetSprite(next);
    }
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->HideWithAnimation(id);
        tooltips->LowerTooltips(id);
    } else {
        GameManager::LogEmptySlot("TooltipController", "HideWithAnimation");
    }
    ChangeSectorAlpha(1.0f);
    SetRendererActive(bgSectorRenderer, true);
    ChangeOnlySectorBgAlpha(0.0f);
    ChangeCloneSpriteAlpha(0.0f);
    Animate(0.0f, 1.0f, PickUpSectorAnimTime, &MapSector::ChangeSectorBgAlpha);
    ChangeSectorYPosition(upgradeYPosition);
    Animate(upgradeYPosition, animationYPosition, PickUpSectorAnimTime,
            &MapSector::ChangeSectorYPosition)
        .OnComplete([this, next] {
            if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
                r->SetSprite(next);
            }
            // Only the background fades during the fall. The clone stays opaque and carries the
            // picture down to the ground, where it fades over the resting sprite that now shows
            // the same image.
            Animate(1.0f, 0.0f, PickUpSectorAnimTime, &MapSector::ChangeOnlySectorBgAlpha)
                .SetDelay(PickUpSectorAnimTime);
            Animate(animationYPosition, cachedYPosition, PickUpSectorAnimTime,
                    &MapSector::ChangeSectorYPosition)
                .SetDelay(PickUpSectorAnimTime)
                .SetEase(engine::EaseType::OutBounce, 2.0f)
                .OnStart([this] {
                    ShowParticleFor(sectorUpgradeFinishParticle, 2.0);
                    ShowParticleFor(sectorUpgradeFinishStonesParticle, 2.0);
                })
                .OnComplete([this] {
                    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
                        tooltips->ShowWithAnimation(id);
                        // Lifting a sector hides the tooltips of the others, so they are brought
                        // back only if this one was selected when the upgrade began.
                        if (selected) {
                            tooltips->ShowAllWithAnimationWithout(id);
                        }
                    } else {
                        GameManager::LogEmptySlot("TooltipController", "ShowWithAnimation");
                    }
                    Animate(1.0f, 0.0f, PickUpSectorAnimTime, &MapSector::ChangeCloneSpriteAlpha)
                        .OnComplete([this] {
                            // Returns everything to its resting state, as landing does in Lower,
                            // and also ends the selection on the map. The collider comes back on
                            // only after that.
                            if (StatueStandsHere()) {
                                ShowStatue(true);
                            }
                            SetStatueLights(true);
                            SetupNightMode(sortingOrder_);
                            ChangeCloneSpriteAlpha(0.0f);
                            SetRendererActive(bgSectorRenderer, false);
                            if (MapController* map = GameManager::MapController.Get()) {
                                map->Deselect(true);
                            }
                            SetColliderEnabled(true);
                            selected = false;
                        });
                });
        });
}

// Brings in a newly bought statue without stopping running tweens, so its fade plays beside any
// animation in progress. Both renderers must exist, and the decoration manager must confirm the
// statue.
void MapSector::ShowStatueAfterPurchase() {
    if (!statueSpriteRenderer || !statueUpDownSpriteRenderer) {
        return;
    }
    if (!StatueStandsHere()) {
        ShowStatue(false);
        return;
    }
    engine::SpritePtr statue;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        statue = assets->GetSprite(ResourceLoader::LoaderType::STATUE, id + "_statue");
    }
    statueSpriteRenderer->SetSprite(statue);
    statueSpriteRenderer->SetSortingOrder(sortingOrder_ + 1);
    SetRendererActive(statueSpriteRenderer, true);
    // Only the resting statue fades in; the other one gets its picture and order directly.
    Animate(0.0f, 1.0f, PickUpSectorAnimTime, &MapSector::SetStatueAlpha);
    statueUpDownSpriteRenderer->SetSprite(statue);
    // Matches the order from Start, where the clone's is 110 above the base and the statue goes
    // one higher: 119 for a base of 8.
    statueUpDownSpriteRenderer->SetSortingOrder(sortingOrder_ + 111);
    SetRendererActive(statueUpDownSpriteRenderer, true);
}

}  // namespace game
