/*
 * Builds a root UI object whose canvas draws at the given sorting order and whose layout is scaled
 * from a fixed reference size to the screen.
 */
#include "game/ui/UiCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/ui/components/CanvasMatch.h"

namespace game {

engine::RectTransform* UiCanvas::Create(const char* name, int sortingOrder) {
    engine::RectTransform* rt = engine::RectTransform::Create(name);
    engine::GameObject* go = rt->gameObject();
    go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Children are laid out in these units: on a screen twice the reference in both directions,
    // one unit covers two pixels.
    scaler->SetReferenceResolution({static_cast<float>(Config::REFERENCE_UI_WIDTH),
                                    static_cast<float>(Config::REFERENCE_UI_HEIGHT)});
    go->AddComponent<CanvasMatch>();
    return rt;
}

}  // namespace game
