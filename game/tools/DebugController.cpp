/*
 * Shows and hides a panel of resource rows when a typed "d" arrives, provided the static enabled
 * flag is on. BuildTemplate creates the controller, the panel, a books row and one
 * DebugResourceSlot row per settable resource, then hides the panel. Update does the key check
 * each frame and leaves the switch to TogglePanel. The buttons only forward clicks to AddLootBox
 * or DebugResourceSlot, which do the actual change.
 */
#include "game/tools/DebugController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/tools/AddLootBox.h"
#include "game/tools/DebugResourceSlot.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {

// Hides a panel that was assigned before waking. In BuildTemplate the reference is still empty at
// this point, so the panel is hidden there explicitly.
void DebugController::Awake() {
    if (engine::GameObject* panel = debugResourcePanel.Get()) {
        panel->SetActive(false);
    }
}

// Reads the characters typed this frame, not key states, so it follows the keyboard layout and
// accepts either case. Several matches in one frame still count as one toggle.
bool DebugController::ToggleKeyWentDown() {
    for (char32_t c : engine::Input::textInput()) {
        if (c == U'd' || c == U'D') {
            return true;
        }
    }
    return false;
}

// True when an input field under the panel has focus. Without a panel there is nothing to type
// into, so the answer is false.
bool DebugController::IsTyping() const {
    engine::GameObject* panel = debugResourcePanel.Get();
    if (panel == nullptr) {
        return false;
    }
    for (auto* field : panel->GetComponentsInChildren<engine::InputField>()) {
        if (field->isFocused()) {
            return true;
        }
    }
    return false;
}

void DebugController::Update() {
    // The cheap flag test comes first, and the field search runs only in frames where the letter
    // was typed. Without the focus test, a "d" typed into an amount field would close the panel.
    if (!enabled_ || !ToggleKeyWentDown() || IsTyping()) {
        return;
    }
    TogglePanel();
}

// Flips the panel without looking at enabled_; that test is in Update, so other callers must make
// their own.
void DebugController::TogglePanel() {
    if (engine::GameObject* panel = debugResourcePanel.Get()) {
        panel->SetActive(!panel->activeSelf());
    }
}

void DebugController::BuildBooksRow(engine::Transform* panel, float y) {
    engine::RectTransform* row = engine::RectTransform::Create("AddLootBox", panel);
    row->SetSizeDelta({860.0f, 52.0f});
    row->SetAnchoredPosition({0.0f, y});
    auto* books = row->gameObject()->AddComponent<AddLootBox>();
    engine::Text* caption = WindowLook::Label(row, "Name", {-300.0f, 0.0f}, {240.0f, 50.0f}, 28);
    caption->SetText("BOOKS");
    caption->SetColor(engine::Color::White());
    engine::Image* box = WindowLook::Box(row, "AddBooksCount", {130.0f, 0.0f}, {240.0f, 46.0f},
                                         engine::Color::White());
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    engine::Text* typed =
        WindowLook::Label(box->transform(), "Text", {0.0f, 0.0f}, {230.0f, 46.0f}, 28);
    field->textComponent = engine::Ref<engine::Text>(typed);
    // Six characters allow at most 999999 to be typed.
    field->characterLimit = 6;
    books->value = engine::Ref<engine::InputField>(field);
    engine::Image* add = WindowLook::Box(row, "AddBooks", {340.0f, 0.0f}, {120.0f, 46.0f},
                                         WindowLook::PRIMARY_COLOR);
    auto* button = add->gameObject()->AddComponent<engine::Button>();
    engine::Text* label =
        WindowLook::Label(add->transform(), "Label", {0.0f, 0.0f}, {120.0f, 46.0f}, 28);
    label->SetText("Add");
    label->SetColor(engine::Color::White());
    // The row's Ref goes into the listener by value, so a click finds null instead of a dangling
    // pointer if the AddLootBox has been destroyed.
    engine::Ref<AddLootBox> self(books);
    button->SetListener([self] {
        if (AddLootBox* b = self.Get()) {
            b->AddBook();
        }
    });
}

engine::GameObject* DebugController::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("DebugController", parent);
    root->StretchToParent();
    auto* controller = root->gameObject()->AddComponent<DebugController>();
    engine::Image* panel = WindowLook::Box(root, "DebugResourcePanel", {0.0f, 0.0f},
                                           {900.0f, 1060.0f}, {0.1f, 0.1f, 0.1f, 0.85f});
    controller->debugResourcePanel = engine::Ref<engine::GameObject>(panel->gameObject());
    BuildBooksRow(panel->transform(), 490.0f);

    // Rows are 52 high and placed 56 apart, leaving a gap of 4. The first is centred at 430 and
    // spans 404 to 456, just below the books row, which is centred at 490 and starts at 464; the
    // next ones sit at 374, 318 and so on.
    float y = 430.0f;
    for (int32_t i = 0; i < Config::RESOURCES_COUNT; ++i) {
        const auto type = static_cast<Config::Resources>(i);
        // These values get no row. The skip happens before y moves, so they leave no gap in the
        // list.
        if (type == Config::Resources::NONE || type == Config::Resources::CUTSCENE ||
            type == Config::Resources::ENERGY_REWARD_VIDEO) {
            continue;
        }
        const std::string name(Config::ResourceName(type));
        engine::RectTransform* row = engine::RectTransform::Create(name, panel->transform());
        row->SetSizeDelta({860.0f, 52.0f});
        row->SetAnchoredPosition({0.0f, y});
        y -= 56.0f;
        auto* slot = row->gameObject()->AddComponent<DebugResourceSlot>();
        // The slot's type and references are filled in after AddComponent, so anything it runs
        // while being added must cope with empty references, as RefreshCount does.
        slot->type = type;
        engine::Text* caption =
            WindowLook::Label(row, "Name", {-290.0f, 0.0f}, {270.0f, 50.0f}, 24);
        caption->SetText(name);
        caption->SetColor(engine::Color::White());
        engine::Text* count = WindowLook::Label(row, "Count", {-75.0f, 0.0f}, {140.0f, 50.0f}, 28);
        count->SetColor(engine::Color::White());
        slot->currentCountText = engine::Ref<engine::Text>(count);
        engine::Image* box = WindowLook::Box(row, "NewCount", {130.0f, 0.0f}, {240.0f, 46.0f},
                                             engine::Color::White());
        auto* field = box->gameObject()->AddComponent<engine::InputField>();
        engine::Text* typed =
            WindowLook::Label(box->transform(), "Text", {0.0f, 0.0f}, {230.0f, 46.0f}, 28);
        field->textComponent = engine::Ref<engine::Text>(typed);
        // Eleven characters are enough for the longest int32_t, "-2147483648", which is the type
        // SetResource parses into.
        field->characterLimit = 11;
        slot->newCountInputField = engine::Ref<engine::InputField>(field);
        engine::Image* set =
            WindowLook::Box(row, "Set", {340.0f, 0.0f}, {120.0f, 46.0f}, WindowLook::PRIMARY_COLOR);
        auto* button = set->gameObject()->AddComponent<engine::Button>();
        engine::Text* label =
            WindowLook::Label(set->transform(), "Label", {0.0f, 0.0f}, {120.0f, 46.0f}, 28);
        label->SetText("Set");
        label->SetColor(engine::Color::White());
        engine::Ref<DebugResourceSlot> self(slot);
        button->SetListener([self] {
            if (DebugResourceSlot* s = self.Get()) {
                s->SetResource();
            }
        });
    }
    // Its own wake ran before the panel was set.
    panel->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
