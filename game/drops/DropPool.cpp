/*
 * Keeps a growing set of reusable icons and holds the group logic that its controllers share.
 * Awake fills the pool, GetDrop lends a free icon, and the icon frees itself by going inactive, so
 * there is no call to give it back. For bought resources it can also block the Back key and listen
 * for the completion event, which lifts the block.
 */
#include "game/drops/DropPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/drops/Drop.h"
#include "game/shop/ShopManager.h"
#include "game/ui/WindowManager.h"

#include <algorithm>
#include <cmath>

namespace game {

void DropPool::Awake() {
    CreateDropPool();
}

engine::GameObject* DropPool::DefaultDropTemplate(engine::Transform* parent) {
    engine::RectTransform* rt = engine::RectTransform::Create("Drop", parent);
    rt->SetSizeDelta({64.0f, 64.0f});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // The icons fly over the interface and must not catch touches meant for what lies below.
    image->raycastTarget = false;
    rt->gameObject()->AddComponent<Drop>();
    return rt->gameObject();
}

Drop* DropPool::MakeDrop() {
    engine::GameObject* go =
        dropTemplate ? dropTemplate(transform()) : DefaultDropTemplate(transform());
    if (go == nullptr) {
        // A template may yield nothing; GetDrop then returns null and the group loops stop early.
        return nullptr;
    }
    if (go->transform()->parent() != transform()) {
        go->transform()->SetParent(transform(), false);
    }
    go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (dropLocalPosition_) {
        go->transform()->SetLocalPosition(*dropLocalPosition_);
    }
    Drop* drop = go->GetComponent<Drop>();
    if (drop == nullptr) {
        drop = go->AddComponent<Drop>();
    }
    // Hides the new icon, which makes it available to GetDrop.
    drop->Create();
    drops.emplace_back(drop);
    return drop;
}

void DropPool::CreateDropPool() {
    for (int32_t i = 0; i < dropSize_; ++i) {
        MakeDrop();
    }
}

// Does not mark the icon as taken: the caller must call SetData before the next GetDrop, or it
// gets the same icon again.
Drop* DropPool::GetDrop() {
    // Icons dropped with their scene read empty; forget them.
    std::erase_if(drops, [](const engine::Ref<Drop>& d) { return !d; });
    Drop* found = nullptr;
    for (const auto& d : drops) {
        if (d->IsAvailable()) {
            found = d.Get();
            break;
        }
    }
    if (found == nullptr) {
        // The pool has no upper limit; dropSize_ is just the number made at the start.
        found = MakeDrop();
    }
    if (found != nullptr) {
        found->sequence = nextSequence_++;
    }
    return found;
}

size_t DropPool::FlyingCount() const {
    return static_cast<size_t>(std::count_if(drops.begin(), drops.end(),
                                             [](const auto& d) { return d && !d->IsAvailable(); }));
}

// The result is at least 1, even for a count of 0. With the factor 3, a count of 1 gives 0.33,
// rounds to 0 and is raised to 1; with the factor 2, a count of 5 gives 2.5 and rounds to 2.
int32_t DropPool::IconCount(int32_t count, float factor) {
    if (factor <= 0.0f) {
        return 1;
    }
    // lrint rounds halves to the even neighbour in the default rounding mode.
    const long n = std::lrint(static_cast<double>(count) / static_cast<double>(factor));
    return static_cast<int32_t>(std::max(1L, n));
}

Drop* DropPool::LatestDrop(const std::vector<Drop*>& group) {
    Drop* latest = nullptr;
    for (Drop* d : group) {
        if (d == nullptr) {
            continue;
        }
        if (latest == nullptr || d->DelayTime() > latest->DelayTime() ||
            (d->DelayTime() == latest->DelayTime() && d->sequence > latest->sequence)) {
            latest = d;
        }
    }
    return latest;
}

void DropPool::PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    }
}

void DropPool::StartBoughtResourceGroup(engine::Vec3 startPos, engine::Vec3 endPos,
                                        Config::Resources resource, int32_t count,
                                        bool dispatchEvent) {
    PlaySound("collect");
    EventManager* events = GameManager::EventManager.Get();
    if (dispatchEvent) {
        if (events != nullptr) {
            // Subscribed before any icon starts; the subscription is kept until
            // OnBoughtResourceDropCompleted resets it.
            boughtListener_ = events->OnDropCompleted.Subscribe(
                [this](const std::string& s, const std::string& l, Config::Resources r) {
                    OnBoughtResourceDropCompleted(s, l, r);
                });
        }
        // Stays set until the completion handler clears it, so each path below has to lead to that
        // handler.
        GameManager::DisableBackButton = true;
    }
    std::vector<Drop*> group;
    // A count of 0 or less starts nothing and falls through to the end of the method.
    for (int32_t i = 0; i < count; ++i) {
        Drop* drop = GetDrop();
        if (drop == nullptr) {
            break;
        }
        drop->SetDispatchEvent(false);
        // Passing true for isWindow keeps startPos as it is, with no conversion from the map
        // camera.
        drop->SetData(resource, startPos, endPos, true);
        group.push_back(drop);
    }
    if (!dispatchEvent) {
        return;
    }
    if (Drop* last = LatestDrop(group)) {
        // Empty ids are what tells this group's event from a map drop's in
        // OnBoughtResourceDropCompleted.
        last->sectorId.clear();
        last->locationId.clear();
        last->SetDispatchEvent(true);
        return;
    }
    // Nothing flies, so no icon would ever end the group and the Back key
    // would stay blocked: end it now.
    if (events != nullptr) {
        events->DispatchOnDropCompleted({}, {}, resource);
    } else {
        // Without an event manager nothing was subscribed, so the handler is called directly to
        // free the Back key.
        OnBoughtResourceDropCompleted({}, {}, resource);
    }
}

void DropPool::OnBoughtResourceDropCompleted(const std::string& sectorId,
                                             const std::string& locationId,
                                             Config::Resources resource) {
    if (!sectorId.empty() || !locationId.empty()) {
        return;  // a map drop's
    }
    // Ends the listening after one completion, so later drops do not reach this handler until a
    // new group subscribes.
    boughtListener_.Reset();
    GameManager::DisableBackButton = false;
    if (resource != Config::Resources::ENERGY) {
        return;
    }
    // With permanent energy owned the energy window has nothing more to sell
    // and closes (UIController's energy shop window, not built yet).
    if (ShopManager::OwnsPernamentEnergy()) {
        GameManager::LogEmptySlot("UIController", "EnergyShopWindow.Close");
    }
}

}  // namespace game
