/*
 * Holds what the layout groups share: choosing and measuring children, placing them, and running
 * rebuilds over nested groups. Rebuild fits the group to its preferred size if asked, then calls
 * the subclass's Arrange, which places children through SetChild. Signature condenses the inputs
 * and results of a layout into one number, so that two moments can be compared without laying
 * anything out. It must therefore keep pace with what the measuring code reads.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstring>

namespace engine {

RectTransform* LayoutGroup::rect() const {
    return RectTransform::Of(transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = RectTransform::Of(t);
        if (rt == nullptr || rt->gameObject()->IsDestroyed() || !rt->gameObject()->activeSelf()) {
            continue;
        }
        // A disabled element has no say, so its ignoreLayout flag does not count.
        if (auto* le = rt->gameObject()->GetComponent<LayoutElement>();
            le && le->enabled() && le->ignoreLayout) {
            continue;
        }
        out.push_back(rt);
    }
    return out;
}

// The first enabled source wins: a nested group, then text, then an image with a sprite. Nested
// groups measure their own children in turn. The flag is set if at least one axis has a size,
// while the returned size turns an unset axis into 0.
Vec2 LayoutGroup::PreferredSizeOf(RectTransform* child, bool& hasPreferred) {
    GameObject* go = child->gameObject();
    Vec2 size{-1, -1};
    if (auto* group = go->GetComponent<LayoutGroup>(); group && group->enabled()) {
        size = group->PreferredSize();
    } else if (auto* text = go->GetComponent<Text>(); text && text->enabled()) {
        size = {text->preferredWidth(), text->preferredHeight()};
    } else if (auto* image = go->GetComponent<Image>();
               image && image->enabled() && image->sprite()) {
        size = image->NativeSize();
    }
    // Applied last so it overrides the content, one axis at a time. The minimum comes after the
    // preferred size: preferred 80 with minimum 100 gives 100, and a minimum alone replaces the
    // unset -1.
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) {
            size.x = le->preferredWidth;
        }
        if (le->preferredHeight >= 0) {
            size.y = le->preferredHeight;
        }
        if (le->minWidth >= 0) {
            size.x = std::max(size.x, le->minWidth);
        }
        if (le->minHeight >= 0) {
            size.y = std::max(size.y, le->minHeight);
        }
    }
    hasPreferred = size.x >= 0 || size.y >= 0;
    return {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

Vec2 LayoutGroup::FlexibleOf(RectTransform* child) {
    auto* le = child->gameObject()->GetComponent<LayoutElement>();
    if (le == nullptr || !le->enabled()) {
        return {0, 0};
    }
    return {std::max(0.0f, le->flexibleWidth), std::max(0.0f, le->flexibleHeight)};
}

// Takes x and y from the parent's top left corner with y pointing down, and converts them to a
// pivot position with y up. At (10, 20), a 100x50 child with a centred pivot is put at (60, -45).
// With both anchors on one point, the size delta is the size itself.
void LayoutGroup::SetChild(RectTransform* child, float x, float y, float w, float h) const {
    Vec2 pivot = child->pivot();
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta({w, h});
    child->SetAnchoredPosition({x + pivot.x * w, -(y + (1.0f - pivot.y) * h)});
}

void LayoutGroup::Rebuild() {
    RectTransform* rt = rect();
    if (rt == nullptr) {
        return;
    }
    if (fitWidth || fitHeight) {
        Vec2 want = PreferredSize();
        Vec2 size = rt->size();
        // Fitting comes before Arrange, which reads the resulting size; an axis that is not fitted
        // keeps its own.
        rt->SetSize({fitWidth ? want.x : size.x, fitHeight ? want.y : size.y});
    }
    Arrange();
}

void LayoutGroup::RebuildUnder(GameObject* root) {
    RebuildAll(root->GetComponentsInChildren<LayoutGroup>());
}

// The list must name outer groups before the groups inside them, as both passes rely on that
// order.
void LayoutGroup::RebuildAll(const std::vector<LayoutGroup*>& groups) {
    // Inner groups first so outer ones read their fitted sizes, then outer
    // first so inner ones arrange inside the sizes they were given.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if ((*it)->enabled()) {
            (*it)->Rebuild();
        }
    }
    for (LayoutGroup* g : groups) {
        if (g->enabled()) {
            // Calls Arrange rather than Rebuild, since fitting again would overwrite the size an
            // outer group has just assigned.
            g->Arrange();
        }
    }
}

void LayoutGroup::Hash::Bytes(const void* data, size_t size) {
    // Eight bytes a step: the signature runs over every layout child each
    // frame. Each step is a bijection of the state, and the shift carries high
    // bits down so a change anywhere in a word reaches every later bit.
    const auto* p = static_cast<const unsigned char*>(data);
    auto mix = [this](uint64_t word) {
        value = (value ^ word) * 0x9E3779B97F4A7C15ull;
        value ^= value >> 29;
    };
    for (; size >= 8; p += 8, size -= 8) {
        uint64_t word;
        // Copying avoids reading a word from an address that may not be aligned for it.
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (size > 0) {
        uint64_t word = 0;
        std::memcpy(&word, p, size);
        // Mixing in the length separates tails that pad to the same word, such as one zero byte
        // and two.
        mix(word ^ (static_cast<uint64_t>(size) << 56));
    }
}

void LayoutGroup::HashSettings(Hash& h) const {
    h.Put(padding.left);
    h.Put(padding.right);
    h.Put(padding.top);
    h.Put(padding.bottom);
    h.Put(childAlignment);
    h.Put(fitWidth);
    h.Put(fitHeight);
}

namespace {

void PutRect(LayoutGroup::Hash& h, const RectTransform* rt) {
    h.Put(rt->anchorMin());
    h.Put(rt->anchorMax());
    h.Put(rt->pivot());
    h.Put(rt->anchoredPosition());
    h.Put(rt->sizeDelta());
    h.Put(rt->rect());
}

// What PreferredSizeOf and FlexibleOf read of a child, and what SetChild writes.
void PutChild(LayoutGroup::Hash& h, const RectTransform* child) {
    const GameObject* go = child->gameObject();
    // The address stands for the child's identity, so adding, replacing or reordering children
    // feeds different data into the hash.
    h.Put(child);
    // Inactive and destroyed children are hashed too, because a change of either state changes
    // what LayoutChildren returns.
    h.Put(go->IsDestroyed());
    h.Put(go->activeSelf());
    PutRect(h, child);
    if (const auto* le = go->GetComponent<LayoutElement>()) {
        h.Put(le->enabled());
        h.Put(le->ignoreLayout);
        h.Put(le->minWidth);
        h.Put(le->minHeight);
        h.Put(le->preferredWidth);
        h.Put(le->preferredHeight);
        h.Put(le->flexibleWidth);
        h.Put(le->flexibleHeight);
    }
    if (const auto* group = go->GetComponent<LayoutGroup>()) {
        // A nested group's settings are not read here; they enter through Signature when that
        // group is in the list itself.
        h.Put(group);
        h.Put(group->enabled());
    }
    if (const auto* text = go->GetComponent<Text>()) {
        h.Put(text->enabled());
        // The revision number stands in for the text's contents, which saves hashing the string.
        h.Put(text->layoutRevision());
        h.Put(text->sprites.data());
        h.Put(text->sprites.size());
    }
    if (const auto* image = go->GetComponent<Image>()) {
        h.Put(image->enabled());
        h.Put(image->sprite().get());
    }
}

}  // namespace

uint64_t LayoutGroup::Signature(const std::vector<LayoutGroup*>& groups) {
    Hash h;
    for (const LayoutGroup* g : groups) {
        h.Put(g);
        h.Put(g->enabled());
        h.Put(g->IsDestroyed());
        g->HashSettings(h);
        const RectTransform* rt = g->rect();
        if (rt == nullptr) {
            continue;
        }
        // The group's own position does not move its children within it.
        h.Put(rt->anchorMin());
        h.Put(rt->anchorMax());
        h.Put(rt->pivot());
        h.Put(rt->sizeDelta());
        h.Put(rt->rect());
        for (const Transform* t : rt->children()) {
            if (const RectTransform* child = RectTransform::Of(t)) {
                PutChild(h, child);
            } else {
                // LayoutChildren passes over a child without a RectTransform, so its address is
                // enough.
                h.Put(t);
            }
        }
    }
    return h.value;
}

}  // namespace engine
