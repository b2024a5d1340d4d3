#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/hidden_object/HoSlotMotion.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Random;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DisappearingLetter;
class HoItem;

// A panel slot that lists an item by its name, written the way the search
// mode asks (plain, shuffled, backwards, upside down, letters missing).
class HoWordSlot final : public engine::Component {
public:
    static constexpr float SlotHeight = 130.0f;
    static constexpr float FADE_TIME = HoSlotMotion::FADE_TIME;
    static constexpr float RISE_TIME = HoSlotMotion::RISE_TIME;

    engine::Ref<engine::Text> slotText;
    // An alternative letter animation; the slot does not use it.
    std::function<engine::GameObject*(engine::Transform* parent)> disappearingLetterTemplate;
    engine::Ref<DisappearingLetter> disappearingLetter;
    engine::RectTransform* slotTransform = nullptr;
    engine::Ref<HoItem> slotItem;
    HoType::Type hoType = HoType::Type::NONE;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<int32_t> numbers;
    engine::Signal<HoWordSlot*> OnScaleCompleted;

    HoItem* SlotItem() const { return slotItem.Get(); }

    void Create(HoItem* item, HoType::Type type, bool animated);
    void Clear();
    // The slot's spot in the item camera's world (where a taken item flies).
    engine::Vec3 GetHudPosition() const;
    // Hides at once, without events (a mode without word slots).
    void HideNow();

    // Label transforms. They work on code points, so letters outside ASCII
    // stay whole.
    // Each word keeps its first and last letter, the inner ones shuffled.
    static std::string Anagram(const std::string& name, engine::Random& random);
    static std::string Reverse(const std::string& name);
    // Letters replaced by "-" once (WORDS_WITHOUT_LETTERS) for a name of that length.
    static int32_t LettersReplacedOnce(size_t length);
    // Letters hidden anew every second (DISAPPEARING).
    static int32_t LettersHidden(size_t length);
    // k distinct non-blank positions become "-"; never more than the name has.
    static std::string ReplaceLetters(const std::string& name, int32_t k, engine::Random& random);
    // The label a mode shows for a name (its first picture for DISAPPEARING).
    static std::string LabelFor(HoType::Type type, const std::string& name, engine::Random& random);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Complete();
    void StopLetters();
    std::string ItemName() const;

    engine::RoutineHandle letters_;
    HoSlotMotion motion_;
};

}  // namespace game
