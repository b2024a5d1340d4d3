#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

RectTransform* LayoutGroup::rect() const {
    return dynamic_cast<RectTransform*>(transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (rt == nullptr || rt->gameObject()->IsDestroyed() || !rt->gameObject()->activeSelf()) {
            continue;
        }
        if (auto* le = rt->gameObject()->GetComponent<LayoutElement>();
            le && le->enabled() && le->ignoreLayout) {
            continue;
        }
        out.push_back(rt);
    }
    return out;
}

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
        rt->SetSize({fitWidth ? want.x : size.x, fitHeight ? want.y : size.y});
    }
    Arrange();
}

void LayoutGroup::RebuildUnder(GameObject* root) {
    auto groups = root->GetComponentsInChildren<LayoutGroup>();
    // Inner groups first so outer ones read their fitted sizes, then outer
    // first so inner ones arrange inside the sizes they were given.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if ((*it)->enabled()) {
            (*it)->Rebuild();
        }
    }
    for (LayoutGroup* g : groups) {
        if (g->enabled()) {
            g->Arrange();
        }
    }
}

}  // namespace engine
