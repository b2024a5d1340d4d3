/*
 * Shows one item's name in a panel slot, altered as the search mode asks: shuffled, reversed,
 * flipped or with letters dashed out. Create claims the item and starts the appearance; Complete
 * then turns on the item's collider, writes the label and, in the disappearing modes, starts a
 * routine that redraws it. Clear gives up the claim and fades the slot out. Complete and Clear
 * both end in OnScaleCompleted, so a listener has to check whether the slot is active to tell them
 * apart.
 */
#include "game/hidden_object/HoWordSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoPanel.h"
#include "game/localization/LanguageManager.h"

#include <algorithm>

namespace game {

namespace {

constexpr char32_t kBlank = U' ';
constexpr char32_t kDash = U'-';

// Blanks at the ends or in a row produce no empty words, so callers may take the first and last
// letter of each word.
std::vector<std::u32string> SplitWords(const std::u32string& text) {
    std::vector<std::u32string> words;
    std::u32string current;
    for (char32_t c : text) {
        if (c == kBlank) {
            if (!current.empty()) {
                words.push_back(std::move(current));
                // A moved-from string has an unspecified value, so it is emptied explicitly before
                // the next word.
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        words.push_back(std::move(current));
    }
    return words;
}

}  // namespace

// Shuffles each word on its own and keeps its first and last letter. "lamp" has the inner letters
// "am" and becomes "lamp" or "lmap", so the result can equal the name. Words of one or two letters
// have nothing to shuffle, and words are rejoined with single blanks.
std::string HoWordSlot::Anagram(const std::string& name, engine::Random& random) {
    std::u32string out;
    for (const std::u32string& word : SplitWords(engine::Utf8::Decode(name))) {
        if (!out.empty()) {
            out.push_back(kBlank);
        }
        if (word.size() <= 2) {
            out += word;
            continue;
        }
        std::u32string inner = word.substr(1, word.size() - 2);
        std::u32string shuffled;
        // Each drawn letter is removed from the pool, so every inner letter is used exactly once,
        // repeated letters included.
        while (!inner.empty()) {
            const int pick = random.Range(0, static_cast<int>(inner.size()));
            shuffled.push_back(inner[static_cast<size_t>(pick)]);
            inner.erase(inner.begin() + pick);
        }
        out.push_back(word.front());
        out += shuffled;
        out.push_back(word.back());
    }
    return engine::Utf8::Encode(out);
}

// Decoding first makes the reversal work on whole characters; reversing the UTF-8 bytes would
// break any character longer than one byte.
std::string HoWordSlot::Reverse(const std::string& name) {
    std::u32string text = engine::Utf8::Decode(name);
    std::reverse(text.begin(), text.end());
    return engine::Utf8::Encode(text);
}

// LabelFor passes the length of the whole name, blanks included: "red hat" counts as 7 and loses 2
// letters, while a name of 8 loses 3.
int32_t HoWordSlot::LettersReplacedOnce(size_t length) {
    if (length <= 1) {
        return 0;
    }
    if (length <= 3) {
        return 1;
    }
    return length <= 7 ? 2 : 3;
}

// Hides fewer letters than the fixed replacement does: a name of 4 loses 1 here and 2 there.
int32_t HoWordSlot::LettersHidden(size_t length) {
    if (length <= 1) {
        return 0;
    }
    return length <= 4 ? 1 : 2;
}

// Blanks are not candidates, so the gaps between words stay visible.
std::string HoWordSlot::ReplaceLetters(const std::string& name, int32_t k, engine::Random& random) {
    std::u32string text = engine::Utf8::Decode(name);
    std::vector<size_t> candidates;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kBlank) {
            candidates.push_back(i);
        }
    }
    // A name with fewer letters than asked loses all it has rather than
    // drawing for ever.
    int32_t left = std::min<int32_t>(k, static_cast<int32_t>(candidates.size()));
    while (left-- > 0) {
        const int pick = random.Range(0, static_cast<int>(candidates.size()));
        text[candidates[static_cast<size_t>(pick)]] = kDash;
        // Removing the used position keeps it from being drawn twice. For "lamp" with k 2, picks 1
        // and 1 hit positions 1 and then 2, giving "l--p".
        candidates.erase(candidates.begin() + pick);
    }
    return engine::Utf8::Encode(text);
}

std::string HoWordSlot::LabelFor(HoType::Type type, const std::string& name,
                                 engine::Random& random) {
    using T = HoType::Type;
    const size_t length = engine::Utf8::Length(name);
    switch (type) {
        case T::ANAGRAM:
        case T::CHALLENGE_ANAGRAM:
            return Anagram(name, random);
        case T::MIRROR_X:
        case T::CHALLENGE_MIRROR_X:
            return Reverse(name);
        case T::WORDS_WITHOUT_LETTERS:
        case T::CHALLENGE_WORD_WITHOUT_LETTERS:
            return ReplaceLetters(name, LettersReplacedOnce(length), random);
        case T::DISAPPEARING:
        case T::CHALLENGE_DISAPPEARING:
            return ReplaceLetters(name, LettersHidden(length), random);
        // MIRROR_B also lands here with its plain name, because Complete flips the label's scale
        // instead of changing the text.
        default:
            return name;
    }
}

void HoWordSlot::Awake() {
    slotTransform = dynamic_cast<engine::RectTransform*>(transform());
    // The rest place has to be read before any appearance moves the slot, or a lowered position
    // would become its home.
    motion_.Capture(slotTransform);
}

// The fade callbacks and the letter routine hold a pointer to this slot, so they are stopped
// before it goes away.
void HoWordSlot::OnDestroy() {
    engine::Tweens::Kill(this);
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::Tweens::Kill(g);
    }
    if (slotTransform != nullptr) {
        engine::Tweens::Kill(slotTransform);
    }
    StopLetters();
}

// An empty slot gives an empty name; without a language manager the item's id serves as the name.
std::string HoWordSlot::ItemName() const {
    HoItem* item = slotItem.Get();
    if (item == nullptr) {
        return {};
    }
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        return language->GetLockit(item->Id());
    }
    GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    return item->Id();
}

void HoWordSlot::StopLetters() {
    if (letters_) {
        StopRoutine(letters_);
        // The handle is reset so that calling this again does nothing.
        letters_ = {};
    }
}

void HoWordSlot::HideNow() {
    StopLetters();
    gameObject()->SetActive(false);
}

// The item is claimed at once, so the panel will not list it twice, but its collider is switched
// on only in Complete. Without animation or a canvas group, Complete and its signal run before
// this returns.
void HoWordSlot::Create(HoItem* item, HoType::Type type, bool animated) {
    slotItem = engine::Ref<HoItem>(item);
    hoType = type;
    gameObject()->SetActive(true);
    if (engine::Text* label = slotText.Get()) {
        // Removes the previous item's name for the time of the fade and undoes the upside-down
        // scale MIRROR_B may have left.
        label->SetText({});
        label->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (item != nullptr) {
        item->SetCanBeTaken(true);
    }
    motion_.Appear(canvasGroup.Get(), slotTransform, SlotHeight, animated, [this] { Complete(); });
}

void HoWordSlot::Complete() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        // Appear leaves alpha alone when not animating, so a slot faded out earlier by Clear would
        // stay invisible without this.
        group->alpha = 1.0f;
    }
    HoItem* item = slotItem.Get();
    if (item != nullptr) {
        item->SetColliderActivity(true);
    }
    engine::Text* label = slotText.Get();
    const std::string name = ItemName();
    engine::Random& random = engine::Random::Global();
    if (label != nullptr) {
        label->SetText(LabelFor(hoType, name, random));
        if (hoType == HoType::Type::MIRROR_B) {
            label->transform()->SetLocalScale({1.0f, -1.0f, 1.0f});
        }
    }
    if (hoType == HoType::Type::DISAPPEARING || hoType == HoType::Type::CHALLENGE_DISAPPEARING) {
        // A routine still running would lose its handle when letters_ is overwritten and could no
        // longer be stopped. Each redraw starts from the full captured name, so hidden letters do
        // not add up.
        StopLetters();
        // A fresh copy of the name every second, each with its own hidden letters.
        letters_ = InvokeRepeating(1.0, 1.0, [this, name] {
            if (engine::Text* l = slotText.Get()) {
                l->SetText(LabelFor(hoType, name, engine::Random::Global()));
            }
        });
    }
    OnScaleCompleted.Dispatch(this);
}

// The claim ends before the fade, so the item counts as not takeable while its slot is still
// visible. The item reference is kept, so the panel can still find this slot as the item's flight
// target.
void HoWordSlot::Clear() {
    if (HoItem* item = slotItem.Get()) {
        item->SetCanBeTaken(false);
    }
    StopLetters();
    engine::CanvasGroup* group = canvasGroup.Get();
    // With nothing to fade, the end of the fade is carried out at once, signal included.
    if (group == nullptr) {
        gameObject()->SetActive(false);
        OnScaleCompleted.Dispatch(this);
        return;
    }
    engine::Tweens::Kill(group);
    group->alpha = 1.0f;
    engine::UiTweens::Alpha(group, 0.0f, FADE_TIME).OnComplete([this] {
        // The panel refills only an inactive slot, so deactivation has to come before the signal.
        gameObject()->SetActive(false);
        OnScaleCompleted.Dispatch(this);
    });
}

engine::Vec3 HoWordSlot::GetHudPosition() const {
    return HoPanel::InterfaceToItemCamera(slotTransform);
}

}  // namespace game
