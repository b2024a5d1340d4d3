/*
 * Builds a hidden icon from a picture, an optional button and a counter label on a plate, and
 * hands back raw pointers to the parts a caller updates later.
 */
#include "game/rewards/events/TimedIconParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"

namespace game {

TimedIconParts TimedIconParts::Build(engine::Transform* panel, const std::string& name,
                                     engine::Vec2 position, bool tappable) {
    using P = SectorWindowParts;
    TimedIconParts parts;
    engine::RectTransform* rt = engine::RectTransform::Create(name, panel);
    rt->Place({0.5f, 0.5f}, position, {SIZE, SIZE});
    parts.image = rt->gameObject()->AddComponent<engine::Image>();
    parts.image->SetColor({0.45f, 0.70f, 0.95f, 1.0f});
    parts.image->preserveAspect = true;
    // Taken by the icon even when it opens nothing, not by the town behind it.
    parts.image->raycastTarget = true;
    // When the icon is not tappable the button pointer stays null, so callers must check it before
    // using it.
    if (tappable) {
        parts.button = rt->gameObject()->AddComponent<engine::Button>();
    }
    // SIZE is 120, so the plate's vertical offset is -60 - 24 = -84.
    engine::Image* plate = P::Picture("CounterPlate", rt, {0.0f, -SIZE * 0.5f - 24.0f},
                                      {190.0f, 50.0f}, ResourceLoader::LoaderType::UI_ELEMENTS,
                                      "button_blue", {0.25f, 0.45f, 0.75f, 1.0f}, true);
    plate->raycastTarget = false;
    parts.counter =
        P::Label("Counter", plate->transform(), {0.0f, 0.0f}, {182.0f, 48.0f}, 30, P::WHITE);
    parts.counter->SetBold(true);
    // The object starts inactive; whoever holds the parts has to activate it.
    rt->gameObject()->SetActive(false);
    return parts;
}

}  // namespace game
