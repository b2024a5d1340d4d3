/*
 * Takes letters out of a slot's label one at a time, leaving a blank, while a separate text shows
 * the letter drifting to target and fading. StartAnimation attaches to the slot and starts
 * LetterRoutine after a delay. The slot's label is the routine's only record of which letters are
 * gone, and itemName keeps the full name.
 */
#include "game/hidden_object/DisappearingLetter.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/core/Config.h"

#include <algorithm>
#include <cmath>

namespace game {

float DisappearingLetter::OffsetOf(const engine::Text& label, const std::u32string& text,
                                   size_t i) {
    if (text.empty() || i >= text.size()) {
        return 0.0f;
    }
    const size_t middle = text.size() / 2;
    if (i == middle) {
        return 0.0f;
    }
    // The distance is the middle glyph's advance, the glyphs between, and half of the glyph
    // itself, negative on the left. Five glyphs of advance 10 give 25 for index 4 and -25 for
    // index 0.
    float x = label.GlyphAdvance(text[middle]);
    if (i > middle) {
        for (size_t j = middle + 1; j < i; ++j) {
            x += label.GlyphAdvance(text[j]);
        }
        return x + label.GlyphAdvance(text[i]) * 0.5f;
    }
    for (size_t j = i + 1; j < middle; ++j) {
        x += label.GlyphAdvance(text[j]);
    }
    return -(x + label.GlyphAdvance(text[i]) * 0.5f);
}

void DisappearingLetter::StartAnimation(engine::Text* slotText) {
    itemText = engine::Ref<engine::Text>(slotText);
    if (slotText != nullptr) {
        itemName = slotText->text();
        transform()->SetParent(slotText->transform(), false);
    }
    if (engine::Text* own = letterText.Get()) {
        // Read before any fade runs, because the fade shrinks the live font size and each pass
        // scales from this value.
        letterSize = own->fontSize();
    }
    transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    Invoke(Config::DISAPPEARING_LETTER_START_TIME, [this] { StartRoutine(LetterRoutine()); });
}

engine::Routine DisappearingLetter::LetterRoutine() {
    while (true) {
        // Both texts are looked up again on each pass, since either may have gone during the wait.
        engine::Text* label = itemText.Get();
        engine::Text* own = letterText.Get();
        if (label == nullptr || own == nullptr) {
            co_return;
        }
        // Decoded to whole code points, so a letter of several bytes is picked and blanked as one.
        std::u32string text = engine::Utf8::Decode(label->text());
        if (text.size() < 3) {
            co_return;
        }
        const size_t i = static_cast<size_t>(
            engine::Random::Global().Range(1, static_cast<int>(text.size()) - 1));
        if (text[i] != U' ') {
            transform()->SetLocalPosition({OffsetOf(*label, text, i), 0.0f, 0.0f});
            own->SetText(engine::Utf8::Encode(std::u32string(1, text[i])));
            own->SetAlpha(1.0f);
            text[i] = U' ';
            label->SetText(engine::Utf8::Encode(text));
            engine::Tweens::MoveLocal(transform(), target,
                                      Config::DISAPPEARING_LETTER_ANIMATION_TIME);
            const int32_t size = letterSize;
            engine::Tweens::Value(
                this, 1.0f, 0.0f, Config::DISAPPEARING_LETTER_ANIMATION_TIME,
                [own, size](float a) {
                    own->SetAlpha(a);
                    // At size 40 and a = 0.5 the font is 20; the floor of 1 keeps it from reaching
                    // zero at the end.
                    own->SetFontSize(std::max(1, static_cast<int>(std::lround(size * a))));
                })
                .OnComplete([own] {
                    own->SetText({});
                    own->SetAlpha(0.0f);
                });
        } else {
            // A pick that hits a blank only ends the routine when all inner positions are blank;
            // otherwise it waits and picks again. The first and last letters are not counted.
            bool onlyBlanks = true;
            for (size_t j = 1; j + 1 < text.size(); ++j) {
                onlyBlanks = onlyBlanks && text[j] == U' ';
            }
            if (onlyBlanks) {
                co_return;
            }
        }
        co_await engine::Wait(Config::DISAPPEARING_LETTER_ROUTINE_TIME);
    }
}

void DisappearingLetter::OnDestroy() {
    // The fade is keyed to this component and the drift to its transform, so both need a kill; the
    // fade's callbacks also hold a raw text pointer.
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(transform());
}

}  // namespace game
