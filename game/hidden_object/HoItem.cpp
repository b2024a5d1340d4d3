/*
 * Runs a hidden object from its placement in the scene to its arrival in the panel. Create looks
 * up the layout by id and sets sprite, order, position and collider size. A tap is only passed on
 * as an event; TakeItem starts the collection, a chain of timed tweens: pop and shine, scale back,
 * Fly along a curve, then FinishTake, which reports the take and deactivates the object. Hint adds
 * a repeating shine and uses the shared CurrentShinyItem to put the previous hinted item back to
 * plain.
 */
#include "game/hidden_object/HoItem.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoPanel.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/SpriteMaterial.h"
#include "game/hidden_object/TweenPath.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"

namespace game {

using engine::Vec3;

void HoItem::Awake() {
    itemTransform = transform();
    itemRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    itemCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
    leanSelectable = gameObject()->GetComponent<engine::Selectable>();
    if (leanSelectable != nullptr) {
        selected_ = leanSelectable->selected.Subscribe([this](engine::Selectable*) {
            if (auto* events = GameManager::EventManager.Get()) {
                events->DispatchOnItemSelected(this);
            } else {
                GameManager::LogEmptySlot("EventManager", "DispatchOnItemSelected");
            }
        });
    }
    // Tappable only while a panel slot lists it.
    SetColliderActivity(false);
}

void HoItem::OnDestroy() {
    engine::Tweens::Kill(this);
    if (itemTransform != nullptr) {
        engine::Tweens::Kill(itemTransform);
    }
    // The selection handler captures this, so the subscription must end with the item.
    selected_.Reset();
    // Only the item that holds the shared reference clears it; another hinted item keeps its
    // place.
    if (CurrentShinyItem.Get() == this) {
        CurrentShinyItem.Reset();
    }
}

Vec3 HoItem::ItemPosition() const {
    return transform()->position();
}

void HoItem::SetItemPosition(Vec3 p) {
    transform()->SetPosition(p);
}

Vec3 HoItem::ItemScale() const {
    return transform()->localScale();
}

void HoItem::SetItemScale(Vec3 s) {
    transform()->SetLocalScale(s);
}

// Width from the sprite's own bounds, without the transform's scale; 0 when there is no renderer
// or sprite.
float HoItem::ItemWidth() const {
    return itemRenderer != nullptr && itemRenderer->sprite() ? itemRenderer->sprite()->bounds().x
                                                             : 0.0f;
}

// Searches by location, id and scene version, so id must be set first. Null means no content
// manager or no such image, and callers must test for it.
const SlotImage* HoItem::LayoutImage(SlotImage::ImageType type) const {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetImage");
        return nullptr;
    }
    return content->GetImage(GameManager::LocationId, id, GameManager::SceneVersion, type);
}

void HoItem::Create(const std::string& itemId, int32_t layerIndex) {
    id = itemId;
    const SlotImage* screen = LayoutImage(SlotImage::ImageType::Screen);
    // Without a Screen image the item keeps its new id but gets no sprite, position or collider
    // size.
    if (screen == nullptr) {
        engine::Log::Error("content: item \"{}\" of \"{}\" has no Screen image in version {}", id,
                           GameManager::LocationId, GameManager::SceneVersion);
        return;
    }
    image = *screen;
    engine::SpritePtr sprite;
    if (auto* assets = GameManager::AssetManager.Get()) {
        sprite = assets->GetSpriteFromAtlas(GameManager::LocationId, image.name);
    } else {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
    }
    if (itemRenderer != nullptr) {
        itemRenderer->SetSprite(sprite);
        itemRenderer->SetSortingOrder(layerIndex);
    }
    transform()->SetPosition({image.x, image.y, 0.0f});
    if (itemCollider != nullptr && sprite) {
        itemCollider->SetSize(sprite->bounds());
    }
}

// Divides out the camera zoom, then adds half of ScaleFactor's excess over 1, times the zoom. If
// ScaleFactor were 1.5, zoom 1 would give 1 + 0.25 = 1.25 and zoom 2 would give 0.5 + 0.5 = 1.0. A
// zoom of zero or less counts as 1, which avoids dividing by zero.
float HoItem::PopScale(float zoomPercent) {
    const float z = zoomPercent > 0.0f ? zoomPercent : 1.0f;
    return 1.0f / z + z * (ScaleFactor - 1.0f) * 0.5f;
}

// Start (10, 0), target (20, 10) and offset (1, 0) give a span of (3, 3) and bend points (2, 3)
// and (4, 3). Both bend points take the start's z, so the curve stays at one depth when the target
// shares it, as Fly ensures.
engine::BezierPath HoItem::FlightPath(Vec3 start, Vec3 target, Vec3 controlOffset) {
    // The bend points are world points as computed, not offsets from the start.
    Vec3 span = (target - start) * 0.3f;
    Vec3 first = span - controlOffset;
    Vec3 second = span + controlOffset;
    first.z = start.z;
    second.z = start.z;
    return TweenPath::FromLibraryOrder(start, first, second, target);
}

void HoItem::SetColliderActivity(bool on) {
    if (itemCollider != nullptr) {
        itemCollider->SetEnabled(on);
    }
}

void HoItem::ChangeItemAlpha(float a) {
    if (itemRenderer != nullptr) {
        itemRenderer->SetAlpha(a);
    }
}

void HoItem::ChangeItemColor(engine::Color colour) {
    if (itemRenderer != nullptr) {
        itemRenderer->SetColor(colour);
    }
}

// Has to run before ShinePass, which gives up when the object has no material.
void HoItem::SetShinyMaterial() {
    std::shared_ptr<Material> shiny = Material::Load(ShinyMaterialPath);
    shiny->SetFloat("_ShineLocation", 0.0f);
    shiny->SetFloat("_ShineWidth", ShineWidth);
    shiny->SetFloat("_AlphaMultiplier", ShineAlpha);
    SpriteMaterial::Set(gameObject(), std::move(shiny));
}

void HoItem::SetPlainMaterial() {
    SpriteMaterial::Set(gameObject(), Material::WithShader(Material::DefaultShader));
}

engine::Routine HoItem::ShinePass(double duration, bool repeat, std::function<void()> onComplete) {
    if (repeat) {
        co_await engine::Wait(1.0);
    }
    if (SpriteMaterial::Of(gameObject()) == nullptr) {
        co_return;
    }
    float position = 0.0f;
    const float step = static_cast<float>(SHINE_STEP / duration);
    while (true) {
        // Fetched anew at each step, since the material may have been replaced during the wait.
        if (Material* m = SpriteMaterial::Of(gameObject())) {
            m->SetFloat("_ShineLocation", position);
        }
        position += step;
        if (position > 1.0f) {
            if (!repeat) {
                break;
            }
            position = 0.0f;
        }
        co_await engine::Wait(SHINE_STEP);
    }
    if (onComplete) {
        onComplete();
    }
}

// Starts the collection. About 0.7 seconds pass here, 0.5 of pop and shine and 0.2 of scaling
// back, before Fly adds another 0.5.
void HoItem::TakeItem() {
    if (auto* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(Sound::HOClick);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    HoPanel* panel = GameManager::HOPanel.Get();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    const HoType::Type panelType = panel != nullptr ? panel->CurrentHoType() : HoType::Type::NONE;
    const HoType::Type playType = logic != nullptr ? logic->CurrentHoType() : HoType::Type::NONE;
    // Differences are spotted where they are: nothing flies to the panel.
    if (panelType == HoType::Type::DIFFERENCES ||
        (panelType == HoType::Type::SPECIAL_ITEM && playType == HoType::Type::DIFFERENCES)) {
        FinishTake();
        return;
    }
    taking_ = true;
    // Ends a repeating hint shine. This must come before the new ShinePass is started below, or it
    // would stop that one too.
    StopAllRoutines();
    SetColliderActivity(false);
    gameObject()->SetLayer(TAKEN_LAYER);

    HoCamera* camera = logic != nullptr ? logic->HoCamera() : nullptr;
    float zoomPercent = 1.0f;
    if (camera != nullptr) {
        // Converts the position from the scene camera to the item camera; the zoom is kept so that
        // PopScale can allow for it.
        SetItemPosition(camera->GetPositionFromHOCameraToItemCamera(ItemPosition()));
        zoomPercent = camera->GetZoomPercent();
    } else {
        GameManager::LogEmptySlot("HOSceneLogic", "HoCamera");
    }
    // Without a Catch image or its sprite the item goes on with the sprite it already has.
    if (const SlotImage* catchImage = LayoutImage(SlotImage::ImageType::Catch)) {
        if (auto* assets = GameManager::AssetManager.Get()) {
            if (engine::SpritePtr sprite =
                    assets->GetSpriteFromAtlas(GameManager::LocationId, catchImage->name)) {
                itemRenderer->SetSprite(sprite);
                image = *catchImage;
            }
        }
    }
    SetShinyMaterial();
    StartRoutine(ShinePass(0.5, false, {}));

    engine::Tweens::Scale(transform(), ItemScale() * PopScale(zoomPercent), 0.16);
    // The pop takes 0.16 seconds, so the enlarged item holds its size for the remaining 0.34 while
    // the shine crosses it.
    engine::Tweens::DelayedCall(this, 0.5, [this] {
        SetPlainMaterial();
        // Fly uses a plain sprite ratio as its end scale, which relies on the scale being 1 by
        // then.
        engine::Tweens::Scale(transform(), Vec3{1.0f, 1.0f, 1.0f}, 0.2).OnComplete([this] {
            Fly();
        });
    });
}

void HoItem::Fly() {
    const SlotImage* hud = LayoutImage(SlotImage::ImageType::Hud);
    engine::SpritePtr hudSprite;
    if (hud != nullptr) {
        if (auto* assets = GameManager::AssetManager.Get()) {
            hudSprite = assets->GetSpriteFromAtlas(GameManager::LocationId, hud->name);
        }
    }
    // Without a panel picture there is nowhere to fly: the take ends here, so
    // the panel frees the slot instead of waiting for ever.
    if (!hudSprite || itemRenderer == nullptr || !itemRenderer->sprite()) {
        engine::Log::Warn("content: item \"{}\" of \"{}\" has no Hud sprite; taken in place", id,
                          GameManager::LocationId);
        FinishTake();
        return;
    }
    const float current = itemRenderer->sprite()->bounds().y;
    // A panel sprite 90 high against a current one 120 high gives 0.75, so the item lands at the
    // panel sprite's height. A current height of zero falls back to 1.
    const float r = current > 0.0f ? hudSprite->bounds().y / current : 1.0f;
    // Without a panel the path ends where it starts, and FinishTake still runs.
    Vec3 target = ItemPosition();
    if (HoPanel* panel = GameManager::HOPanel.Get()) {
        target = panel->GetItemSlotPosition(id);
    } else {
        GameManager::LogEmptySlot("HOPanel", "GetItemSlotPosition");
    }
    target.z = ItemPosition().z;
    LTBezierPath = FlightPath(ItemPosition(), target, controllPointOffset);
    // The three tweens all last 0.5 seconds, but only this one carries the completion, so
    // FinishTake is called once per flight.
    engine::Tweens::Path(transform(), LTBezierPath, 0.5).OnComplete([this] { FinishTake(); });
    engine::Tweens::Scale(transform(), Vec3{r, r, 1.0f}, 0.5);
    engine::UiTweens::Alpha(itemRenderer, 0.2f, 0.5).OnStart([this] { ChangeItemAlpha(1.0f); });
}

void HoItem::FinishTake() {
    taking_ = false;
    // Listeners are told while the object is still active; it is switched off only afterwards.
    if (auto* events = GameManager::EventManager.Get()) {
        events->DispatchOnItemTaked(this);
    } else {
        GameManager::LogEmptySlot("EventManager", "DispatchOnItemTaked");
    }
    gameObject()->SetActive(false);
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // An item taken while step1 is completed and step2 is not starts the second tutorial step.
    if (tutorial != nullptr && tutorial->IsTutorialCompleted("step1") &&
        !tutorial->IsTutorialCompleted("step2")) {
        if (TutorialStep2Controller* step = tutorial->Step2.Get()) {
            step->StartStep2();
        } else {
            GameManager::LogEmptySlot("TutorialStep2Controller", "StartStep2");
        }
    }
}

// Hinting the item that already holds CurrentShinyItem does not restart its shine; only the trail
// is played again. For another item, the previous one is made plain before the reference moves on.
void HoItem::Hint() {
    if (CurrentShinyItem.Get() != this) {
        if (HoItem* previous = CurrentShinyItem.Get()) {
            previous->RemoveShinyEffect();
        }
        CurrentShinyItem = engine::Ref<HoItem>(this);
        SetShinyMaterial();
        StartRoutine(ShinePass(1.5, true, {}));
    }
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        logic->UseHintTrailAnimation(this);
    } else {
        GameManager::LogEmptySlot("HOSceneLogic", "UseHintTrailAnimation");
    }
}

// Stops all of the item's routines, not just the shine; a repeating ShinePass would otherwise go
// on writing to the plain material.
void HoItem::RemoveShinyEffect() {
    StopAllRoutines();
    SetPlainMaterial();
}

}  // namespace game
