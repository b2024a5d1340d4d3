/*
 * Builds the top bar in code: a strip across the canvas, six resource elements with icons, labels
 * and progress bars, a challenge timer, and the settings and close buttons. Build lays the
 * elements out from left to right by the table in Elements, lists them on the controller and calls
 * CreateBar last. That call searches the finished elements for children by name, so names such as
 * "Value", "Bar" and "ReplenishPanel" are a contract with TopBarElements and must change on both
 * sides together.
 */
#include "game/ui/TopPanelTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/progression/challenges/ui/ChallengeTimerPanel.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/TopPanelController.h"

namespace game {
namespace {

using Type = ResourceLoader::LoaderType;

constexpr engine::Color kFallbackPanel{0.35f, 0.25f, 0.19f, 0.92f};
constexpr engine::Color kValueColor{1.0f, 0.97f, 0.9f, 1.0f};
constexpr engine::Color kTooltipText{0.25f, 0.16f, 0.10f, 1.0f};

// Null when there is no asset manager; Picture and SlicedBackground then use their fallback
// colour.
engine::SpritePtr Sprite(Type type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, name) : nullptr;
}

// The video reward has a fixed name and needs no content record. For the rest, a missing manager
// or record gives an empty name.
std::string IconName(Config::Resources resource) {
    if (resource == Config::Resources::ENERGY_REWARD_VIDEO) {
        return "video_ad";
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* record = content != nullptr ? content->GetResource(resource) : nullptr;
    return record != nullptr ? record->image : std::string();
}

// A picture that keeps its shape; a plain tint when the sprite is missing.
engine::Image* Picture(engine::RectTransform* rt, engine::SpritePtr sprite,
                       engine::Color fallback) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    if (sprite) {
        image->SetSprite(std::move(sprite));
        image->preserveAspect = true;
    } else {
        image->SetColor(fallback);
    }
    return image;
}

// Slicing keeps the sprite's borders at their own size on boxes of different widths. The Image is
// added here and not returned, so callers that change a flag afterwards fetch it with
// GetComponent.
void SlicedBackground(engine::GameObject* go, const char* spriteName, engine::Color fallback) {
    auto* image = go->AddComponent<engine::Image>();
    if (engine::SpritePtr sprite = Sprite(Type::UI_ELEMENTS, spriteName)) {
        image->SetSprite(std::move(sprite));
        image->SetType(engine::Image::Type::Sliced);
    } else {
        image->SetColor(fallback);
    }
}

engine::Text* Label(engine::Transform* parent, const char* name, int size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(size);
    text->SetBold(true);
    text->SetColor(kValueColor);
    text->alignment = engine::TextAnchor::MiddleCenter;
    // One line: a long amount spills past its box rather than losing digits.
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    // Labels lie over things the player taps; without this a tap on the prestige level would stop
    // at the text instead of reaching the icon.
    text->raycastTarget = false;
    return text;
}

// Horizontal: from `left` to `right` pixels inside the element; vertical:
// `height` tall, centred `y` above the element's middle.
void Span(engine::RectTransform* rt, float left, float right, float y, float height) {
    // Anchor and pivot both sit at the left middle, so the position is the left edge and the width
    // is the plain difference: -18 to 86 gives a box 104 wide placed at -18.
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rt->SetPivot({0.0f, 0.5f});
    rt->SetSizeDelta({right - left, height});
    rt->SetAnchoredPosition({left, y});
}

void AddFillBar(engine::GameObject* element, float left, float right) {
    engine::RectTransform* track = engine::RectTransform::Create("BarTrack", element->transform());
    Span(track, left, right, -24.0f, 16.0f);
    SlicedBackground(track->gameObject(), "progress_bar", {0.15f, 0.12f, 0.12f, 1.0f});
    track->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;

    engine::RectTransform* bar = engine::RectTransform::Create("Bar", element->transform());
    // The fill leaves 3 pixels of the track free on every side: 3 at each end, and a height of 10
    // within 16. It is created after the track to be drawn on top, and "Bar" is the name by which
    // the counter gets its progress image.
    Span(bar, left + 3.0f, right - 3.0f, -24.0f, 10.0f);
    auto* fill = bar->gameObject()->AddComponent<engine::Image>();
    fill->SetSprite(Sprite(Type::UI_ELEMENTS, "progress_fill"));
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
}

void AddPrestigeParts(engine::GameObject* element, engine::Transform* icon, float iconSize) {
    // The level sits on a badge at the icon's lower right, part of the icon
    // the player taps.
    const float badge = 46.0f;
    const float left = iconSize - badge;
    engine::RectTransform* back = engine::RectTransform::Create("LevelBadge", icon);
    // With an icon of 104 the badge runs from 58 to 104 and its centre lies at -52 + 23 = -29, so
    // its right and lower edges meet those of the icon.
    Span(back, left, left + badge, -iconSize * 0.5f + badge * 0.5f, badge);
    SlicedBackground(back->gameObject(), "button_blue", {0.29f, 0.54f, 0.82f, 1.0f});
    back->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    // A child of the icon and not of the element, because the counter is given this label by the
    // path "PrestigeIcon/Level".
    engine::Text* level = Label(icon, "Level", 30);
    Span(level->rectTransform(), left, left + badge, -iconSize * 0.5f + badge * 0.5f, badge);
    level->SetText("1");

    // Shown by the prestige counter once it starts; below the bar, over the map.
    engine::RectTransform* tip = engine::RectTransform::Create("InfoTooltip", element->transform());
    // Anchored to the element's bottom with the pivot at the tooltip's own top, so it hangs 12
    // pixels below the element.
    tip->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    tip->SetPivot({0.5f, 1.0f});
    tip->SetSizeDelta({340.0f, 64.0f});
    tip->SetAnchoredPosition({0.0f, -12.0f});
    SlicedBackground(tip->gameObject(), "tooltip_bubble", {1.0f, 0.97f, 0.88f, 0.95f});
    engine::Text* text = Label(tip, "Text", 24);
    text->rectTransform()->StretchToParent();
    // Set after the stretch, when the size counts relative to the parent: 340 by 64 less 20 and 4
    // leaves 320 by 60 for the text.
    text->rectTransform()->SetSizeDelta({-20.0f, -4.0f});
    // Replaces the one-line rule of Label, so that a longer sentence breaks inside the bubble.
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    text->SetColor(kTooltipText);
    auto* lockit = text->gameObject()->AddComponent<LockitBehaviour>();
    lockit->lockitId = "prestige_tooltip";
    lockit->Refresh();
    tip->gameObject()->SetActive(false);
}

// The time to the next energy unit, under the counter while energy refills.
void AddRefillCountdown(engine::GameObject* element) {
    engine::RectTransform* panel =
        engine::RectTransform::Create("ReplenishPanel", element->transform());
    panel->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    panel->SetPivot({0.5f, 1.0f});
    panel->SetSizeDelta({150.0f, 44.0f});
    panel->SetAnchoredPosition({20.0f, -4.0f});
    SlicedBackground(panel->gameObject(), "tooltip_bubble", {1.0f, 0.97f, 0.88f, 0.95f});
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text* time = Label(panel, "TimeValueText", 28);
    time->rectTransform()->StretchToParent();
    time->SetColor(kTooltipText);
    time->SetText("00:00");
    panel->gameObject()->SetActive(false);
}

engine::Button* IconButton(engine::Transform* parent, const char* name, const char* sprite,
                           engine::Vec2 position, float size, engine::Color fallback) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    // Measured from the parent's right middle, so a negative x moves the button inwards: -8 leaves
    // 8 pixels to the edge.
    rt->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    rt->SetPivot({1.0f, 0.5f});
    rt->SetSizeDelta({size, size});
    rt->SetAnchoredPosition(position);
    Picture(rt, Sprite(Type::UI_ELEMENTS, sprite), fallback);
    return rt->gameObject()->AddComponent<engine::Button>();
}

}  // namespace

// The order here is the order on screen. "PrestigeIcon" and "VideoRewardIcon" are also looked up
// by name when the counters are attached. The challenge timer is placed by the number of the last
// slot, 5 counted from 0, so a longer or shorter table needs that number changed too, along with
// the 6 in the return type.
const TopPanelTemplate::ElementDef (&TopPanelTemplate::Elements())[6] {
    static const ElementDef elements[6] = {
        {Config::Resources::MAIN_CURRENCY, "MainCurrencyPanel", "MainCurrencyIcon", true},
        {Config::Resources::SPECIAL_CURRENCY, "SpecialCurrencyPanel", "SpecialCurrencyIcon", true},
        {Config::Resources::ENERGY, "EnergyPanel", "EnergyIcon", true},
        {Config::Resources::STARS, "StarPanel", "StarsIcon", false},
        {Config::Resources::PRESTIGE, "PrestigePanel", "PrestigeIcon", false},
        {Config::Resources::ENERGY_REWARD_VIDEO, "VideoRewardPanel", "VideoRewardIcon", false},
    };
    return elements;
}

TopPanelController* TopPanelTemplate::Build(engine::Transform* topCanvas) {
    engine::RectTransform* bar = engine::RectTransform::Create("TopPanel", topCanvas);
    // The anchors span the whole canvas width, so a width of 0 means no more and no less than
    // that; the bar hangs from the top edge.
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0.0f, BAR_HEIGHT});
    bar->SetAnchoredPosition({0.0f, 0.0f});
    auto* top = bar->gameObject()->AddComponent<TopPanelController>();
    engine::Ref<TopPanelController> self(top);

    const float iconSize = 104.0f;
    float x = MARGIN + 18.0f;  // the icon overhangs the element's left edge
    for (const ElementDef& def : Elements()) {
        engine::RectTransform* rt = engine::RectTransform::Create(def.name, bar);
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta({ELEMENT_WIDTH, ELEMENT_HEIGHT});
        rt->SetAnchoredPosition({x, 0.0f});
        engine::GameObject* element = rt->gameObject();
        SlicedBackground(element, "top_bar", kFallbackPanel);

        engine::RectTransform* icon = engine::RectTransform::Create(def.iconName, rt);
        Span(icon, -18.0f, -18.0f + iconSize, 0.0f, iconSize);
        Picture(icon, Sprite(Type::RESOURCE, IconName(def.resource)), {0.9f, 0.75f, 0.3f, 1.0f});
        auto* tap = icon->gameObject()->AddComponent<engine::Button>();
        engine::Ref<engine::GameObject> target(element);
        // The counter does not exist yet at this point. OnIconTap looks it up on the element at
        // each tap, so the listener can be set before CreateBar adds it.
        tap->SetListener([target] { TopBarElements::OnIconTap(target.Get()); });

        const bool hasBar = def.resource == Config::Resources::ENERGY ||
                            def.resource == Config::Resources::PRESTIGE ||
                            def.resource == Config::Resources::ENERGY_REWARD_VIDEO;
        // The icon ends at 86, so the value starts 8 pixels to its right. At the other end the
        // plus button takes 56 pixels and its margin 8, and 68 leaves a gap of 4 before it.
        const float valueLeft = iconSize - 10.0f;
        const float valueRight = ELEMENT_WIDTH - (def.shopButton ? 68.0f : 14.0f);
        engine::Text* value = Label(rt, "Value", hasBar ? 30 : 38);
        // Above a bar the value is raised by 10 and covers -16 to 36, so it ends just where the
        // track, from -32 to -16, begins.
        Span(value->rectTransform(), valueLeft, valueRight, hasBar ? 10.0f : 0.0f, 52.0f);
        value->SetText("0");
        if (hasBar) {
            AddFillBar(element, valueLeft, valueRight);
        }
        if (def.resource == Config::Resources::PRESTIGE) {
            AddPrestigeParts(element, icon, iconSize);
        }
        if (def.resource == Config::Resources::ENERGY) {
            AddRefillCountdown(element);
        }
        if (def.shopButton) {
            engine::Button* add = IconButton(rt, "AddButton", "top_panel_plus", {-8.0f, 0.0f},
                                             56.0f, {0.36f, 0.69f, 0.25f, 1.0f});
            add->SetListener([target] { TopBarElements::OnShopTap(target.Get()); });
        }
        top->elements.push_back({def.resource, target});
        x += ELEMENT_WIDTH + ELEMENT_GAP;
    }

    // The challenge window's countdown takes the place of the last counter, which
    // no window shows with it.
    ChallengeTimerPanel* challenge =
        ChallengeTimerPanel::Build(bar, MARGIN + 18.0f + 5.0f * (ELEMENT_WIDTH + ELEMENT_GAP));
    challenge->gameObject()->SetActive(false);
    // Listed like the others so that a window can show it by resource. AttachCounter has no case
    // for SPECIAL_ITEM and leaves it alone.
    top->elements.push_back({Config::Resources::SPECIAL_ITEM,
                             engine::Ref<engine::GameObject>(challenge->gameObject())});

    engine::Button* settings = IconButton(bar, "SettingsButton", "icon_settings", {-MARGIN, 0.0f},
                                          BUTTON_SIZE, kFallbackPanel);
    settings->SetListener([self] {
        if (TopPanelController* t = self.Get()) {
            t->ShowSettingsPanel();
        }
    });
    // Shares its spot with the settings button and starts hidden; SetButtonsVisibility switches
    // between them, and showing both would put one over the other.
    engine::Button* close = IconButton(bar, "TopPanelCloseButton", "icon_close", {-MARGIN, 0.0f},
                                       BUTTON_SIZE, {0.8f, 0.25f, 0.2f, 1.0f});
    close->SetListener([self] {
        if (TopPanelController* t = self.Get()) {
            t->CloseCurrentWindow();
        }
    });
    close->gameObject()->SetActive(false);
    top->settingsObject = engine::Ref<engine::GameObject>(settings->gameObject());
    top->closeObject = engine::Ref<engine::GameObject>(close->gameObject());
    // Has to follow the last push_back, because CreateBar reads the list once and takes no notice
    // of later entries.
    top->CreateBar();
    return top;
}

}  // namespace game
