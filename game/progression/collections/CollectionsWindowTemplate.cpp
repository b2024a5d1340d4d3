// The collections window's template: a tall panel under the top bar holding
// the list of collection rows.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/collections/CollectionContainerSlot.h"
#include "game/progression/collections/CollectionWindowScrollView.h"
#include "game/progression/collections/CollectionsWindow.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1460.0f, 900.0f};
// Must stay below the panel's 900 by more than the 30 left under the list, or the list would reach
// past the panel's top edge.
constexpr float kListHeight = 720.0f;

CollectionWindowScrollView* BuildList(engine::Transform* panel, float y) {
    // Fully transparent and 20 wider than a row. It is there to be hit by touches, so that a drag
    // starting between two rows still lands on the list.
    engine::Image* view = P::Picture("ScrollView", panel, {0.0f, y},
                                     {CollectionContainerSlot::RowWidth + 20.0f, kListHeight},
                                     Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.0f});
    view->raycastTarget = true;
    return AddListView<CollectionWindowScrollView>(view->rectTransform(),
                                                   &CollectionContainerSlot::BuildTemplate);
}

}  // namespace

engine::GameObject* CollectionsWindow::BuildTemplate(engine::Transform* parent) {
    // Held until the return, so it spans every component added here and the references set on the
    // window.
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "CollectionsWindow", "collections", true, kPanel);
    auto* window = parts.root->AddComponent<CollectionsWindow>();
    engine::RectTransform* panel = parts.panel;
    // Below the top bar.
    panel->SetAnchoredPosition({0.0f, -60.0f});
    const float top = kPanel.y * 0.5f;
    // Measured from the panel's centre: -450 + 30 + 360 = -60. The list thus runs from -420 to
    // 300, 30 above the bottom edge and 150 below the top one.
    CollectionWindowScrollView* list = BuildList(panel, -top + 30.0f + kListHeight * 0.5f);
    window->_collectionWindowScrollView = engine::Ref<CollectionWindowScrollView>(list);
    window->_contentTransform = list->scrollRect->content;

    // The listener keeps a reference it can test, not the raw pointer, so a press after the window
    // is destroyed does nothing.
    engine::Ref<CollectionsWindow> self(window);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
