#include "game/tutorial/steps/FakeTooltips.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {
namespace {

using engine::Vec2;

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A bubble's face stands this much above its centre, over the pointer.
constexpr float kFaceY = 12.0f;

// Makes one image of a bubble, placed from its parent's centre. If the asset manager or the sprite
// is missing, SetSprite is skipped and the image still comes back with its place and size, so
// callers can use the result without a sprite check.
engine::Image* Part(engine::Transform* parent, const std::string& name, const std::string& sprite,
                    Vec2 at, Vec2 size, bool preserve = true,
                    ResourceLoader::LoaderType type = ResourceLoader::LoaderType::UI_ELEMENTS) {
    engine::Image* image = TutorialTemplates::Picture(parent, name, "", {0.5f, 0.5f}, at, size);
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (engine::SpritePtr s = assets != nullptr ? assets->GetSprite(type, sprite) : nullptr) {
        image->SetSprite(std::move(s));
    }
    image->preserveAspect = preserve;
    // Drawn parts must not catch taps, or they could take them from the clear button that Copy
    // makes.
    image->raycastTarget = false;
    return image;
}

// Without a lockit id the caption is brown and has no text yet, so the caller writes it, as with
// the running time. With an id it turns white and gets its words from LockitBehaviour.
engine::Text* Caption(engine::Transform* parent, const std::string& name, Vec2 at, Vec2 size,
                      int fontSize, const char* lockit = nullptr) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    TutorialTemplates::Centre(rt, {0.5f, 0.5f}, at, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor({0.33f, 0.2f, 0.11f, 1.0f});
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    if (lockit != nullptr) {
        text->SetColor(kWhite);
        auto* l = rt->gameObject()->AddComponent<LockitBehaviour>();
        // The id has to be in place before Refresh, which is called at once so that the caption
        // does not wait for a later update.
        l->lockitId = lockit;
        l->Refresh();
    }
    return text;
}

// Filling the parent keeps the group's centre on the bubble's centre, so offsets mean the same
// inside it, and one SetActive on the group switches a whole look.
engine::GameObject* Group(engine::Transform* parent, const std::string& name) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->StretchToParent();
    return rt->gameObject();
}

}  // namespace

void FakeTooltips::SetTooltipLayerVisible(bool visible) {
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->ForceVisibility(visible);
    } else {
        GameManager::LogEmptySlot("TooltipController", "ForceVisibility");
    }
}

// Null entries and objects without a RectTransform are skipped, so callers may pass optional parts
// unchecked. Anchors are left alone: objects line up only if they were built with the same one.
void FakeTooltips::PlaceWith(Vec2 at, std::initializer_list<engine::GameObject*> objects) {
    for (engine::GameObject* go : objects) {
        if (go == nullptr) {
            continue;
        }
        if (auto* rt = engine::RectTransform::Of(go->transform())) {
            rt->SetAnchoredPosition(at);
        }
    }
}

engine::GameObject* FakeTooltips::UpgradeReady(engine::Transform* parent, Vec2 anchor) {
    engine::Image* face =
        Part(parent, "fakeUpgradeReadyTooltip", "tooltip_round_green", {}, RoundSize);
    // Part anchors to the parent's centre, so the root is anchored again here; its children keep
    // their offsets from the bubble.
    TutorialTemplates::Centre(face->rectTransform(), anchor, {}, RoundSize);
    Part(face->transform(), "Hammer", "icon_hammer", {-8.0f, kFaceY}, {92.0f, 92.0f});
    Part(face->transform(), "Arrow", "icon_arrow_up", {34.0f, kFaceY + 26.0f}, {54.0f, 54.0f});
    face->gameObject()->SetActive(false);
    return face->gameObject();
}

engine::GameObject* FakeTooltips::UnlockReady(engine::Transform* parent, Vec2 anchor) {
    engine::Image* face = Part(parent, "fakeUnlockTooltip", "tooltip_round", {}, RoundSize);
    TutorialTemplates::Centre(face->rectTransform(), anchor, {}, RoundSize);
    Part(face->transform(), "Glow", "tooltip_round_green", {0.0f, kFaceY}, {132.0f, 132.0f});
    Part(face->transform(), "Unlock", "icon_unlock", {0.0f, kFaceY}, {96.0f, 96.0f});
    face->gameObject()->SetActive(false);
    return face->gameObject();
}

// The fields of the result are plain pointers into the objects built here and are good only while
// those live. The root is inactive but its InProgress group is active and Finished is not, so
// activating the root shows the running look first.
FakeTooltips::Upgrade FakeTooltips::RunningUpgrade(engine::Transform* parent, Vec2 anchor) {
    Upgrade u;
    engine::Image* face = Part(parent, "fakeUpgradeTooltip", "tooltip_wide", {}, WideSize);
    TutorialTemplates::Centre(face->rectTransform(), anchor, {}, WideSize);
    u.root = face->gameObject();
    u.background = face;
    engine::Transform* t = face->transform();

    u.inProgress = Group(t, "InProgress");
    engine::Transform* running = u.inProgress->transform();
    Part(running, "Clock", "icon_clock", {-106.0f, kFaceY}, {78.0f, 78.0f});
    engine::Image* bar = Part(running, "ProgressBg", "progress_bar", {36.0f, kFaceY - 18.0f},
                              {184.0f, 28.0f}, false);
    bar->SetType(engine::Image::Type::Sliced);
    // The fill is 178 by 22 on a 184 by 28 bar with the same centre, which leaves a rim of 3 on
    // each side.
    u.progressFill =
        Part(running, "Fill", "progress_fill", {36.0f, kFaceY - 18.0f}, {178.0f, 22.0f}, false);
    u.progressFill->SetType(engine::Image::Type::Filled);
    u.progressFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // The bar starts empty; progress is shown by raising the fill amount, not by resizing the
    // image.
    u.progressFill->SetFillAmount(0.0f);
    u.time = Caption(running, "Time", {36.0f, kFaceY + 28.0f}, {200.0f, 42.0f}, 30);

    u.finished = Group(t, "Finished");
    engine::Transform* done = u.finished->transform();
    // The green face is a little smaller than the bubble: 310 - 14 = 296 wide and 160 - 32 = 128
    // high.
    Part(done, "FinishedFace", "tooltip_wide_face_green", {0.0f, kFaceY},
         {WideSize.x - 14.0f, WideSize.y - 32.0f}, false);
    Part(done, "Crown", "icon_prestige", {-100.0f, kFaceY + 4.0f}, {84.0f, 84.0f}, true,
         ResourceLoader::LoaderType::RESOURCE);
    Caption(done, "Collect", {30.0f, kFaceY + 12.0f}, {190.0f, 56.0f}, 40, "collect");
    u.finished->SetActive(false);
    u.root->SetActive(false);
    return u;
}

// The arrow is built right at the anchor, and ArrowAt gives its place under a tooltip: for
// RoundSize centred at y 0 that is 0 - 85 - 70 = -155.
engine::GameObject* FakeTooltips::UpArrow(engine::Transform* parent, Vec2 anchor) {
    engine::GameObject* arrow = TutorialTemplates::Arrow(parent, "arrow", anchor, {0.0f, 0.0f});
    // The negative y scale mirrors the downward arrow so that it points up.
    arrow->transform()->SetLocalScale({1.0f, -1.0f, 1.0f});
    return arrow;
}

engine::Button* FakeTooltips::Copy(engine::Transform* parent, const std::string& name, Vec2 anchor,
                                   Vec2 size) {
    engine::Button* button = TutorialTemplates::Copy(parent, name, "", anchor, {}, size);
    // Only the colour is cleared; the Image stays on the button. TargetCopy or any other caller
    // still finds it there.
    button->gameObject()->GetComponent<engine::Image>()->SetColor(engine::Color::Clear());
    return button;
}

}  // namespace game
