/*
 * Declares the safe's window with the widget references that BuildTemplate fills and the showing
 * logic reads. Show leads through Create to SetWindowSettings, which sets rows and buttons; Hide
 * ends the showing and drops the purchase subscriptions.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SafeController;
class SafeSlot;
class SafeStoreItem;
struct IAPProduct;
struct Safe;

// The safe's window (map window 42): the current safe's resources with their
// stock and cap, its price, and the buy button while the safe is full.
class SafeWindow final : public BaseWindow {
public:
    static constexpr double CLOSE_DELAY_AFTER_PURCHASE = 2.2;
    // Per resource, whatever amount was bought: a safe of three resources sends 30 pieces.
    static constexpr int32_t PIECES_PER_RESOURCE = 10;
    // Between two resource rows, in reference pixels.
    static constexpr float SLOT_GAP = 30.0f;
    static constexpr const char* PRICE_NOT_FOUND = "[price not found]";
    // Text keys, resolved through MapServices::Lockit before they are shown.
    static constexpr const char* DESC_NOT_READY = "safe_window_desc_notready";
    static constexpr const char* DESC_READY = "safe_window_desc_ready";

    engine::Ref<engine::GameObject> subCanvasPanel;
    // In left to right order; the index of a slot is also the index of its resource within the
    // safe.
    std::vector<engine::Ref<SafeSlot>> resourceSlots;
    // Shown in turn with greyFrameImage, never both after SafeWindowStates has run.
    engine::Ref<engine::GameObject> frameImage;
    engine::Ref<engine::GameObject> greyFrameImage;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> lockedButtonText;
    engine::Ref<engine::Text> unlockedButtonText;
    engine::Ref<engine::GameObject> lockedButton;
    engine::Ref<engine::GameObject> unlockedButton;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    void SetWindowSettings();
    void SetSafeResources();
    void SetButtonState();
    void SafeWindowStates(bool ready);
    void SetUnlockedButtonActive(bool state);
    void SetLockedButtonActive(bool state);
    void Buy();
    void OnPurchaseCompleted(const IAPProduct& product);
    void OnPurchaseFailed(const IAPProduct* product);
    void CloseWindowAfterDelay(double delay);

    // Null when the last Create found no current safe. The window keeps ownership and the next
    // Create replaces the item, so do not store the pointer.
    const SafeStoreItem* safeStoreItem() const { return safeStoreItem_.get(); }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine ActivatePanelAtEndOfFrame();
    void AnimateBoughtPieces();
    static SafeController* Controller(std::string_view call);

    // Outlives Hide: it is replaced in Create, not cleared on closing.
    std::shared_ptr<SafeStoreItem> safeStoreItem_;
    engine::Subscription purchaseCompleted_;
    engine::Subscription purchaseFailed_;
};

}  // namespace game
