/*
 * Controls the draw order, opacity and visibility of one sector's cloud sprites. Opacity is
 * written to each renderer while visibility switches the whole object, so the two are independent.
 * Build needs the object to carry its sector id already.
 */
#include "game/map/clouds/Clouds.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapSector.h"

#include <algorithm>

namespace game {

int Clouds::OrderFor(const std::string& sectorId, int sectorCount, int index) {
    // The same number a sector draws by, raised above all of them.
    return MapSector::SpriteOrderFor(sectorId, sectorCount) + index + CloudsSortingOrder;
}

void Clouds::Build() {
    int sectorCount = 0;
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        sectorCount = std::max(0, content->GetSectorsCount(GameManager::MapId));
    }
    int i = 0;
    for (const auto& ref : cloudsRenderers) {
        if (engine::SpriteRenderer* r = ref.Get()) {
            r->SetSortingOrder(OrderFor(gameObject()->name(), sectorCount, i));
        }
        // Counts dead references too, so a renderer's order depends only on its place in the list.
        ++i;
    }
}

void Clouds::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (const auto& ref : cloudsRenderers) {
        if (engine::SpriteRenderer* r = ref.Get()) {
            engine::Color c = r->color();
            c.a = alpha;
            r->SetColor(c);
        }
    }
}

void Clouds::SetVisiblity(bool visible) {
    gameObject()->SetActive(visible);
}

bool Clouds::Visible() const {
    return gameObject()->activeSelf();
}

// Goes one step only: it sets the neighbours' own alpha and does not pass on to their neighbours.
void Clouds::SetNeighbors(float alpha) {
    for (const auto& ref : neighbors) {
        if (Clouds* c = ref.Get()) {
            c->SetAlpha(alpha);
        }
    }
}

}  // namespace game
