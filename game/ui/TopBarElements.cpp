/*
 * Gives the elements of the top bar the counter component for their resource and passes taps on an
 * element to that counter. Attach walks the bar's list; AttachCounter picks the panel type, adds
 * it and hands it the children it will update, found by name. The tap methods keep no table of
 * their own: they ask the element which panel it carries, so they find nothing until attaching is
 * done. SetFittedText and ParseLeadingInt are separate helpers for label text.
 */
#include "game/ui/TopBarElements.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/MainCurrencyPanel.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/SpecialCurrencyPanel.h"
#include "game/ui/StarPanel.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/VideoRewardPanel.h"

#include <charconv>

namespace game {
namespace {

// A missing child, or a child without a Text, gives an empty reference instead of stopping the
// attach. The name may be a path through nested children, as in "PrestigeIcon/Level".
engine::Ref<engine::Text> Label(engine::GameObject* element, const char* child) {
    engine::GameObject* go = element->FindChild(child);
    return engine::Ref<engine::Text>(go != nullptr ? go->GetComponent<engine::Text>() : nullptr);
}

// Guards AttachCounter against repeats: an element that already carries its panel keeps it and its
// references, and gets no second one.
template <typename T>
bool Has(engine::GameObject* element) {
    return element->GetComponent<T>() != nullptr;
}

}  // namespace

void TopBarElements::SetFittedText(engine::Text* label, std::string text, int fontSize) {
    if (label == nullptr) {
        return;
    }
    // The text and the full size go in before measuring, so the width is that of the new text at
    // `fontSize`. This also lets a label shrunk for a long countdown return to full size when a
    // short number follows.
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    const engine::RectTransform* rt = label->rectTransform();
    const float width = label->preferredWidth();
    // The size shrinks in proportion to the overflow and the cast drops the fraction: size 38 with
    // text 240 wide in a box 180 wide gives 38 * 180 / 240 = 28.5, so 28.
    if (rt != nullptr && width > rt->size().x && width > 0.0f) {
        label->SetFontSize(static_cast<int>(static_cast<float>(fontSize) * rt->size().x / width));
    }
}

int32_t TopBarElements::ParseLeadingInt(std::string_view text) {
    int32_t v = 0;
    // from_chars leaves v untouched when it fails, so the 0 above is the answer for empty text,
    // for text that starts with a space, a plus sign or a letter, and for a number too large for
    // int32_t. A leading minus is accepted: "-5 left" gives -5.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

void TopBarElements::AttachCounter(Config::Resources resource, engine::GameObject* element) {
    if (element == nullptr) {
        return;
    }
    switch (resource) {
        case Config::Resources::MAIN_CURRENCY:
            if (!Has<MainCurrencyPanel>(element)) {
                element->AddComponent<MainCurrencyPanel>()->currencyValueText =
                    Label(element, "Value");
            }
            break;
        case Config::Resources::SPECIAL_CURRENCY:
            if (!Has<SpecialCurrencyPanel>(element)) {
                element->AddComponent<SpecialCurrencyPanel>()->valueText = Label(element, "Value");
            }
            break;
        case Config::Resources::STARS:
            if (!Has<StarPanel>(element)) {
                element->AddComponent<StarPanel>()->starValueText = Label(element, "Value");
            }
            break;
        case Config::Resources::ENERGY:
            if (!Has<EnergyPanel>(element)) {
                auto* panel = element->AddComponent<EnergyPanel>();
                panel->energyValueText = Label(element, "Value");
                // The bar, the plus button and the refill panel are optional: a reference is set
                // only when the child exists. The countdown label lies inside the refill panel, so
                // it is looked up only together with it.
                if (engine::GameObject* bar = element->FindChild("Bar")) {
                    panel->energyProgressBar =
                        engine::Ref<engine::Image>(bar->GetComponent<engine::Image>());
                }
                if (engine::GameObject* add = element->FindChild("AddButton")) {
                    panel->addButton =
                        engine::Ref<engine::Button>(add->GetComponent<engine::Button>());
                }
                if (engine::GameObject* refill = element->FindChild("ReplenishPanel")) {
                    panel->replenishPanel = engine::Ref<engine::GameObject>(refill);
                    panel->timeValueText = Label(element, "ReplenishPanel/TimeValueText");
                }
            }
            break;
        case Config::Resources::PRESTIGE:
            if (!Has<PrestigePanel>(element)) {
                auto* panel = element->AddComponent<PrestigePanel>();
                panel->prestigeValueText = Label(element, "Value");
                panel->prestigeLevelText = Label(element, "PrestigeIcon/Level");
                if (engine::GameObject* bar = element->FindChild("Bar")) {
                    panel->prestigeProgressImage =
                        engine::Ref<engine::Image>(bar->GetComponent<engine::Image>());
                }
                if (engine::GameObject* bubble = element->FindChild("InfoTooltip")) {
                    panel->infoTooltip = engine::Ref<engine::GameObject>(bubble);
                }
            }
            break;
        case Config::Resources::ENERGY_REWARD_VIDEO:
            if (!Has<VideoRewardPanel>(element)) {
                auto* panel = element->AddComponent<VideoRewardPanel>();
                panel->videoValueText = Label(element, "Value");
                if (engine::GameObject* bar = element->FindChild("Bar")) {
                    panel->videoProgressBar =
                        engine::Ref<engine::Image>(bar->GetComponent<engine::Image>());
                }
                if (engine::GameObject* icon = element->FindChild("VideoRewardIcon")) {
                    panel->mobileIconImage =
                        engine::Ref<engine::Image>(icon->GetComponent<engine::Image>());
                }
            }
            break;
        // Other resources get no counter here; SPECIAL_ITEM, for one, arrives with the challenge
        // timer the template built for it.
        default:
            break;
    }
}

void TopBarElements::OnIconTap(engine::GameObject* element) {
    if (element == nullptr) {
        return;
    }
    if (auto* currency = element->GetComponent<CurrencyPanel>()) {
        currency->OnIconTap();
    } else if (auto* energy = element->GetComponent<EnergyPanel>()) {
        energy->OnIconTap();
    } else if (auto* stars = element->GetComponent<StarPanel>()) {
        stars->OnIconTap();
    } else if (auto* prestige = element->GetComponent<PrestigePanel>()) {
        prestige->OnIconTap();
    } else if (auto* video = element->GetComponent<VideoRewardPanel>()) {
        video->OnIconTap();
    }
}

void TopBarElements::OnShopTap(engine::GameObject* element) {
    if (element == nullptr) {
        return;
    }
    // Only the currency and energy counters have a shop to open; on other elements the tap does
    // nothing.
    if (auto* currency = element->GetComponent<CurrencyPanel>()) {
        currency->ShowMainShopWindow();
    } else if (auto* energy = element->GetComponent<EnergyPanel>()) {
        energy->ShowEnergyWindow();
    }
}

void TopBarElements::Attach(TopPanelController& bar) {
    for (const TopElement& e : bar.elements) {
        AttachCounter(e.resource, e.element.Get());
    }
}

}  // namespace game
