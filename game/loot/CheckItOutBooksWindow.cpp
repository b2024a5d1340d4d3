/*
 * Builds and runs a window that shows both kinds of book and sends the player to the shop. Show
 * darkens the screen with either the window's own backdrop or the common blend and hides the top
 * panel; Hide takes back just what Show did. SetBlendVisibility therefore has to be called before
 * Show to have a say in that choice. BuildTemplate creates the hierarchy and connects the two
 * buttons to Close and CheckItOut.
 */
#include "game/loot/CheckItOutBooksWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loot/BookShopTab.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void CheckItOutBooksWindow::SetBlendVisibility(bool visible) {
    if (engine::GameObject* blend = blendImage.Get()) {
        blend->SetActive(visible);
    }
}

bool CheckItOutBooksWindow::ShowsOwnBlend() const {
    const engine::GameObject* blend = blendImage.Get();
    // Asks for the backdrop's own switch, so the answer does not depend on whether the window
    // itself is active yet.
    return blend != nullptr && blend->activeSelf();
}

void CheckItOutBooksWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    UIController* ui = MapServices::Ui("HideTopPanel");
    // Remembered for Hide, because the backdrop may be switched while the window is open and
    // asking again could then give another answer.
    showedCommonBlend_ = !ShowsOwnBlend();
    if (ui != nullptr) {
        if (showedCommonBlend_) {
            ui->ShowBlend();
        }
        ui->HideTopPanel();
    }
}

void CheckItOutBooksWindow::CheckItOut() {
    MapServices::PlaySound("button_click");
    BookShopTab::Open();
}

void CheckItOutBooksWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        if (showedCommonBlend_) {
            ui->HideBlend();
        }
        ui->ResetTopPanel();
    }
    // Cleared so that a second Hide without a Show between does not take down a common blend this
    // window did not put up.
    showedCommonBlend_ = false;
    gameObject()->SetActive(false);
}

void CheckItOutBooksWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* CheckItOutBooksWindow::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("CheckItOutBooksWindow", parent);
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<CheckItOutBooksWindow>();
    // The zero size has no effect in the end, as the backdrop is stretched over the whole window
    // right after.
    engine::Image* blend =
        WindowLook::Box(root, "Blend", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
    blend->rectTransform()->StretchToParent();
    blend->raycastTarget = true;
    window->blendImage = engine::Ref<engine::GameObject>(blend->gameObject());

    const engine::Vec2 size{1100.0f, 700.0f};
    WindowLook::Parts look =
        WindowLook::Frame(root, "Frame", "check_it_out_books_title", true, size);
    engine::RectTransform* panel = look.panel;
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    // The listeners hold a Ref instead of the plain pointer and look it up on each click, so a
    // click after the window is gone does nothing.
    engine::Ref<CheckItOutBooksWindow> self(window);
    look.close->SetListener([self] {
        if (CheckItOutBooksWindow* w = self.Get()) {
            w->Close();
        }
    });
    P::Picture("NormalBook", panel, {-170.0f, 60.0f}, {230.0f, 230.0f}, Type::OTHER, "normal_book");
    P::Picture("SpecialBook", panel, {170.0f, 60.0f}, {230.0f, 230.0f}, Type::OTHER,
               "special_book");
    // The text is 1100 - 160 = 940 wide, which leaves 80 free on each side of the panel.
    P::Label("Description", panel, {0.0f, -125.0f}, {size.x - 160.0f, 110.0f}, 36, P::TEXT_COLOR,
             "check_it_out_books_desc");
    engine::Button* go = P::CaptionButton("CheckItOutButton", panel, {0.0f, -255.0f},
                                          {380.0f, 110.0f}, "green_button", "check_it_out");
    go->SetListener([self] {
        if (CheckItOutBooksWindow* w = self.Get()) {
            w->CheckItOut();
        }
    });
    // The template stays inactive; Show switches the window on.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
