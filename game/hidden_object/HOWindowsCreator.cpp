/*
 * Builds the scene's windows up front and hands them out by index. Awake runs Create, which calls
 * the templates in order with this object's transform as parent and keeps the BaseWindow found on
 * the returned root at the template's index. The typed getters go through Get, so they give null
 * until Create has run. The template list, usually the one from DefaultTemplates, must therefore
 * be in place before the object wakes, because Create does its work once.
 */
#include "game/hidden_object/HOWindowsCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/hidden_object/FailureWindow.h"
#include "game/hidden_object/PauseWindow.h"
#include "game/hidden_object/SpecialItemWindow.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"
#include "game/services/NoAdWindow.h"
#include "game/shop/ui/AdEnergyForAdWindow.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/shop/ui/EnergyWindow.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/social/FacebookConnectHOWindow.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/ui/BaseWindow.h"

#include <algorithm>

namespace game {

void HOWindowsCreator::Awake() {
    Create();
}

void HOWindowsCreator::Create() {
    if (created_) {
        return;
    }
    // Set before the templates run, so a call arriving while windows are being built cannot start
    // a second set.
    created_ = true;
    if (windows.size() != static_cast<size_t>(WINDOW_COUNT)) {
        engine::Log::Error("scene 3: {} window templates instead of {}; the rest are absent",
                           windows.size(), WINDOW_COUNT);
    }
    // Bounds the loop by both the list and the fixed array: with 9 templates slots 9 to 11 stay
    // null, with 14 the last two are ignored.
    const size_t n = std::min(windows.size(), static_cast<size_t>(WINDOW_COUNT));
    for (size_t i = 0; i < n; ++i) {
        // Calling an empty std::function would throw, so the slot is skipped and stays null.
        if (!windows[i]) {
            continue;
        }
        engine::GameObject* root = windows[i](transform());
        if (root == nullptr) {
            continue;
        }
        // Clears whatever offset and scale the template left before the rectangle is stretched
        // over the parent.
        root->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        root->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* rt = dynamic_cast<engine::RectTransform*>(root->transform())) {
            rt->StretchToParent();
        }
        // A root without a BaseWindow is logged and stored as null, yet it stays in the tree and
        // is hidden below like the others.
        auto* window = root->GetComponent<BaseWindow>();
        if (window == nullptr) {
            engine::Log::Error("scene 3: window template {} makes no window", i);
        }
        created_windows[i] = engine::Ref<BaseWindow>(window);
        root->SetActive(false);
    }
}

BaseWindow* HOWindowsCreator::Get(Window window) const {
    // A negative value becomes a huge size_t, so the single upper-bound test rejects both ends.
    const auto i = static_cast<size_t>(window);
    return i < created_windows.size() ? created_windows[i].Get() : nullptr;
}

SpecialItemWindow* HOWindowsCreator::SpecialItemWindow() const {
    // The cast gives null for an absent window and for one of another class. The leading ::game::
    // is needed because the method's name hides the class name in this scope.
    return dynamic_cast<::game::SpecialItemWindow*>(Get(Window::SpecialItemWindow));
}

NewDialogWindow* HOWindowsCreator::NewDialogWindow() const {
    return dynamic_cast<::game::NewDialogWindow*>(Get(Window::NewDialogWindow));
}

PauseWindow* HOWindowsCreator::PauseWindow() const {
    return dynamic_cast<::game::PauseWindow*>(Get(Window::PauseWindow));
}

SummaryWindow* HOWindowsCreator::SummaryWindow() const {
    return dynamic_cast<::game::SummaryWindow*>(Get(Window::SummaryWindow));
}

ChallengeSummaryWindow* HOWindowsCreator::ChallengeSummaryWindow() const {
    return dynamic_cast<::game::ChallengeSummaryWindow*>(Get(Window::ChallengeSummaryWindow));
}

FailureWindow* HOWindowsCreator::FailureWindow() const {
    return dynamic_cast<::game::FailureWindow*>(Get(Window::FailureWindow));
}

std::vector<HOWindowTemplate> HOWindowsCreator::DefaultTemplates() {
    // Sized in full first and filled by enum value, so the order of these assignments does not
    // matter while the indices match those Create uses.
    std::vector<HOWindowTemplate> list(WINDOW_COUNT);
    list[static_cast<size_t>(Window::PauseWindow)] = &PauseWindow::BuildTemplate;
    list[static_cast<size_t>(Window::SummaryWindow)] = &SummaryWindow::BuildTemplate;
    list[static_cast<size_t>(Window::FailureWindow)] = &FailureWindow::BuildTemplate;
    list[static_cast<size_t>(Window::SpecialItemWindow)] = &SpecialItemWindow::BuildTemplate;
    list[static_cast<size_t>(Window::NewDialogWindow)] = &NewDialogWindow::BuildTemplate;
    list[static_cast<size_t>(Window::FacebookConnectHOWindow)] =
        &FacebookConnectHOWindow::BuildTemplate;
    list[static_cast<size_t>(Window::ExternalShopWindow)] = &ExternalShopWindow::BuildTemplate;
    list[static_cast<size_t>(Window::EnergyWindow)] = &EnergyWindow::BuildTemplate;
    list[static_cast<size_t>(Window::AdEnergyWindow)] = &AdEnergyWindow::BuildTemplate;
    list[static_cast<size_t>(Window::NoAdWindow)] = &NoAdWindow::BuildTemplate;
    list[static_cast<size_t>(Window::AdEnergyForAdWindow)] = &AdEnergyForAdWindow::BuildTemplate;
    list[static_cast<size_t>(Window::ChallengeSummaryWindow)] =
        &ChallengeSummaryWindow::BuildTemplate;
    return list;
}

}  // namespace game
