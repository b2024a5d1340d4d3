/*
 * Fills one row of the safe's window from the controller's stock and the safe's cap; it keeps no
 * state beyond its three widget references, and SafeWindow::SetSafeResources calls Show for each
 * row it uses.
 */
#include "game/safe/SafeSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/records/SafeRecords.h"
#include "game/map/shop/ShopSprites.h"
#include "game/safe/SafeController.h"

#include <fmt/format.h>

namespace game {

std::string SafeSlot::SlotText(bool hasStock, int32_t stock, int32_t cap) {
    return hasStock ? fmt::format("{} / {}", stock, cap) : fmt::format("0/{}", cap);
}

// The cap is found by index but the stock by resource, so index must be the position of that same
// resource in safe.safeResources. An index out of range gives a cap of 0.
void SafeSlot::Show(const SafeController& safeController, Config::Resources resource,
                    const Safe& safe, int32_t index) {
    const int32_t cap = index >= 0 && static_cast<size_t>(index) < safe.safeResources.size()
                            ? safe.safeResources[static_cast<size_t>(index)].maxNumber
                            : 0;
    std::optional<int32_t> stock = safeController.StockOf(resource);
    if (engine::Text* text = resourceText.Get()) {
        text->SetText(SlotText(stock.has_value(), stock.value_or(0), cap));
    }
    if (engine::Image* frame = frameImage.Get()) {
        // A stock of 7 with a cap of 20 fills 0.35 of the frame; the cap test avoids dividing by
        // zero.
        frame->SetFillAmount(stock && cap > 0 ? static_cast<float>(*stock) / static_cast<float>(cap)
                                              : 0.0f);
    }
    if (engine::Image* icon = resourceImage.Get()) {
        // Without a sprite the icon keeps its earlier look. White removes any tint, so the sprite
        // shows in its own colours.
        if (engine::SpritePtr sprite = ShopSprites::ResourceIcon(resource)) {
            icon->SetSprite(std::move(sprite));
            icon->SetColor(engine::Color::White());
        }
    }
}

}  // namespace game
