/*
 * Fills and shows a popup that explains one resource of the top bar. BuildTemplate creates the
 * window with its icon and labels and wires the close button; SetResource chooses picture, title
 * and description, and Show makes the result visible. SetResource writes straight into the
 * widgets, so it can be called again for another resource. Show and Hide mirror each other, while
 * Close asks the window helpers to remove the window and does not call Hide itself.
 */
#include "game/ui/TopPanelInfoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

std::string TopPanelInfoWindow::DescriptionLockit(Config::Resources resource) {
    switch (resource) {
        case Config::Resources::STARS:
            return "stars_popup";
        case Config::Resources::MAIN_CURRENCY:
            return "coins_popup";
        case Config::Resources::SPECIAL_CURRENCY:
            return "crystals_popup";
        case Config::Resources::PRESTIGE:
            return "prestige_popup";
        case Config::Resources::ENERGY:
            return "energy_popup";
        // ENERGY_REWARD_VIDEO ends up here too, as SetResource picks the text for it without
        // asking this method.
        default:
            return {};
    }
}

void TopPanelInfoWindow::SetResource(Config::Resources resource) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    // Without a language manager the id itself becomes the label text.
    auto text = [language](const std::string& id) {
        return language != nullptr ? language->GetLockit(id) : id;
    };
    std::string spriteId;
    std::string title;
    std::string desc;
    // The video reward takes fixed ids and skips the content lookup; the other resources use their
    // record's id for both the picture and the title.
    if (resource == Config::Resources::ENERGY_REWARD_VIDEO) {
        spriteId = "video_ad";
        title = "less_energy_title";
        desc = "less_energy_popup";
    } else {
        const ContentManager* content = GameManager::ContentManager.Get();
        const Resource* record = content != nullptr ? content->GetResource(resource) : nullptr;
        // A missing record costs only the picture and the title; the description depends on the
        // resource alone and is still set.
        if (record == nullptr) {
            engine::Log::Warn("top bar info: no content record for resource {}",
                              static_cast<int>(resource));
        } else {
            spriteId = record->id;
            title = record->id;
        }
        desc = DescriptionLockit(resource);
    }
    if (engine::Image* icon = iconImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        icon->SetSprite(assets != nullptr
                            ? assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, spriteId)
                            : nullptr);
    }
    if (engine::Text* t = titleText.Get()) {
        t->SetText(text(title));
    }
    if (engine::Text* t = descText.Get()) {
        t->SetText(text(desc));
    }
}

void TopPanelInfoWindow::Show() {
    BaseWindow::Show();
    // Hide takes this cover away again, so each Show needs its Hide, or the scene stays covered.
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
}

void TopPanelInfoWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void TopPanelInfoWindow::Close() {
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* TopPanelInfoWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "TopPanelInfoWindow", {}, true, {1000.0f, 600.0f});
    auto* window = parts.root->AddComponent<TopPanelInfoWindow>();
    window->titleText = engine::Ref<engine::Text>(parts.title);
    window->iconImage = engine::Ref<engine::Image>(WindowLook::Box(
        parts.panel, "Icon", {-330.0f, -30.0f}, {220.0f, 220.0f}, engine::Color::White()));
    window->descText = engine::Ref<engine::Text>(
        WindowLook::Label(parts.panel, "Description", {120.0f, -30.0f}, {620.0f, 360.0f}, 38));
    // The listener holds a reference and tests it before use, in place of a raw pointer to a
    // window that may be gone when the button fires.
    engine::Ref<TopPanelInfoWindow> self(window);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
