#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/minigames/wheel/WheelOffers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace game {
class BookResourceSlot;
class ShopResourceSlot;

namespace WOF {
class AdController;
class BonusAdController;
class GameController;
class WindowManager;

// The wheel scene's interface parts, set by its template.
class ElementsHolder final : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> AdContainerGroup;
    engine::Ref<engine::CanvasGroup> InfoContainerGroup;
    engine::Ref<engine::CanvasGroup> ResourcePanelGroup;
    engine::Ref<engine::CanvasGroup> BonusAdContainerGroup;
    engine::Ref<engine::CanvasGroup> LeftHOResourcePanelGroup;
    engine::Ref<engine::CanvasGroup> RightHOResourcePanelGroup;
    engine::Ref<AdController> RepeatableAd;
    engine::Ref<BonusAdController> BonusAd;
    engine::Ref<engine::ParticleSystem> AdContainerParticles;
    engine::Ref<engine::ParticleSystem> InfoContainerParticles;
    engine::Ref<engine::RectTransform> DrawnItemContainer;
    engine::Ref<engine::Text> DrawnItemText;
    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::Button> WheelDisabledHintButton;
    engine::Ref<engine::Button> WatchAdButton;
    std::vector<engine::Ref<ShopResourceSlot>> Slots;
    std::vector<engine::Ref<ShopResourceSlot>> LeftSlots;
    std::vector<engine::Ref<ShopResourceSlot>> RightSlots;
    // The book counter; placed here by the loot books' counter once it exists.
    engine::Ref<engine::Component> BookSlot;
};

// On the wheel scene's canvas: makes the wheel and hands it the session.
class GameCreator final : public engine::Component {
public:
    // Builds the wheel under the container (the scene's template sets both).
    engine::GameObject* (*wheelTemplate)(engine::Transform* parent) = nullptr;
    engine::Ref<engine::RectTransform> _wheelOfFortuneContainer;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    void Create(const WheelOfFortune& wheelOfFortune, int32_t adRepeatsCount,
                const std::string& adWatchId);
    void Activate();
    void Deactivate();
    void Recreate();
    GameController* Controller() const { return _controller.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetInput(bool on);

    engine::Ref<GameController> _controller;
};

// One per wheel scene: the cameras, the window stack and the creator.
class MinigameManager final : public engine::Component {
public:
    static inline engine::Ref<MinigameManager> Instance;

    engine::Ref<engine::GameObject> _gameCamera;
    engine::Ref<engine::GameObject> _windowCamera;
    engine::Ref<WOF::WindowManager> _windowManager;
    engine::Ref<GameCreator> _creator;

    WOF::WindowManager* WindowManager() const { return _windowManager.Get(); }
    void Activate();
    void Deactivate();
    void Recreate();

protected:
    void Awake() override;
};

// On the quit button.
class QuitMinigame final : public engine::Component {
public:
    bool ShowConfirmation() const { return _showConfirmation; }
    void SetShowConfirmation(bool on) { _showConfirmation = on; }
    void Execute();
    void Close();

protected:
    void Awake() override;

private:
    bool _showConfirmation = false;
};

// On the opening clip; the clip's last event calls Dispatch.
class GameReadyDispatcher final : public engine::Component {
public:
    void Dispatch();

protected:
    void Awake() override;
};

}  // namespace WOF
}  // namespace game
