/*
 * Shows the credits as a column of rows that scrolls from top to bottom by itself. Show loads the
 * list if it is empty, builds the rows once, puts the scroll at the top and starts a delayed tween
 * towards the end. Position 1 is the top and 0 the end, and position_ keeps the last value set for
 * content too short to scroll. A touch stops the tween, and lifting the finger starts a new one
 * from wherever the list then stands. Tweens are tied to the window and touch subscriptions are
 * held in members, so Hide can end both.
 */
#include "game/ui/settings/CreditsWindow.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Config.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"
#include "game/ui/settings/CreditsItem.h"

namespace game {
namespace {

// Falls back to the reference width when there is no UI or canvas, or when the canvas still has
// zero width, so the background does not collapse to nothing.
float CanvasWidth() {
    if (UIController* ui = WindowHelpers::Ui()) {
        if (engine::Canvas* canvas = ui->UiCanvas()) {
            if (engine::RectTransform* rt = canvas->rectTransform(); rt && rt->size().x > 0.0f) {
                return rt->size().x;
            }
        }
    }
    return static_cast<float>(Config::REFERENCE_UI_WIDTH);
}

// The half unit absorbs rounding: in a view 860 high, content of 860.3 counts as fitting, while
// eleven rows of 80, 880 in all, can scroll.
bool Scrollable(const engine::ScrollRect* scroll) {
    return scroll != nullptr && scroll->content &&
           scroll->ContentBounds().height > scroll->ViewBounds().height + 0.5f;
}

}  // namespace

void CreditsWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    if (engine::RectTransform* bg = bgImageRectTransform.Get()) {
        const float width = CanvasWidth();
        // Fills the canvas width and keeps the picture's proportions: a width of 2400 gives 2400 /
        // 1920 * 1440 = 1800 in height.
        bg->SetSizeDelta({width, width / BgSpriteWidth * BgSpriteHeight});
    }
    // Credits put in before the first show are kept, and the built-in asset is read just for an
    // empty list.
    if (credits.Empty()) {
        engine::IoSystem* io = engine::IoSystem::Current();
        engine::Resources fallback;
        credits = CreditsDatabase::Load(io != nullptr ? io->resources() : fallback,
                                        CreditsDatabaseFullPath);
    }
    if (!linesBuilt_) {
        BuildLines();
    }
    // Ends tweens left from an earlier show first, otherwise two scrolls would write the position
    // at once.
    engine::Tweens::Kill(this);
    SetVerticalPosition(1.0f);
    ScrollTo0(1.0f, ScrollDelay);
    if (engine::Image* close = buttonCloseImage.Get()) {
        close->SetAlpha(0.0f);
        // The tween outlives this call, so it holds a Ref and checks it at each step instead of
        // keeping the raw pointer.
        engine::Ref<engine::Image> image(close);
        engine::Tweens::Value(this, 0.0f, 1.0f, CloseFadeTime, [image](float a) {
            if (engine::Image* i = image.Get()) {
                i->SetAlpha(a);
            }
        }).SetDelay(CloseFadeDelay);
    }
    gameObject()->SetActive(true);
    // Drops subscriptions from an earlier show, then listens again after half a second. Touches
    // before that do not affect the scroll.
    StopTouches();
    Invoke(TouchListenDelay, [this] {
        engine::Gestures& gestures = engine::Gestures::Get();
        fingerDown_ =
            gestures.fingerDown.Subscribe([this](const engine::Finger&) { OnFingerDown(); });
        fingerUp_ = gestures.fingerUp.Subscribe([this](const engine::Finger&) { OnFingerUp(); });
    });
}

void CreditsWindow::BuildLines() {
    engine::RectTransform* parent = scrollViewParentTransform.Get();
    if (parent == nullptr) {
        engine::Log::Warn("credits: the window has no list to fill");
        return;
    }
    // Set once the parent is known, so a show without a list leaves the flag false and the next
    // show tries again.
    linesBuilt_ = true;
    // Adds one row at the bottom. A template that yields no object is skipped and takes up no
    // space, because the count rises at the end.
    auto line = [&](CreditsItem::CreditsItemType type, const std::string& value) {
        engine::GameObject* go =
            creditsItemTemplate ? creditsItemTemplate(parent) : CreditsItem::BuildTemplate(parent);
        if (go == nullptr) {
            return;
        }
        // A custom template need not have attached its object to the given parent.
        if (go->transform()->parent() != parent) {
            go->transform()->SetParent(parent, false);
        }
        go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        // The list lays itself out top down, one row per line.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
            rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            rt->SetPivot({0.5f, 1.0f});
            rt->SetSizeDelta({0.0f, CreditsItem::LineHeight});
            // The row number is the count so far: the third row is placed with a count of 2, so
            // its top sits at -160.
            rt->SetAnchoredPosition(
                {0.0f, -CreditsItem::LineHeight * static_cast<float>(lineCount_)});
        }
        if (CreditsItem* item = go->GetComponent<CreditsItem>()) {
            item->Create(type, value);
        }
        ++lineCount_;
    };
    // A record takes its role, its names and one gap. With three names that makes five rows, or
    // 400 units.
    for (const CreditsRecord& record : credits.Data) {
        line(CreditsItem::CreditsItemType::Position, record.PositionId);
        for (const std::string& name : record.Names) {
            line(CreditsItem::CreditsItemType::Name, name);
        }
        line(CreditsItem::CreditsItemType::Empty, {});
    }
    // The content's height sets how far the list can scroll, so it is written after all rows are
    // counted.
    parent->SetSizeDelta(
        {parent->sizeDelta().x, CreditsItem::LineHeight * static_cast<float>(lineCount_)});
}

// Reads the scroll view itself when it can move, so a drag by the player is included. Otherwise
// the last value set is the answer.
float CreditsWindow::VerticalPosition() const {
    engine::ScrollRect* scroll = scrollRect.Get();
    return Scrollable(scroll) ? scroll->verticalNormalizedPosition() : position_;
}

// The value is remembered even if nothing can scroll. Leftover drag movement is stopped first so
// that it does not carry the list away from the position set here.
void CreditsWindow::SetVerticalPosition(float value) {
    position_ = value;
    if (engine::ScrollRect* scroll = scrollRect.Get(); Scrollable(scroll)) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(value);
    }
}

// The duration shrinks with the distance left, which keeps the speed constant: 100 rows take 50
// seconds from the top and 25 from the middle. At the end, or with no rows, the duration is zero.
void CreditsWindow::ScrollTo0(float from, double delay) {
    const double duration = static_cast<double>(from) * lineCount_ / ItemsPerSecond;
    engine::Tweens::Value(this, from, 0.0f, duration, [this](float v) {
        SetVerticalPosition(v);
    }).SetDelay(delay);
}

void CreditsWindow::OnFingerDown() {
    engine::Tweens::Kill(this);
}

// The position is read before the tween is restarted, so the scroll goes on from where the finger
// left the list, without the delay used by Show.
void CreditsWindow::OnFingerUp() {
    const float p = VerticalPosition();
    engine::Tweens::Kill(this);
    position_ = p;
    ScrollTo0(p, 0.0);
}

void CreditsWindow::StopTouches() {
    fingerDown_.Reset();
    fingerUp_.Reset();
}

void CreditsWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    StopTouches();
    // The scroll tween's callback captures this window, so it must not run on after the window is
    // hidden.
    engine::Tweens::Kill(this);
    gameObject()->SetActive(false);
}

// Also ends the touch subscriptions when the object is disabled by some way other than Hide.
void CreditsWindow::OnDisable() {
    StopTouches();
}

void CreditsWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* CreditsWindow::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("CreditsWindow", parent);
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<CreditsWindow>();

    engine::Image* bg = WindowLook::Box(root, "Background", {0.0f, 0.0f},
                                        {BgSpriteWidth, BgSpriteHeight}, WindowLook::PANEL_COLOR);
    window->bgImageRectTransform = engine::Ref<engine::RectTransform>(bg->rectTransform());

    engine::Image* view = WindowLook::Box(root, "ScrollView", {0.0f, -40.0f}, {1400.0f, 860.0f},
                                          {0.0f, 0.0f, 0.0f, 0.0f});
    view->gameObject()->AddComponent<engine::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::RectTransform* content =
        engine::RectTransform::Create("Content", view->rectTransform());
    // Anchored and pivoted at the top, so the content grows downwards when BuildLines replaces the
    // zero height with the real one.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    scroll->content = engine::Ref<engine::RectTransform>(content);
    window->scrollRect = engine::Ref<engine::ScrollRect>(scroll);
    window->scrollViewParentTransform = engine::Ref<engine::RectTransform>(content);

    engine::Button* button = WindowLook::CloseButton(root, "CloseButton", {820.0f, 440.0f});
    auto* close = button->gameObject()->GetComponent<engine::Image>();
    // The listener holds a Ref and does nothing once the window is gone.
    engine::Ref<CreditsWindow> self(window);
    button->SetListener([self] {
        if (CreditsWindow* w = self.Get()) {
            w->Close();
        }
    });
    window->buttonCloseImage = engine::Ref<engine::Image>(close);
    return root->gameObject();
}

}  // namespace game
