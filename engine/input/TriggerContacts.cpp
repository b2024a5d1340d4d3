#include "engine/input/TriggerContacts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Collider2D.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Contact {
    Ref<Collider2D> trigger;
    Ref<Collider2D> other;
    uint64_t a = 0;  // the two instance ids, smaller first
    uint64_t b = 0;
};

struct ContactSystem {
    std::vector<Contact> contacts;
    Subscription hook;
    Engine* engine = nullptr;
};

ContactSystem& System() {
    static ContactSystem system;
    return system;
}

std::pair<uint64_t, uint64_t> PairKey(const Collider2D& x, const Collider2D& y) {
    uint64_t i = x.GetInstanceId();
    uint64_t j = y.GetInstanceId();
    return i < j ? std::make_pair(i, j) : std::make_pair(j, i);
}

void Tell(Collider2D* self, Collider2D* other, bool enter) {
    if (self == nullptr || other == nullptr) {
        return;
    }
    GameObject* go = self->gameObject();
    if (go == nullptr || go->IsDestroyed()) {
        return;
    }
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (Component* c : go->GetComponents<Component>()) {
        if (dynamic_cast<TriggerReceiver2D*>(c) != nullptr) {
            receivers.emplace_back(c);
        }
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        auto* r = dynamic_cast<TriggerReceiver2D*>(c);
        if (enter) {
            r->OnTriggerEnter2D(*other);
        } else {
            r->OnTriggerExit2D(*other);
        }
    }
}

}  // namespace

bool TriggerContacts::Touching(const Collider2D& a, const Collider2D& b) {
    const Rect x = a.bounds();
    const Rect y = b.bounds();
    return x.x < y.xMax() && y.x < x.xMax() && x.y < y.yMax() && y.y < x.yMax();
}

void TriggerContacts::Watch() {
    ContactSystem& s = System();
    Engine* e = Engine::Current();
    if (e == nullptr || (e == s.engine && s.hook.Active())) {
        return;
    }
    s.engine = e;
    s.contacts.clear();
    s.hook = e->Hook(FramePhase::AfterRoutines).Subscribe([] { Step(); });
}

size_t TriggerContacts::ContactCount() {
    return System().contacts.size();
}

void TriggerContacts::Step() {
    ContactSystem& s = System();
    // The contacts of this step, found before anyone hears of them: receivers
    // switch objects and may create colliders.
    std::vector<Contact> now;
    const std::vector<Collider2D*>& all = Collider2D::All();
    for (Collider2D* t : all) {
        if (!t->isTrigger() || !t->IsHittable()) {
            continue;
        }
        for (Collider2D* o : all) {
            if (o == t || !o->IsHittable() || o->gameObject() == t->gameObject() ||
                !Touching(*t, *o)) {
                continue;
            }
            auto [a, b] = PairKey(*t, *o);
            // Two triggers touching make one contact.
            bool seen = std::any_of(now.begin(), now.end(),
                                    [&](const Contact& c) { return c.a == a && c.b == b; });
            if (!seen) {
                now.push_back({Ref<Collider2D>(t), Ref<Collider2D>(o), a, b});
            }
        }
    }
    auto in = [](const std::vector<Contact>& list, const Contact& c) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Contact& x) { return x.a == c.a && x.b == c.b; });
    };
    std::vector<Contact> left;
    std::vector<Contact> kept;
    for (Contact& c : s.contacts) {
        (in(now, c) ? kept : left).push_back(std::move(c));
    }
    std::vector<Contact> entered;
    for (Contact& c : now) {
        if (!in(kept, c)) {
            entered.push_back(c);
            kept.push_back(std::move(c));
        }
    }
    s.contacts = std::move(kept);
    for (const Contact& c : left) {
        Tell(c.trigger.Get(), c.other.Get(), false);
        Tell(c.other.Get(), c.trigger.Get(), false);
    }
    for (const Contact& c : entered) {
        Tell(c.trigger.Get(), c.other.Get(), true);
        Tell(c.other.Get(), c.trigger.Get(), true);
    }
}

}  // namespace engine
