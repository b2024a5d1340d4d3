// The branded-goods shop's template: a tall panel with a line about how the
// goods unlock and the row list below it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/map/SectorWindowParts.h"
#include "game/monetizr/MonetizrShopScrollView.h"
#include "game/monetizr/MonetizrShopWindow.h"
#include "game/monetizr/MonetizrSlotSettings.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1560.0f, 900.0f};
constexpr float kListHeight = 600.0f;

// Builds the viewport and hangs the list on it, with MonetizrSlotSettings::BuildTemplate as the
// maker of row views. The viewport is 40 wider than a row, 1440 against 1400, which leaves 20 on
// each side.
MonetizrShopScrollView* BuildList(engine::Transform* panel, float y) {
    engine::Image* view = P::Picture("ScrollView", panel, {0.0f, y},
                                     {MonetizrSlotSettings::RowWidth + 40.0f, kListHeight},
                                     Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.0f});
    // The picture is fully transparent but still has to receive touches, so that drags between
    // rows reach the list.
    view->raycastTarget = true;
    return AddListView<MonetizrShopScrollView>(view->rectTransform(),
                                               &MonetizrSlotSettings::BuildTemplate);
}

}  // namespace

engine::GameObject* MonetizrShopWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "MonetizrShopWindow", "monetizr_shop_title", true, kPanel);
    auto* window = parts.root->AddComponent<MonetizrShopWindow>();
    engine::RectTransform* panel = parts.panel;
    // Below the top bar, which this window fills with five counters.
    panel->SetAnchoredPosition({0.0f, -60.0f});
    // Half the panel's height, 450, is its top edge measured from the centre. The description's
    // centre is then at 450 - 185 = 265.
    const float top = kPanel.y * 0.5f;
    P::Label("Description", panel, {0.0f, top - 185.0f}, {kPanel.x - 160.0f, 70.0f}, 36,
             P::TEXT_COLOR, "monetizr_shop_description");
    // The list's centre is at -450 + 40 + 300 = -110, so it spans -410 to 190: 40 above the
    // panel's bottom edge and 40 below the description, which ends at 230.
    window->monetizrShopScrollView =
        engine::Ref<MonetizrShopScrollView>(BuildList(panel, -top + 40.0f + kListHeight * 0.5f));

    engine::Ref<MonetizrShopWindow> self(window);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
