#pragma once

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameEffectIcon;
class GameEventIcon;
class SafePanel;
class GameSpecialPromotionIcon;
class SectorActionsPanel;
class SpecialCurrencyWheelOfFortuneIcon;

// The map's own interface over the town: the bottom panel with the play
// button that leads to the next location, the left panel with the go-to-port
// button and its red dot, the right panel with the internal shop's button,
// its red dot and its sparkle, the main shop's and the branded-goods shop's
// buttons (the latter with its red dot), the collections button with its count
// in a second column left of them, the newsletter and campaign buttons in a
// second column right of the port button's, and the sector actions panel that
// replaces them while a sector is selected.
class MapHud {
public:
    struct Parts {
        engine::RectTransform* bottomPanel = nullptr;
        engine::RectTransform* leftPanel = nullptr;
        engine::RectTransform* rightPanel = nullptr;
        engine::Image* portNotification = nullptr;
        engine::Image* internalShopNotification = nullptr;
        engine::Image* internalShopParticle = nullptr;
        engine::Image* monetizrShopNotification = nullptr;
        // The library button's sparkle and red dot.
        engine::Image* libraryParticle = nullptr;
        engine::Image* libraryNotification = nullptr;
        // The collections button's badge and its count.
        engine::Image* collectionsNotification = nullptr;
        engine::Text* collectionsCount = nullptr;
        SectorActionsPanel* sectorActionsPanel = nullptr;
        SafePanel* safePanel = nullptr;
        // The return gift's button, at the safe's place; hidden until a gift is due.
        engine::GameObject* returnToGameGiftPanel = nullptr;
        GameSpecialPromotionIcon* specialPromotionIcon = nullptr;
        SpecialCurrencyWheelOfFortuneIcon* wheelOfFortuneIcon = nullptr;
        GameEffectIcon* gameEffectIcon = nullptr;
        GameEventIcon* gameEventIcon = nullptr;
        // The glows behind the newsletter and campaign buttons.
        engine::Image* newsletterParticle = nullptr;
        engine::Image* campaignParticle = nullptr;
    };

    static Parts Build(engine::Transform* canvas);

private:
    static SectorActionsPanel* BuildSectorActionsPanel(engine::Transform* canvas, const Parts& hud);
};

}  // namespace game
