/*
 * Asks for confirmation of a sale, lists what it pays and carries it out. The object's id has to
 * be set before Show, which looks the object up and fills the slots. Yes sells through
 * FlyingObjectManager, has the object taken off the map and closes; No and the close button just
 * close. Show and Hide are a pair around shared UI: the blend and the top panel set up by the
 * first are undone by the second.
 */
#include "game/flying/SellFlyingObjectWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/shop/ShopSprites.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

namespace game {

void SellRewardSlot::Create(const FlyingObjectReward& reward) {
    if (engine::Image* image = resourceImage.Get()) {
        // Without an icon for the type, the slot keeps the sprite it had. Filling a slot does not
        // make it visible; that takes a separate call to Show.
        if (engine::SpritePtr s = ShopSprites::ResourceIcon(reward.type)) {
            image->SetSprite(std::move(s));
        }
    }
    if (engine::Text* text = resourceValueText.Get()) {
        text->SetText(fmt::format("x{0}", reward.value));
    }
}

void SellRewardSlot::Show() {
    gameObject()->SetActive(true);
}

void SellRewardSlot::Hide() {
    gameObject()->SetActive(false);
}

void SellFlyingObjectWindow::Show() {
    BaseWindow::Show();
    UIController* ui = GameManager::UIController.Get();
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    std::vector<FlyingObjectReward> rows;
    if (const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        if (const FlyingObject* object = manager->GetFlyingObject(flyingObjectId)) {
            for (const FlyingObjectReward& r : object->sellRewards) {
                // Entries of type NONE are dropped before slots are assigned, so the rest close
                // up: with NONE as the second of three rewards, the third lands in slot 1. An id
                // the manager does not know leaves rows empty and the slots hidden.
                if (r.type != Config::Resources::NONE) {
                    rows.push_back(r);
                }
            }
        }
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "GetFlyingObject");
    }
    for (size_t i = 0; i < sellRewardSlots.size(); ++i) {
        SellRewardSlot* slot = sellRewardSlots[i].Get();
        if (slot == nullptr) {
            continue;
        }
        // The window can be shown again for another object, so slots past the last row are hidden
        // rather than left with their earlier content.
        if (i < rows.size()) {
            slot->Create(rows[i]);
            slot->Show();
        } else {
            slot->Hide();
        }
    }
    if (ui != nullptr) {
        using R = Config::Resources;
        ui->SetupTopPanel({R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY});
        ui->SetTopPanelButtonsVisibility(false, false);
    }
}

void SellFlyingObjectWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void SellFlyingObjectWindow::Close() {
    BaseWindow::Close();
    // OnYes and OnNo both end here, so this sound follows their click sound.
    MapServices::PlaySound("button_close");
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

void SellFlyingObjectWindow::OnYes() {
    MapServices::PlaySound("button_click");
    // A copy, so that the sale and the removal from the map concern the same object even if
    // flyingObjectId changes during the first call.
    const std::string id = flyingObjectId;
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        manager->SellFlyingObject(id, false);
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "SellFlyingObject");
    }
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        controller->RemoveFromMap(id, false);
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "RemoveFromMap");
    }
    Close();
}

void SellFlyingObjectWindow::OnNo() {
    MapServices::PlaySound("button_click");
    Close();
}

engine::GameObject* SellFlyingObjectWindow::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "SellFlyingObjectWindow", "sell", true, {900.0f, 560.0f});
    auto* window = parts.root->AddComponent<SellFlyingObjectWindow>();
    WindowLook::Label(parts.panel, "Question", {0.0f, 130.0f}, {780.0f, 90.0f}, 36,
                      "flying_object_sell_question");
    // Room for a full reward list.
    for (int i = 0; i < FlyingObject::MaxRewards; ++i) {
        // Slots are 150 apart and 140 wide, which leaves a gap of 10: the first sits at -300, the
        // second at -150, the third at 0. They are stored in this order, so Show fills them from
        // the left.
        const float x = -300.0f + 150.0f * static_cast<float>(i);
        engine::RectTransform* rt =
            P::Rect("SellRewardSlot" + std::to_string(i), parts.panel, {x, 10.0f}, {140.0f, 150.0f});
        auto* slot = rt->gameObject()->AddComponent<SellRewardSlot>();
        slot->resourceImage = engine::Ref<engine::Image>(
            P::Picture("Icon", rt, {0.0f, 25.0f}, {90.0f, 90.0f}, Type::RESOURCE, ""));
        slot->resourceValueText = engine::Ref<engine::Text>(
            P::Label("Value", rt, {0.0f, -50.0f}, {140.0f, 50.0f}, 36));
        slot->resourceValueText->SetBold(true);
        window->sellRewardSlots.emplace_back(slot);
    }
    // The listeners check a reference instead of keeping a bare pointer, so a click does nothing
    // once the window is gone.
    engine::Ref<SellFlyingObjectWindow> self(window);
    WindowLook::PrimaryButton(parts.panel, "YesButton", "yes", {-200.0f, -180.0f})
        ->SetListener([self] {
            if (self) {
                self->OnYes();
            }
        });
    WindowLook::SecondaryButton(parts.panel, "NoButton", "no", {200.0f, -180.0f})
        ->SetListener([self] {
            if (self) {
                self->OnNo();
            }
        });
    parts.close->SetListener([self] {
        if (self) {
            self->OnNo();
        }
    });
    return parts.root;
}

}  // namespace game
