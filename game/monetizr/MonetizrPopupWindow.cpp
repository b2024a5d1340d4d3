/*
 * A popup that presents one branded item, chosen by slotIndex, and leads on to the shop. Show dims
 * the background, fills in the title and picture and then activates the object; Hide undoes this.
 * The template's buttons lead to Close or to OpenShop, which closes the popup before opening the
 * shop. slotIndex has to be set before Show, since that is when it is read for the content.
 */
#include "game/monetizr/MonetizrPopupWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void MonetizrPopupWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowBlend();
        ui->SetTopPanelButtonsVisibility(false, false);
    } else {
        // A missing UIController is logged, but the window still fills and appears, only without
        // the blend.
        GameManager::LogEmptySlot("UIController", "ShowBlend");
    }
    // Filled before activation, so the window does not appear with the content of an earlier item.
    FillItem();
    gameObject()->SetActive(true);
}

void MonetizrPopupWindow::FillItem() {
    MonetizrManager* monetizr = GameManager::MonetizrManager.Get();
    std::optional<std::string> id =
        monetizr != nullptr ? monetizr->GetMonetizrItemId(slotIndex) : std::nullopt;
    // With no manager, or an index outside its list, the title and picture stay as they are.
    if (!id) {
        return;
    }
    if (engine::Text* title = itemTitle.Get()) {
        LanguageManager* language = GameManager::LanguageManager.Get();
        // The item's id serves as the text key, and is shown raw when there is no language
        // manager.
        title->SetText(language != nullptr ? language->GetLockit(*id) : *id);
    }
    if (engine::Image* image = itemImage.Get()) {
        AssetManager* assets = GameManager::AssetManager.Get();
        image->SetSprite(assets != nullptr
                             ? assets->GetSprite(ResourceLoader::LoaderType::OTHER, *id)
                             : nullptr);
    }
}

void MonetizrPopupWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    gameObject()->SetActive(false);
}

void MonetizrPopupWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

void MonetizrPopupWindow::OpenShop() {
    // Copied before Close takes the window off the stack; from there on the method no longer reads
    // its own members.
    const int32_t index = slotIndex;
    Close();
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowMonetizrShopWindow");
        return;
    }
    // -1 stands for no particular item and opens the shop without an index; a slotIndex of 2 is
    // passed on as 2.
    if (index == -1) {
        ui->ShowMonetizrShopWindow();
    } else {
        ui->ShowMonetizrShopWindow(index);
    }
}

// Builds the window in code and stores the picture and title references that FillItem writes to
// later. The description is fixed text and needs no reference.
engine::GameObject* MonetizrPopupWindow::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    WindowLook::Parts parts = WindowLook::Frame(parent, "MonetizrPopupWindow",
                                                "monetizr_popup_title", true, {1000.0f, 720.0f});
    auto* window = parts.root->AddComponent<MonetizrPopupWindow>();
    engine::Transform* panel = parts.panel;
    WindowLook::Label(panel, "Description", {0.0f, 165.0f}, {880.0f, 100.0f}, 38,
                      "monetizr_popup_desc");
    engine::Image* frame = P::Picture("PictureFrame", panel, {-230.0f, -25.0f}, {240.0f, 240.0f},
                                      ResourceLoader::LoaderType::UI_ELEMENTS, "slot",
                                      {0.95f, 0.90f, 0.80f, 1.0f}, true);
    window->itemImage = engine::Ref<engine::Image>(
        P::Picture("Picture", frame->transform(), {0.0f, 0.0f}, {210.0f, 210.0f},
                   ResourceLoader::LoaderType::OTHER, ""));
    engine::Text* title = P::Label("ItemTitle", panel, {150.0f, -25.0f}, {480.0f, 200.0f}, 46,
                                   P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    title->SetBold(true);
    window->itemTitle = engine::Ref<engine::Text>(title);
    engine::Button* open = WindowLook::PrimaryButton(panel, "OpenMonetizrShopButton",
                                                     "monetizr_popup_open", {0.0f, -250.0f});
    // The listeners hold this reference and test it first, so a click does nothing once it no
    // longer leads to a window.
    engine::Ref<MonetizrPopupWindow> self(window);
    open->SetListener([self] {
        if (self) {
            self->OpenShop();
        }
    });
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
