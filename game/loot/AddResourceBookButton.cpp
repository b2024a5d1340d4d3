/*
 * Builds a book button that swells and shrinks for as long as it is shown and opens the books
 * window when pressed. SetVisibility starts and stops the pulse, which keeps itself going by
 * chaining two tweens and calling Pulse again. The tweens are owned by this component, so one Kill
 * ends the chain.
 */
#include "game/loot/AddResourceBookButton.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/ui/UIController.h"

namespace game {

void AddResourceBookButton::SetVisibility(bool visible) {
    // Stops a pulse that is already running; a second call with true would otherwise leave two
    // loops setting the same scale.
    engine::Tweens::Kill(this);
    gameObject()->SetActive(visible);
    if (visible) {
        // The killed tween may have stopped between the two sizes.
        transform()->SetLocalScale(startScale);
        Pulse();
    }
}

void AddResourceBookButton::Pulse() {
    engine::Transform* t = transform();
    // The scales are copied for one full cycle, so a change to the fields takes effect with the
    // next. By default the button grows from 1.0 to 1.1 in 0.5 s and shrinks back in 1.0 s.
    const engine::Vec3 from = startScale;
    const engine::Vec3 to = finishScale;
    engine::Tweens::Value(this, from, to, GROW_TIME, [t](engine::Vec3 s) {
        t->SetLocalScale(s);
    }).OnComplete([this, t, from, to] {
        engine::Tweens::Value(this, to, from, SHRINK_TIME, [t](engine::Vec3 s) {
            t->SetLocalScale(s);
        }).OnComplete([this] { Pulse(); });
    });
}

void AddResourceBookButton::OnClick() {
    MapServices::PlaySound("button_click");
    if (UIController* ui = MapServices::Ui("ShowCheckItOutBooksWindow")) {
        ui->ShowCheckItOutBooksWindow(showBlend);
    }
}

void AddResourceBookButton::OnDestroy() {
    // The tween callbacks hold plain pointers to this component and its transform.
    engine::Tweens::Kill(this);
}

AddResourceBookButton* AddResourceBookButton::Build(engine::Transform* parent,
                                                    engine::Vec2 position) {
    using P = SectorWindowParts;
    engine::Image* face =
        P::Picture("AddResourceBookButton", parent, position, {150.0f, 150.0f},
                   ResourceLoader::LoaderType::OTHER, "normal_book", {0.29f, 0.48f, 0.75f, 1.0f});
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    P::Picture("Plus", face->transform(), {52.0f, -52.0f}, {56.0f, 56.0f},
               ResourceLoader::LoaderType::UI_ELEMENTS, "top_panel_plus",
               {0.3f, 0.62f, 0.25f, 1.0f});
    auto* pulse = face->gameObject()->AddComponent<AddResourceBookButton>();
    engine::Ref<AddResourceBookButton> self(pulse);
    button->SetListener([self] {
        if (AddResourceBookButton* b = self.Get()) {
            b->OnClick();
        }
    });
    // Starts hidden and without a pulse, until SetVisibility(true).
    face->gameObject()->SetActive(false);
    return pulse;
}

}  // namespace game
