/*
 * Runs the tappable bubbles that float over flying objects on the map and builds their looks. A
 * template function makes a world-space canvas and sets the widget references; Create then binds
 * the bubble to an object id, applies that object's layout and hooks up the button, so the
 * references have to be set first. Tapping a ready reward finishes it and puts a wait bubble in
 * the same place. The wait bubble follows the reward timer through ticks and briefly opens a
 * countdown panel when tapped. The event bubble sells the object and takes it off the map.
 * Managers are looked up at each use and may be null.
 */
#include "game/flying/FlyingObjectTooltips.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/MapFlyingObject.h"
#include "game/map/MapServices.h"
#include "game/map/tooltips/TooltipController.h"

namespace game {

namespace {

using engine::Vec2;
using Type = ResourceLoader::LoaderType;

// Logs the missing controller under the name of the intended call and still returns null, so
// callers have to test the result.
TooltipController* Tooltips(const char* call) {
    TooltipController* tooltips = GameManager::TooltipController.Get();
    if (tooltips == nullptr) {
        GameManager::LogEmptySlot("TooltipController", call);
    }
    return tooltips;
}

// Returns null when the asset manager is missing, which callers treat like a missing sprite.
engine::SpritePtr UiSprite(Type type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, name) : nullptr;
}

// Creates a picture that ignores taps, so decorations laid over a bubble's face do not catch
// touches meant for its button. A picture that should be tapped has to turn raycastTarget back on.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                       Type type, const std::string& sprite) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    if (engine::SpritePtr s = UiSprite(type, sprite)) {
        image->SetSprite(std::move(s));
    } else {
        // With no sprite to show, the picture gets a warm off-white tint. Whoever sets a sprite
        // later has to reset the colour, or the sprite is drawn tinted.
        image->SetColor({1.0f, 0.96f, 0.85f, 1.0f});
    }
    return image;
}

// A world-space canvas whose face is the button; the face is the background
// that the params move.
template <typename T>
T* Bubble(const char* name, engine::Transform* parent, const char* face) {
    engine::RectTransform* root = engine::RectTransform::Create(name, parent);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    // World space lets the bubble be placed with map positions, which is what UpdatePosition sets.
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->SetSortingOrder(TooltipController::TooltipSortingOrder);
    // Both anchors meet in one point, so the size delta below is the bubble's full size and does
    // not depend on the parent.
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetSizeDelta({150.0f, 170.0f});
    engine::Image* bg = Picture("Background", root, {0.0f, 0.0f}, {150.0f, 170.0f},
                                Type::UI_ELEMENTS, face);
    // Picture switched this off; the face needs it, because the button sits on the same object.
    bg->raycastTarget = true;
    auto* button = bg->gameObject()->AddComponent<engine::Button>();
    // The tooltip component goes on the canvas root while the button goes on the face. Following
    // the object moves the root, and the face keeps its own offset inside it.
    T* tooltip = root->gameObject()->AddComponent<T>();
    tooltip->background = engine::Ref<engine::RectTransform>(bg->rectTransform());
    tooltip->myButton = engine::Ref<engine::Button>(button);
    return tooltip;
}

// The icon of the first reward row of an object, for the bubble's face.
std::string FirstRewardIcon(const std::string& flyingObjectId) {
    const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    const ContentManager* content = GameManager::ContentManager.Get();
    const FlyingObject* object = manager != nullptr ? manager->GetFlyingObject(flyingObjectId)
                                                    : nullptr;
    // An unknown id or a missing manager gives an empty name instead of an error.
    if (object == nullptr || content == nullptr) {
        return {};
    }
    for (const FlyingObjectReward& row : object->rewards) {
        // Rows of type NONE are skipped and the first other row decides. With NONE, A, B the icon
        // is that of A; if A has no resource record, the search ends with an empty name and B is
        // not tried.
        if (row.type != Config::Resources::NONE) {
            const Resource* r = content->GetResource(row.type);
            return r != nullptr ? r->image : std::string();
        }
    }
    return {};
}

}  // namespace

void FlyingObjectTooltipBase::Create(const std::string& flyingObjectId,
                                     engine::Vec3 startPosition) {
    myFlyingObjectId = flyingObjectId;
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        if (const FlyingObjectParams* params = controller->GetFlyingObjectParams(flyingObjectId)) {
            // The values are copied, so later moves need no lookup. If the object has no params,
            // the default ones stay in use.
            flyingObjectParams = *params;
        }
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "GetFlyingObjectParams");
    }
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
        // With the pivot on the top edge, the root extends downward from its position, and the
        // size set next does not move that edge. The horizontal pivot is kept.
        rt->SetPivot({rt->pivot().x, 1.0f});
        rt->SetSizeDelta(flyingObjectParams.tooltipSize);
    }
    if (engine::RectTransform* bg = background.Get()) {
        bg->SetSizeDelta(flyingObjectParams.tooltipSize);
        // The offset is added to the present position, so Create should run once per bubble: with
        // an offset of 10, a second call would leave the face at 20.
        bg->SetAnchoredPosition(bg->anchoredPosition() + flyingObjectParams.tooltipOffset);
    }
    // Has to follow the params lookup, as it reads containerOffset from them.
    UpdatePosition(startPosition);
    if (engine::Button* button = myButton.Get()) {
        // The button's handler holds a checked reference, so a tap after the tooltip is destroyed
        // is ignored.
        engine::Ref<FlyingObjectTooltipBase> self(this);
        button->SetListener([self] {
            if (FlyingObjectTooltipBase* t = self.Get()) {
                t->OnClick();
            }
        });
    }
}

void FlyingObjectTooltipBase::UpdatePosition(engine::Vec3 position) {
    const Vec2 offset = flyingObjectParams.containerOffset;
    transform()->SetPosition({position.x + offset.x, position.y + offset.y, position.z});
}

// Gives back the object's position by undoing the offset that UpdatePosition added. With an offset
// of (0, 2), an object at (5, 3) has its bubble at (5, 5), and this returns (5, 3). A new bubble
// created from the result adds its own offset, so the shift is not counted twice.
engine::Vec3 FlyingObjectTooltipBase::Position() const {
    const Vec2 offset = flyingObjectParams.containerOffset;
    engine::Vec3 p = transform()->position();
    return {p.x - offset.x, p.y - offset.y, p.z};
}

void FlyingObjectTooltip::Create(const std::string& flyingObjectId, engine::Vec3 startPosition) {
    FlyingObjectTooltipBase::Create(flyingObjectId, startPosition);
    if (engine::Image* icon = rewardIcon.Get()) {
        // If no sprite is found, the icon keeps the look it got from the template.
        if (engine::SpritePtr s = UiSprite(Type::RESOURCE, FirstRewardIcon(flyingObjectId))) {
            icon->SetSprite(std::move(s));
            // Plain white removes the tint that Picture applies when it has no sprite.
            icon->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
}

void FlyingObjectTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    const std::string id = myFlyingObjectId;
    const engine::Vec3 where = Position();
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        // Comes before the bubbles are swapped, because the wait bubble reads the reward timer as
        // soon as it is created.
        manager->FinishFlyingObjectReward(id);
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "FinishFlyingObjectReward");
    }
    if (TooltipController* tooltips = Tooltips("AddFlyingObjectTooltip")) {
        // Removing destroys this tooltip at the frame's end; the id and place are copied.
        tooltips->RemoveFlyingObjectTooltip(FlyingObjectTooltipKind::Reward, id);
        // The place passed on is the object's own position without this bubble's offset, since
        // Create adds the offset for the new bubble.
        tooltips->AddFlyingObjectTooltip(FlyingObjectTooltipKind::WaitForReward, id, where);
    }
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        // The object may have no map instance; then there is nothing to clear.
        if (MapFlyingObject* object = controller->GetMapFlyingObject(id)) {
            object->ClearReward();
        }
    }
}

void FlyingObjectWaitForRewardTooltip::Create(const std::string& flyingObjectId,
                                              engine::Vec3 startPosition) {
    FlyingObjectTooltipBase::Create(flyingObjectId, startPosition);
    // Must be set before the subscription and the first update below, because OnTimeTick drops
    // ticks whose id differs.
    rewardId = FlyingObjectManager::RewardTimerId(flyingObjectId);
    if (const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        if (const FlyingObject* object = manager->GetFlyingObject(flyingObjectId)) {
            // Stays 0 if the object is not found, a case the fill calculation handles.
            totalTime = object->rewardTime;
        }
    }
    if (engine::CanvasGroup* group = bgCanvasGroup.Get()) {
        // The countdown panel starts hidden, and OnClick opens it.
        group->gameObject()->SetActive(false);
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        engine::Ref<FlyingObjectWaitForRewardTooltip> self(this);
        // The subscription is kept in a member so that OnDestroy can end it.
        tick_ = timers->OnTimeTick.Subscribe([self](const std::string& id, int32_t seconds) {
            if (FlyingObjectWaitForRewardTooltip* t = self.Get()) {
                t->OnTimeTick(id, seconds);
            }
        });
        // Fills in the time and the bar at once, rather than leaving the template's values until
        // the next tick.
        OnTimeTick(rewardId, timers->GetSeconds(rewardId));
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void FlyingObjectWaitForRewardTooltip::OnTimeTick(const std::string& id, int32_t seconds) {
    // The signal carries ticks of other timers too, so only the one with this bubble's reward id
    // is used.
    if (id != rewardId) {
        return;
    }
    if (engine::Image* fill = progressFillImage.Get()) {
        // Shows the elapsed share: with 25 of 100 seconds left, the fill is 0.75. A total of 0
        // gives a full bar and avoids dividing by zero.
        fill->SetFillAmount(totalTime > 0 ? 1.0f - static_cast<float>(seconds) /
                                                       static_cast<float>(totalTime)
                                          : 1.0f);
    }
    if (engine::Text* text = timeText.Get()) {
        text->SetText(Helper::FormatTime(seconds));
    }
}

void FlyingObjectWaitForRewardTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    engine::CanvasGroup* group = bgCanvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    // Cancels what an earlier tap scheduled, so a new tap starts the full time again. Without
    // this, a tap at second 2 would still be cut off by the first tap's hide at 3.5 instead of
    // staying until 5.5.
    engine::Tweens::Kill(group);
    group->gameObject()->SetActive(true);
    group->alpha = 0.0f;
    // The tweens run after this method returns, so they hold a checked reference to the group
    // rather than the pointer.
    engine::Ref<engine::CanvasGroup> ref(group);
    auto setAlpha = [ref](float a) {
        if (engine::CanvasGroup* g = ref.Get()) {
            g->alpha = a;
        }
    };
    engine::Tweens::Value(group, 0.0f, 1.0f, AlphaAnimTime, setAlpha);
    // The delay is the hide time less the fade time, 3.5 - 0.25 = 3.25, so the fade ends just as
    // the panel is switched off.
    engine::Tweens::Value(group, 1.0f, 0.0f, AlphaAnimTime, setAlpha)
        .SetDelay(HideTooltipTime - AlphaAnimTime);
    // Alpha 0 alone would leave the object active, and IsBackgroundShown would go on returning
    // true.
    engine::Tweens::DelayedCall(group, HideTooltipTime, [ref] {
        if (engine::CanvasGroup* g = ref.Get()) {
            g->gameObject()->SetActive(false);
        }
    });
}

// Follows the active flag, not the alpha, so it is still true during the fade-out.
bool FlyingObjectWaitForRewardTooltip::IsBackgroundShown() const {
    const engine::CanvasGroup* group = bgCanvasGroup.Get();
    return group != nullptr && group->gameObject()->activeSelf();
}

void FlyingObjectWaitForRewardTooltip::OnDestroy() {
    tick_.Reset();
    if (engine::CanvasGroup* group = bgCanvasGroup.Get()) {
        // The group is the target that OnClick gave its tweens, so this stops the fades and the
        // pending hide together.
        engine::Tweens::Kill(group);
    }
}

void FlyingObjectFinishGameEventTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    // The id is copied so that the calls below do not depend on this tooltip's own string while
    // the object is being sold and removed.
    const std::string id = myFlyingObjectId;
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        manager->SellFlyingObject(id, true);
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "SellFlyingObject");
    }
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        controller->RemoveFromMap(id, true);
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "RemoveFromMap");
    }
}

// ---- looks ------------------------------------------------------------------------------

engine::GameObject* FlyingObjectTooltipTemplates::Reward(engine::Transform* parent) {
    // The component type given to Bubble decides what a tap does; the rest of the template is
    // looks.
    auto* t = Bubble<FlyingObjectTooltip>("FlyingObjectTooltip", parent, "tooltip_round_green");
    // The icon is set once the object's id is known.
    t->rewardIcon = engine::Ref<engine::Image>(Picture(
        "RewardIcon", t->background.Get(), {0.0f, 12.0f}, {96.0f, 96.0f}, Type::RESOURCE, ""));
    return t->gameObject();
}

engine::GameObject* FlyingObjectTooltipTemplates::WaitForReward(engine::Transform* parent) {
    auto* t = Bubble<FlyingObjectWaitForRewardTooltip>("FlyingObjectWaitForRewardTooltip", parent,
                                                       "tooltip_round");
    engine::RectTransform* face = t->background.Get();
    Picture("Clock", face, {0.0f, 12.0f}, {90.0f, 90.0f}, Type::UI_ELEMENTS, "icon_clock");
    // The countdown panel beside the bubble, shown for a moment after a tap.
    engine::RectTransform* panel = engine::RectTransform::Create("Countdown", face);
    panel->SetSizeDelta({300.0f, 110.0f});
    panel->SetAnchoredPosition({0.0f, -130.0f});
    // One group over the whole panel lets a single alpha fade the background, bar and text
    // together.
    t->bgCanvasGroup = engine::Ref<engine::CanvasGroup>(
        panel->gameObject()->AddComponent<engine::CanvasGroup>());
    Picture("Panel", panel, {0.0f, 0.0f}, {300.0f, 110.0f}, Type::UI_ELEMENTS, "tooltip_wide");
    Picture("Bar", panel, {0.0f, -22.0f}, {240.0f, 26.0f}, Type::UI_ELEMENTS, "progress_bar");
    engine::Image* fill =
        Picture("Fill", panel, {0.0f, -22.0f}, {240.0f, 26.0f}, Type::UI_ELEMENTS, "progress_fill");
    // The fill must cover the same 240 by 26 area as the bar behind it, whatever the sprite's
    // proportions.
    fill->preserveAspect = false;
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    t->progressFillImage = engine::Ref<engine::Image>(fill);
    engine::RectTransform* label = engine::RectTransform::Create("Time", panel);
    label->SetSizeDelta({260.0f, 44.0f});
    label->SetAnchoredPosition({0.0f, 18.0f});
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(30);
    text->SetBold(true);
    text->SetColor({0.33f, 0.2f, 0.11f, 1.0f});
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Like the pictures, the text must not take taps.
    text->raycastTarget = false;
    t->timeText = engine::Ref<engine::Text>(text);
    return t->gameObject();
}

engine::GameObject* FlyingObjectTooltipTemplates::FinishGameEvent(engine::Transform* parent) {
    auto* t = Bubble<FlyingObjectFinishGameEventTooltip>("FlyingObjectFinishGameEventTooltip",
                                                         parent, "tooltip_round");
    // The icon is the same for every object, so unlike the reward bubble no reference to it is
    // kept.
    Picture("Sell", t->background.Get(), {0.0f, 12.0f}, {96.0f, 96.0f}, Type::UI_ELEMENTS,
            "icon_coin");
    return t->gameObject();
}

}  // namespace game
