/*
 * Builds the pieces the shop windows share on top of SectorWindowParts, and holds the map camera
 * switch and the closing step. The header's templates call ListArea and TabFace for the plain
 * widgets and add the typed list or tab component themselves, so the code here depends on no
 * particular window. Each popup comes back with its button bound and its object inactive, for the
 * window to show later. The functions are static and keep no state: managers are looked up through
 * GameManager at each call.
 */
#include "game/shop/ui/ShopWindowFrame.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/ui/WindowManager.h"

namespace game {

namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr engine::Color kTabColor{0.29f, 0.54f, 0.82f, 1.0f};
constexpr engine::Color kSparkleColor{1.0f, 0.85f, 0.3f, 0.8f};

}  // namespace

engine::RectTransform* ShopWindowFrame::ListArea(engine::Transform* panel, const std::string& name,
                                                 float y, engine::Vec2 size) {
    engine::Image* view =
        P::Picture(name, panel, {0.0f, y}, size, Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.0f});
    // The image has zero alpha, so it is not seen; it is there as a raycast target, to catch a
    // drag that starts in a gap between rows.
    view->raycastTarget = true;
    return view->rectTransform();
}

// Icon, sparkle and caption are children of the face, so the positions in `look` are offsets from
// it and they move along with it. The returned `sparkle` stays null unless `look.sparkle` is set,
// so a caller has to test it.
ShopWindowFrame::TabParts ShopWindowFrame::TabFace(engine::Transform* bar, const std::string& name,
                                                   float x, const char* icon, const char* lockit,
                                                   const TabLook& look) {
    TabParts parts;
    parts.face = P::Picture(name, bar, {x, 0.0f}, look.size, Type::UI_ELEMENTS, "button_blue",
                            kTabColor, true);
    parts.face->raycastTarget = true;
    parts.button = parts.face->gameObject()->AddComponent<engine::Button>();
    // With an icon size of 100 the sparkle is 150 wide and shows 25 beyond the icon on each side.
    // It is made before the icon to end up behind it.
    if (look.sparkle) {
        // The sparkle sits behind the icon, so it never hides the caption.
        parts.sparkle = P::Picture("CircleParticle", parts.face->transform(), look.iconAt,
                                   {look.iconSize * 1.5f, look.iconSize * 1.5f}, Type::UI_ELEMENTS,
                                   "icon_star", kSparkleColor);
        parts.sparkle->raycastTarget = false;
    }
    // Icon and sparkle give up raycasts so that a tap on them reaches the face, which carries the
    // button.
    P::Picture("Icon", parts.face->transform(), look.iconAt, {look.iconSize, look.iconSize},
               Type::RESOURCE, icon)
        ->raycastTarget = false;
    engine::Text* caption = P::Label("Label", parts.face->transform(), look.captionAt,
                                     look.captionSize, 38, P::WHITE, lockit);
    caption->SetBold(true);
    return parts;
}

engine::RectTransform* ShopWindowFrame::TabBar(engine::Transform* panel, float y,
                                               engine::Vec2 size) {
    return P::Rect("BottomPanelWithTabs", panel, {0.0f, y}, size);
}

ShopInfoPopup* ShopWindowFrame::InfoPopup(engine::Transform* panel, float y, engine::Color color,
                                          std::string_view lockit) {
    engine::Image* back = P::Picture("ShopInfoPopup", panel, {0.0f, y}, {900.0f, 420.0f},
                                     Type::UI_ELEMENTS, "window_frame", color, true);
    back->raycastTarget = true;
    // A string_view need not end in a zero byte, hence the copy into a std::string. That temporary
    // dies with this statement, so the pointer is good only during the call.
    P::Label("Message", back->transform(), {0.0f, 60.0f}, {800.0f, 200.0f}, 36, P::TEXT_COLOR,
             std::string(lockit).c_str());
    auto* popup = back->gameObject()->AddComponent<ShopInfoPopup>();
    engine::Button* ok = P::CaptionButton("CloseInfoButton", back->transform(), {0.0f, -130.0f},
                                          {300.0f, 100.0f}, "button_green", "ok");
    // The listener holds a Ref instead of the raw pointer, so a click after the popup is gone
    // finds it empty and does nothing.
    engine::Ref<ShopInfoPopup> self(popup);
    ok->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    back->gameObject()->SetActive(false);
    return popup;
}

ClaimRewardVideoBookPopup* ShopWindowFrame::ClaimBookPopup(engine::Transform* root, float panelY,
                                                           const char* book, const char* buttonName,
                                                           const char* captionLockit) {
    engine::Image* shade = P::Picture("ClaimRewardVideoBookPopup", root, {0.0f, 0.0f}, {0.0f, 0.0f},
                                      Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.45f});
    // The zero size given above is only a start value; stretching makes the shade cover the whole
    // of `root`.
    shade->rectTransform()->StretchToParent();
    // The shade takes the taps that miss the panel, which keeps the controls under it out of reach
    // while the popup is open.
    shade->raycastTarget = true;
    auto* popup = shade->gameObject()->AddComponent<ClaimRewardVideoBookPopup>();
    engine::Image* panel =
        P::Picture("Panel", shade->transform(), {0.0f, panelY}, {620.0f, 560.0f}, Type::UI_ELEMENTS,
                   "window_frame", WindowLook::PANEL_COLOR, true);
    P::Label("Title", panel->transform(), {0.0f, 220.0f}, {560.0f, 70.0f}, 46, P::TEXT_COLOR,
             "special_offer_get_book")
        ->SetBold(true);
    engine::Image* picture =
        P::Picture("Book", panel->transform(), {0.0f, 20.0f}, {280.0f, 280.0f}, Type::OTHER, book);
    picture->preserveAspect = true;
    popup->_bookImage = engine::Ref<engine::Image>(picture);
    engine::Button* ok = P::CaptionButton(buttonName, panel->transform(), {0.0f, -200.0f},
                                          {300.0f, 100.0f}, "button_green", captionLockit);
    engine::Ref<ClaimRewardVideoBookPopup> self(popup);
    ok->SetListener([self] {
        if (ClaimRewardVideoBookPopup* p = self.Get()) {
            p->Claim();
        }
    });
    shade->gameObject()->SetActive(false);
    return popup;
}

// A missing map, camera holder or single camera is passed over without a log entry. Calls are not
// counted: the last one decides, so one `true` undoes several `false`.
void ShopWindowFrame::SetMapCameras(bool enabled) {
    MapController* map = GameManager::MapController.Get();
    MapCamera* cameras = map != nullptr ? map->mapCamera.Get() : nullptr;
    if (cameras == nullptr) {
        return;
    }
    if (engine::Camera* c = cameras->MainCamera()) {
        c->SetEnabled(enabled);
    }
    if (engine::Camera* c = cameras->FlyingObjectsCamera()) {
        c->SetEnabled(enabled);
    }
}

void ShopWindowFrame::CloseWindow() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_click", 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    // The check comes after the sound, so a refused tap still clicks. SpecialRewardShopSlot sets
    // this flag while its wheel game is loaded, which keeps the shop on the stack meanwhile.
    if (GameManager::DisableBackButton) {
        return;
    }
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        // The call names no window, so the caller relies on its own window being the one the stack
        // gives up.
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

}  // namespace game
