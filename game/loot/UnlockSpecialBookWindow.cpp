/*
 * Shows a window that announces the special book and offers a way to the shop. Show and Hide are a
 * pair: what one does to the blur, the top panel and the content panel, the other reverses, and
 * Hide also marks the book as shown for the player. Both buttons leave through Close, and the shop
 * button then opens the book tab.
 */
#include "game/loot/UnlockSpecialBookWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loot/BookShopTab.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/save/PlayerManager.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void UnlockSpecialBookWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = MapServices::Ui("mobileBlurBlend")) {
        if (MobileBlurBlend* blur = ui->mobileBlurBlend.Get()) {
            blur->Activate();
        }
        ui->HideTopPanel();
    }
    gameObject()->SetActive(true);
    StartRoutine(ShowPanelNextFrame());
}

// Switches the content panel on one frame after the window itself. The panel is looked up after
// the wait, since it may be gone by then.
engine::Routine UnlockSpecialBookWindow::ShowPanelNextFrame() {
    co_await engine::NextFrame();
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(true);
    }
}

void UnlockSpecialBookWindow::ShowShopWithSpecialBooks() {
    // This window is closed before the shop opens, so that the removal in Close can't concern the
    // shop.
    Close();
    BookShopTab::Open();
}

void UnlockSpecialBookWindow::Hide() {
    BaseWindow::Hide();
    if (PlayerManager* player = MapServices::Player("SetSpecialBookShowed")) {
        player->SetSpecialBookShowed();
    }
    if (UIController* ui = MapServices::Ui("mobileBlurBlend")) {
        if (MobileBlurBlend* blur = ui->mobileBlurBlend.Get()) {
            blur->Deactivate();
        }
        ui->ResetTopPanel();
    }
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(false);
    }
    gameObject()->SetActive(false);
}

void UnlockSpecialBookWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::RemoveWindow();
}

// Builds the window and returns it inactive; Show makes it visible.
engine::GameObject* UnlockSpecialBookWindow::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    engine::AwakeBatch batch;
    const engine::Vec2 size{1100.0f, 760.0f};
    WindowLook::Parts look = WindowLook::Frame(parent, "UnlockSpecialBookWindow",
                                               "unlock_special_book_title", true, size);
    auto* window = look.root->AddComponent<UnlockSpecialBookWindow>();
    engine::RectTransform* panel = look.panel;
    // The panel takes the clicks that miss its buttons. The image is used unchecked, so
    // WindowLook::Frame has to put one on the panel.
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    window->subCanvasPanel = engine::Ref<engine::GameObject>(panel->gameObject());
    // Both listeners hold this reference and do nothing once the window is gone.
    engine::Ref<UnlockSpecialBookWindow> self(window);
    look.close->SetListener([self] {
        if (UnlockSpecialBookWindow* w = self.Get()) {
            MapServices::PlaySound("button_close");
            w->Close();
        }
    });
    engine::Image* glow = P::Picture("Glow", panel, {0.0f, 70.0f}, {380.0f, 380.0f}, Type::OTHER,
                                     "books_glow", {1.0f, 0.85f, 0.4f, 0.4f});
    glow->preserveAspect = false;
    P::Picture("SpecialBook", panel, {0.0f, 70.0f}, {300.0f, 300.0f}, Type::OTHER, "special_book");
    P::Label("Description", panel, {0.0f, -160.0f}, {size.x - 160.0f, 110.0f}, 36, P::TEXT_COLOR,
             "unlock_special_book_desc");
    engine::Button* go = P::CaptionButton("ShowShopWithSpecialBooksButton", panel, {0.0f, -290.0f},
                                          {380.0f, 110.0f}, "green_button", "check_it_out");
    go->SetListener([self] {
        if (UnlockSpecialBookWindow* w = self.Get()) {
            w->ShowShopWithSpecialBooks();
        }
    });
    // The panel is switched off apart from the root because Show activates the two a frame apart.
    panel->gameObject()->SetActive(false);
    look.root->SetActive(false);
    return look.root;
}

}  // namespace game
