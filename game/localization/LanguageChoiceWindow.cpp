/*
 * Fills a window with language rows and applies the picked one. Showing the window rebuilds the
 * rows from the language manager, with the current language switched on. The confirm button reads
 * the choice back from the toggles, as no field stores it. A different choice goes to the manager
 * first and then the map reloads, while the same choice or none just removes the window. The
 * static builders make the objects and connect the buttons to these methods.
 */
#include "game/localization/LanguageChoiceWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/GameManager.h"
#include "game/localization/ChangeLanguageComponent.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

#include <vector>

namespace game {
namespace {

// Collects the rows among the container's direct children, in child order. Destroyed objects and
// children without the row component are skipped, and a null container gives an empty list, which
// ChosenLanguage reports as no choice.
std::vector<ChangeLanguageComponent*> Rows(engine::RectTransform* content) {
    std::vector<ChangeLanguageComponent*> rows;
    if (content == nullptr) {
        return rows;
    }
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::GameObject* go = content->GetChild(i)->gameObject();
        if (go->IsDestroyed()) {
            continue;
        }
        if (auto* row = go->GetComponent<ChangeLanguageComponent>()) {
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

void LanguageChoiceWindow::Show() {
    BaseWindow::Show();
    // The cover set here is taken off in Hide, so the two calls must stay paired.
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
    Create();
}

void LanguageChoiceWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void LanguageChoiceWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

void LanguageChoiceWindow::Create() {
    engine::RectTransform* content = contentTransform.Get();
    if (content == nullptr) {
        engine::Log::Error("language window: no row container");
        return;
    }
    // Old rows leave the container at once so the new ones are the only rows.
    while (content->childCount() > 0) {
        engine::GameObject* old = content->GetChild(0)->gameObject();
        // The loop ends only because this lowers the child count on each pass; destroying the
        // object need not detach it at once.
        old->transform()->SetParent(nullptr, false);
        engine::Destroy(old);
    }
    // The group sits on the container rather than on a row, so it outlives each rebuild and can be
    // handed to the new toggles.
    myToggleGroup = engine::Ref<engine::ToggleGroup>(
        content->gameObject()->GetComponent<engine::ToggleGroup>());
    const LanguageManager* languages = GameManager::LanguageManager.Get();
    // The old rows are already gone here, so without a manager or a template the list stays empty
    // and confirming simply removes the window.
    if (languages == nullptr || !rowTemplate) {
        return;
    }
    for (SystemLanguage language : languages->GetAllLanguages()) {
        engine::GameObject* row = rowTemplate(content);
        if (row == nullptr) {
            continue;
        }
        // BuildRow already creates its row under the container, but another template may not. A
        // row left elsewhere would be missed by Rows and by the clearing loop above.
        if (row->transform()->parent() != content) {
            row->transform()->SetParent(content, false);
        }
        row->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        row->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (auto* component = row->GetComponent<ChangeLanguageComponent>()) {
            // If the current language is not in the list, no row is switched on by this call and
            // there is no choice until the player makes one.
            component->Create(language == languages->CurrentLanguage(), language,
                              myToggleGroup.Get());
        }
    }
}

std::optional<SystemLanguage> LanguageChoiceWindow::ChosenLanguage() const {
    for (ChangeLanguageComponent* row : Rows(contentTransform.Get())) {
        // A row whose setup found no toggle has a null one and is passed over.
        if (engine::Toggle* toggle = row->MyToggle(); toggle != nullptr && toggle->isOn()) {
            return row->MyLanguage();
        }
    }
    return std::nullopt;
}

void LanguageChoiceWindow::ChangeLanguage() {
    LanguageManager* languages = GameManager::LanguageManager.Get();
    const std::optional<SystemLanguage> chosen = ChosenLanguage();
    // No row on (an empty list) counts as keeping the language.
    if (languages == nullptr || !chosen || *chosen == languages->CurrentLanguage()) {
        WindowHelpers::PlaySound("button_close");
        WindowHelpers::RemoveWindow();
        return;
    }
    WindowHelpers::PlaySound("button_click");
    // The manager has to hold the new texts before the map reloads, or the labels would be drawn
    // from the old ones.
    languages->ChangeLanguage(*chosen);
    ReloadMap();
}

void LanguageChoiceWindow::ReloadMap() {
    // The map draws every label again in the new language.
    if (MapController* map = GameManager::MapController.Get()) {
        map->ReloadMap();
    } else {
        GameManager::LogEmptySlot("MapController", "ReloadMap");
    }
}

engine::GameObject* LanguageChoiceWindow::BuildRow(engine::Transform* parent) {
    engine::RectTransform* rt = engine::RectTransform::Create("LanguageRow", parent);
    rt->SetSizeDelta({600.0f, 80.0f});
    auto* background = rt->gameObject()->AddComponent<engine::Image>();
    // Alpha 0 keeps the background unseen while the image still spans the whole 600 by 80 row. The
    // box and its mark are taken out of raycasts below, so a press on them is left to the row.
    background->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* box = WindowLook::Box(rt, "CheckBox", {-260.0f, 0.0f}, {52.0f, 52.0f},
                                         WindowLook::SECONDARY_COLOR);
    box->raycastTarget = false;
    engine::Image* mark = WindowLook::Box(box->transform(), "Checkmark", {0.0f, 0.0f},
                                          {34.0f, 34.0f}, WindowLook::PRIMARY_COLOR);
    mark->raycastTarget = false;
    // The row starts off; its mark follows the toggle from then on.
    mark->gameObject()->SetActive(toggle->isOn());
    toggle->graphic = engine::Ref<engine::Graphic>(mark);
    // The component is added before the label because the label takes its starting font size, 40
    // by default, from it.
    auto* row = rt->gameObject()->AddComponent<ChangeLanguageComponent>();
    row->labelText = engine::Ref<engine::Text>(
        WindowLook::Label(rt, "Label", {20.0f, 0.0f}, {520.0f, 80.0f}, row->defaultSize));
    return rt->gameObject();
}

engine::GameObject* LanguageChoiceWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "LanguageChoiceWindow", "language", true);
    auto* window = parts.root->AddComponent<LanguageChoiceWindow>();
    // Create needs both this function and the container reference set further down; it adds no
    // rows if either is absent.
    window->rowTemplate = &LanguageChoiceWindow::BuildRow;
    engine::RectTransform* content = engine::RectTransform::Create("Content", parts.panel);
    // Under the title bar, above the confirm button.
    content->SetSizeDelta({600.0f, 360.0f});
    content->SetAnchoredPosition({0.0f, -10.0f});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 10.0f;
    content->gameObject()->AddComponent<engine::ToggleGroup>();
    window->contentTransform = engine::Ref<engine::RectTransform>(content);
    engine::Button* confirm =
        WindowLook::PrimaryButton(parts.panel, "ConfirmButton", "ok", {0.0f, -260.0f});
    // Both listeners hold a reference and test it before use, so a press that comes after the
    // window is gone does nothing.
    engine::Ref<LanguageChoiceWindow> self(window);
    confirm->SetListener([self] {
        if (self) {
            self->ChangeLanguage();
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
