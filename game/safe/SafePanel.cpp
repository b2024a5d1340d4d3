/*
 * Draws the map's safe button from the state held by SafeController and the countdown held by
 * TimeManager; the panel keeps no stock of its own. Awake subscribes to resource changes, timer
 * ticks, timer ends and the safe's ready signal, and OnDestroy drops all four. UpdateView picks
 * between a fill percentage and the time left, and ticks rewrite the text in between. When the
 * current safe's time ends with its window closed, the panel resets the controller itself; with
 * the window open, that is left to SafeWindow::Hide.
 */
#include "game/safe/SafePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

namespace game {

// Null when the player manager or its safe controller is absent. The miss is logged here under the
// name given in call, so callers just test the pointer and leave.
SafeController* SafePanel::Controller(std::string_view call) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    SafeController* safe = player != nullptr ? player->SafeController() : nullptr;
    if (safe == nullptr) {
        GameManager::LogEmptySlot("PlayerManager.SafeController", call);
    }
    return safe;
}

void SafePanel::Awake() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ = events->OnResourceWithValueChanged.Subscribe(
            [this](Config::Resources r, int32_t v) { OnResourceWithValueChanged(r, v); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnResourceWithValueChanged");
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        end_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    ShowProgressBar();
}

void SafePanel::OnDestroy() {
    resourceChanged_.Reset();
    tick_.Reset();
    end_.Reset();
    safeInit_.Reset();
}

void SafePanel::ShowProgressBar() {
    if (SafeController* safe = Controller("OnSafeInit")) {
        safeInit_ = safe->OnSafeInit.Subscribe([this] { OnSafeInit(); });
    }
}

// One-shot: dropping the subscription first means later raises of the signal no longer redraw
// through here, unless ShowProgressBar subscribes again.
void SafePanel::OnSafeInit() {
    safeInit_.Reset();
    UpdateView();
}

// Multiplies before dividing, as integer division would otherwise give 0 for any part-filled safe:
// 7 of 20 is 700 / 20 = 35. Rounding down keeps 199 of 200 at 99, so 100 is reached only once the
// stock sum meets the cap sum. No caps gives 0, not a division by zero.
int64_t SafePanel::Percent(int64_t stockSum, int64_t capSum) {
    return capSum > 0 ? stockSum * 100 / capSum : 0;
}

// Sums caps and stock over all resources of the current safe. An id that matches no safe leaves
// the cap sum at 0, which reads as 0 % and takes the progress branch.
void SafePanel::UpdateView() {
    const SafeController* safe = Controller("CurrentSafeResources");
    if (safe == nullptr) {
        return;
    }
    int64_t capSum = 0;
    if (const Safe* current = safe->GetSafe(safe->CurrentSafeId())) {
        for (const SafeResource& sr : current->safeResources) {
            capSum += sr.maxNumber;
        }
    }
    int64_t stockSum = 0;
    for (const auto& [r, v] : safe->CurrentSafeResources()) {
        stockSum += v;
    }
    const int64_t percent = Percent(stockSum, capSum);
    engine::Image* bar = progressBar.Get();
    if (percent < 100) {
        if (engine::Text* text = timeValueText.Get()) {
            text->SetText(fmt::format("{} %", percent));
        }
        if (bar != nullptr) {
            bar->SetFillAmount(static_cast<float>(percent) / 100.0f);
            bar->gameObject()->SetActive(true);
        }
        return;
    }
    // Full: the countdown's ticks write the time left.
    if (bar != nullptr) {
        bar->gameObject()->SetActive(false);
    }
    if (const TimeManager* timers = GameManager::TimeManager.Get()) {
        // Timers are looked up by the safe's id, and a negative result means none is running. The
        // old text then stays until a tick or another redraw.
        if (timers->Exist(safe->CurrentSafeId()) >= 0) {
            if (engine::Text* text = timeValueText.Get()) {
                text->SetText(Helper::FormatTime(timers->GetSeconds(safe->CurrentSafeId())));
            }
        }
    }
}

// Waiting for the end of the frame lets the other listeners of the same resource signal run first,
// so the redraw does not depend on whether the controller counted the gain before or after this
// panel was told.
engine::Routine SafePanel::UpdateViewOnEndOfFrame() {
    co_await engine::EndOfFrame();
    UpdateView();
}

void SafePanel::OnResourceWithValueChanged(Config::Resources, int32_t) {
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(UpdateViewOnEndOfFrame());
    }
}

// The signal reports timers of other features too, so ticks whose id is not the current safe's are
// ignored.
void SafePanel::OnTimeTick(const std::string& id, int32_t seconds) {
    const SafeController* safe = Controller("CurrentSafeId");
    if (safe == nullptr || id != safe->CurrentSafeId()) {
        return;
    }
    if (engine::Text* text = timeValueText.Get()) {
        text->SetText(Helper::FormatTime(seconds));
    }
}

void SafePanel::OnTimeEnd(const std::string& id) {
    SafeController* safe = Controller("CurrentSafeId");
    if (safe == nullptr) {
        return;
    }
    if (id != safe->CurrentSafeId()) {
        // A bought safe's countdown, dropped after the sequence moved on.
        if (safe->GetSafe(id) != nullptr) {
            UpdateView();
        }
        return;
    }
    // With the window closed nobody is looking at the offer, so the safe is reset at once and the
    // panel redrawn from the new state.
    if (!safe->IsWindowShown()) {
        safe->ResetCurrentSafeId();
        safe->ResetSafeResources();
        UpdateView();
        return;
    }
    // The open window keeps the safe for sale until it closes.
    if (engine::Text* text = timeValueText.Get()) {
        text->SetText("0 %");
    }
}

SafePanel* SafePanel::Build(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    // The batch lives until the function returns, so it spans both the AddComponent call and the
    // filling of the panel's two references.
    engine::AwakeBatch batch;
    engine::RectTransform* rt = P::Rect("SafePanel", parent, {0.0f, 0.0f}, {170.0f, 190.0f});
    engine::Image* icon = P::Picture("SafeIcon", rt, {0.0f, 20.0f}, {150.0f, 150.0f},
                                     Type::UI_ELEMENTS, SAFE_ICON, {0.45f, 0.47f, 0.52f, 1.0f});
    icon->preserveAspect = true;
    icon->raycastTarget = true;
    auto* button = icon->gameObject()->AddComponent<engine::Button>();
    // The controller is looked up at tap time, so the button holds no pointer that could outlive
    // it.
    button->SetListener([] {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowSafeWindow();
        } else {
            GameManager::LogEmptySlot("UIController", "ShowSafeWindow");
        }
    });
    engine::Image* back =
        P::Picture("ProgressBack", rt, {0.0f, -72.0f}, {170.0f, 46.0f}, Type::UI_ELEMENTS,
                   "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    engine::Image* fill =
        P::Picture("ProgressBar", back->transform(), {0.0f, 0.0f}, {170.0f, 46.0f},
                   Type::UI_ELEMENTS, "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    // The label hangs from the back, not from the fill: UpdateView switches the fill object off
    // for a full safe, and the countdown text must stay visible.
    engine::Text* label =
        P::Label("TimeValue", back->transform(), {0.0f, 0.0f}, {166.0f, 44.0f}, 30, P::WHITE);
    label->SetBold(true);
    auto* panel = rt->gameObject()->AddComponent<SafePanel>();
    panel->timeValueText = engine::Ref<engine::Text>(label);
    panel->progressBar = engine::Ref<engine::Image>(fill);
    return panel;
}

}  // namespace game
