/*
 * Builds plain UI pieces in code: an object is created under the given parent, sized and placed,
 * then given its Image, Text or Button component. Each call makes new objects and returns the part
 * the caller goes on to use, so nothing is kept here between calls. The progress bar takes its
 * percent text from the same label helper that callers use for their own texts.
 */
#include "game/loader/LoaderWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Color kLabelColor{1.0f, 0.97f, 0.9f, 1.0f};

}  // namespace

engine::RectTransform* LoaderWidgets::FullScreen(engine::Transform* parent, std::string name) {
    engine::RectTransform* rt = engine::RectTransform::Create(std::move(name), parent);
    rt->StretchToParent();
    return rt;
}

LoaderWidgets::Bar LoaderWidgets::ProgressBar(engine::Transform* parent, float y) {
    Bar bar;
    bar.group = engine::RectTransform::Create("Loader", parent);
    // Both anchors are the parent's bottom centre, so the size delta is the bar's full size and
    // `y` counts up from the bottom edge; SceneLoader passes 160.
    bar.group->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bar.group->SetSizeDelta({1000.0f, 60.0f});
    bar.group->SetAnchoredPosition({0.0f, y});
    bar.group->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.08f, 0.06f, 0.85f});

    engine::RectTransform* fill = engine::RectTransform::Create("ProgressImage", bar.group);
    fill->StretchToParent();
    bar.fill = fill->gameObject()->AddComponent<engine::Image>();
    bar.fill->SetColor({0.95f, 0.72f, 0.25f, 1.0f});
    // A filled image draws only the share given by its fill amount, so progress changes one number
    // while the rect keeps its size: at 0.25, 250 of the 1000 units show.
    bar.fill->SetType(engine::Image::Type::Filled);
    bar.fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar.fill->SetFillAmount(0.0f);

    bar.label = Label(bar.group, "LoadingText", {0.0f, 0.0f}, {300.0f, 60.0f}, 36, "0%");
    return bar;
}

engine::Text* LoaderWidgets::Label(engine::Transform* parent, std::string name,
                                   engine::Vec2 position, engine::Vec2 size, int fontSize,
                                   std::string text) {
    engine::RectTransform* rt = engine::RectTransform::Create(std::move(name), parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetColor(kLabelColor);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->SetText(std::move(text));
    return label;
}

engine::Button* LoaderWidgets::TextButton(engine::Transform* parent, std::string name,
                                          std::string label, engine::Vec2 position,
                                          engine::Vec2 size, engine::Color color) {
    // The caller sets the click listener on the returned button. The text is a child stretched
    // over the button, so it stays centred at whatever size is passed.
    engine::RectTransform* rt = engine::RectTransform::Create(std::move(name), parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(color);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    engine::RectTransform* text = engine::RectTransform::Create("Label", rt);
    text->StretchToParent();
    auto* t = text->gameObject()->AddComponent<engine::Text>();
    t->SetFontSize(34);
    t->SetColor(kLabelColor);
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->SetText(std::move(label));
    return button;
}

}  // namespace game
