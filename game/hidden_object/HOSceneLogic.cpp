/*
 * Lays out the split picture of a find-the-differences play and resolves taps to what lies under
 * them. BuildFdScene moves the scenery pairs into two halves whose centres are 2220 units apart,
 * then PrepareFdItems puts each item in one half and records the side on it. GetMirrorItemPosition
 * relies on that side, so it must run after the placement. TapCamera picks the camera that HitTest
 * looks through.
 */
#include "game/hidden_object/HOSceneLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoObjectCounter.h"
#include "game/hidden_object/HoTimer.h"
#include "game/save/PlayerManager.h"

namespace game {

using engine::Vec3;

namespace {

float SpriteWidth(const engine::GameObject* go) {
    auto* r = go->GetComponent<engine::SpriteRenderer>();
    return r != nullptr && r->sprite() ? r->sprite()->bounds().x : 0.0f;
}

void SetScaleX(engine::Transform* t, float x) {
    Vec3 s = t->localScale();
    s.x = x;
    t->SetLocalScale(s);
}

}  // namespace

// Expects pairs, a sprite at an even index and its copy right after it. A null entry keeps its
// place so the pairs stay in step. Positions are shifted from where they stand, so a second run
// would move everything again.
void HOSceneLogic::BuildFdScene(const std::vector<engine::GameObject*>& decoList) {
    for (size_t i = 0; i + 1 < decoList.size(); i += 2) {
        engine::GameObject* sprite = decoList[i];
        engine::GameObject* copy = decoList[i + 1];
        if (sprite != nullptr) {
            engine::Transform* t = sprite->transform();
            Vec3 p = t->position();
            // With x or y exactly 0 the sprite moves by half its own width: at x = 0 a width of
            // 2220 gives -1110, a width of 1000 gives -500.
            if (p.x == 0.0f || p.y == 0.0f) {
                t->SetPosition({p.x - SpriteWidth(sprite) * 0.5f, p.y, p.z});
            } else {
                // Mirroring flips x before the shift: 300 becomes -1410 with fdMirror and -810
                // without.
                t->SetPosition({(fdMirror ? -p.x : p.x) - HALF_PICTURE_WIDTH, p.y, p.z});
            }
            SetScaleX(t, fdMirror ? -1.0f : 1.0f);
            sprite->SetLayer(LEFT_LAYER);
        }
        if (copy != nullptr) {
            engine::Transform* t = copy->transform();
            Vec3 p = t->position();
            if (p.x == 0.0f || p.y == 0.0f) {
                t->SetPosition({p.x + SpriteWidth(copy) * 0.5f, p.y, p.z});
            } else {
                t->SetPosition({p.x + HALF_PICTURE_WIDTH, p.y, p.z});
            }
            SetScaleX(t, 1.0f);
            copy->SetLayer(RIGHT_LAYER);
        }
    }
    searchHOItemList = PrepareFdItems(searchHOItemList);
    specialItemsList = PrepareFdItems(specialItemsList);
}

// MIXED draws a side for each item. NONE repeats the previous side, and since PrepareFdItems
// starts with true, it puts every item on the left.
bool HOSceneLogic::PlaceOnLeft(bool previousLeft) {
    switch (fdGameMode) {
        case FDGameMode::LEFT:
            return true;
        case FDGameMode::RIGHT:
            return false;
        case FDGameMode::MIXED:
            return engine::Random::Global().Value() > 0.5f;
        case FDGameMode::NONE:
            break;
    }
    return previousLeft;
}

std::vector<HoItem*>& HOSceneLogic::PrepareFdItems(std::vector<HoItem*>& items) {
    bool left = true;
    for (HoItem* item : items) {
        if (item == nullptr) {
            continue;
        }
        left = PlaceOnLeft(left);
        engine::Transform* t = item->transform();
        Vec3 p = t->position();
        if (left) {
            t->SetPosition({(fdMirror ? -p.x : p.x) - HALF_PICTURE_WIDTH, p.y, p.z});
            // Items carry the opposite x sign to the scenery of the same half.
            SetScaleX(t, fdMirror ? 1.0f : -1.0f);
        } else {
            t->SetPosition({p.x + HALF_PICTURE_WIDTH, p.y, p.z});
            SetScaleX(t, -1.0f);
        }
        item->gameObject()->SetLayer(left ? LEFT_LAYER : RIGHT_LAYER);
        item->SetIsFdLeft(left);
    }
    return items;
}

// Undoes the placement shift: a mirrored left item at -1410 and an unmirrored one at -810 both
// give 1410 on the right.
Vec3 HOSceneLogic::GetMirrorItemPosition(const HoItem& item) const {
    Vec3 p = item.ItemPosition();
    if (item.IsFdLeft()) {
        p.x = fdMirror ? -p.x : p.x + PICTURE_WIDTH;
    } else {
        p.x = fdMirror ? -p.x : p.x - PICTURE_WIDTH;
    }
    return p;
}

engine::Camera* HOSceneLogic::TapCamera(engine::Vec2 screenPoint) const {
    if (hoType == HoType::Type::DIFFERENCES) {
        // Each half is tested through its own camera only, so a tap on the
        // picture of one half never reaches an item of the other.
        for (FdCamera* fd : {fdLeftCamera.Get(), fdRightCamera.Get()}) {
            engine::Camera* cam = fd != nullptr ? fd->FdCameraObject() : nullptr;
            if (cam != nullptr && cam->isActiveAndEnabled() &&
                cam->ScreenPointInViewport(screenPoint)) {
                return cam;
            }
        }
        // There is no fallback to the main camera, so HitTest finds nothing outside both halves.
        return nullptr;
    }
    game::HoCamera* main = hoCamera.Get();
    return main != nullptr ? main->HOCamera() : engine::Camera::main();
}

engine::Collider2D* HOSceneLogic::HitTest(engine::Vec2 screenPoint) const {
    engine::Camera* cam = TapCamera(screenPoint);
    return cam != nullptr ? engine::Collider2D::OverlapPoint(*cam, screenPoint) : nullptr;
}

}  // namespace game
