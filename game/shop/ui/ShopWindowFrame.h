#pragma once

// What the shop windows (the main shop, the town shop, the promotions) are
// built from, so that a new shop-like window looks and behaves like them: the
// frame lowered under the top bar, the row lists, the bar of category tabs,
// the info popup and the popup of a book just won; and, for the window's own
// code, the tab switch and the way such a window leaves.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ClaimRewardVideoBookPopup;
class ShopInfoPopup;

class ShopWindowFrame {
public:
    template <typename Window>
    struct Framed {
        WindowLook::Parts parts;
        Window* window = nullptr;
    };

    // WindowLook's frame with the window's component on its root, the panel
    // moved by `panelY` (under the top bar) and the cross bound to Close.
    template <typename Window>
    static Framed<Window> Frame(engine::Transform* parent, const std::string& name,
                                std::string_view titleLockit, engine::Vec2 panelSize,
                                float panelY) {
        Framed<Window> framed;
        framed.parts = WindowLook::Frame(parent, name, titleLockit, true, panelSize);
        framed.window = framed.parts.root->template AddComponent<Window>();
        framed.parts.panel->SetAnchoredPosition({0.0f, panelY});
        engine::Ref<Window> self(framed.window);
        framed.parts.close->SetListener([self] {
            if (self) {
                self->Close();
            }
        });
        return framed;
    }

    // A list of shop rows `size` big at (0, y) of the panel; the view takes the drags.
    template <typename List>
    static List* RowList(engine::Transform* panel, const std::string& name, float y,
                         engine::Vec2 size, typename List::RowBuilder row) {
        return AddListView<List>(ListArea(panel, name, y, size), std::move(row));
    }

    // How a category tab is drawn: its face, icon and caption, relative to the face.
    struct TabLook {
        engine::Vec2 size;
        engine::Vec2 iconAt;
        float iconSize = 0.0f;
        engine::Vec2 captionAt;
        engine::Vec2 captionSize;
        // A star behind the icon, shown while something in the tab waits.
        bool sparkle = false;
    };
    struct TabParts {
        engine::Image* face = nullptr;
        engine::Button* button = nullptr;
        engine::Image* sparkle = nullptr;
    };
    // One tab at (x, 0) of the bar, its Tab component selecting `category`.
    template <typename Tab, typename Category>
    static Tab* CategoryTab(engine::Transform* bar, const std::string& name, float x,
                            const char* icon, const char* lockit, const TabLook& look,
                            Category category, TabParts* parts = nullptr) {
        TabParts built = TabFace(bar, name, x, icon, lockit, look);
        auto* tab = built.face->gameObject()->template AddComponent<Tab>();
        tab->_category = category;
        engine::Ref<Tab> self(tab);
        built.button->SetListener([self] {
            if (self) {
                self->SelectCategory();
            }
        });
        if (parts != nullptr) {
            *parts = built;
        }
        return tab;
    }
    // The bar the tabs stand in, centred at (0, y) of the panel.
    static engine::RectTransform* TabBar(engine::Transform* panel, float y, engine::Vec2 size);

    // The popup a row's info button opens: `lockit`'s text and an OK button.
    static ShopInfoPopup* InfoPopup(engine::Transform* panel, float y, engine::Color color,
                                    std::string_view lockit);
    // The book a video just won (`book`, a picture of the book kinds), over
    // the whole window (`root`). A window whose own button is "ClaimButton"
    // names the popup's otherwise.
    static ClaimRewardVideoBookPopup* ClaimBookPopup(engine::Transform* root, float panelY,
                                                     const char* book,
                                                     const char* buttonName = "ClaimButton",
                                                     const char* captionLockit = "ok");

    // ---- the window's side ----

    template <typename Tab, typename Category>
    static Tab* FindTab(const std::vector<engine::Ref<Tab>>& tabs, Category category) {
        for (const auto& ref : tabs) {
            if (Tab* tab = ref.Get(); tab != nullptr && tab->Category() == category) {
                return tab;
            }
        }
        return nullptr;
    }
    template <typename Tab>
    static void DeselectTabs(const std::vector<engine::Ref<Tab>>& tabs) {
        for (const auto& ref : tabs) {
            if (Tab* tab = ref.Get()) {
                tab->StartDeselectAnimation();
            }
        }
    }
    // Calls `changed` with the category of every tab the player selects.
    template <typename Tab, typename Changed>
    static void ListenToTabs(const std::vector<engine::Ref<Tab>>& tabs,
                             std::vector<engine::Subscription>& out, Changed changed) {
        for (const auto& ref : tabs) {
            if (Tab* tab = ref.Get()) {
                out.push_back(tab->OnCategorySelected.Subscribe(changed));
            }
        }
    }
    // Moves the selection to `next`: false when it is shown already (and the
    // window was not just shown, `previous` NONE); the tabs' looks follow.
    template <typename Tab, typename Category>
    static bool SwitchTab(const std::vector<engine::Ref<Tab>>& tabs, Category& current,
                          Category& previous, Category next) {
        if (next == current && previous != Category::NONE) {
            return false;
        }
        previous = current;
        current = next;
        if (Tab* tab = FindTab(tabs, previous)) {
            tab->StartDeselectAnimation();
        }
        if (Tab* tab = FindTab(tabs, current)) {
            tab->StartSelectAnimation();
        }
        return true;
    }

    // A full-screen shop hides the map under it: no camera draws the town.
    static void SetMapCameras(bool enabled);
    // The cross and Back: the click, then off the window stack unless an exit runs.
    static void CloseWindow();

private:
    static engine::RectTransform* ListArea(engine::Transform* panel, const std::string& name,
                                           float y, engine::Vec2 size);
    static TabParts TabFace(engine::Transform* bar, const std::string& name, float x,
                            const char* icon, const char* lockit, const TabLook& look);
};

}  // namespace game
