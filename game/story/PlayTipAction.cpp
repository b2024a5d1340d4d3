/*
 * Finds the tip id for an index in the current location's story part, puts its localized text in
 * the label and then hands over to the tap action. A failed lookup is logged and gives an empty
 * id, so the step still runs and waits for its tap.
 */
#include "game/story/PlayTipAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

#include <string>

namespace game::Cutscene {

namespace {

// The tip's lockit id; an index past the location's list counts as an empty tip.
std::string TipId(int32_t index, const std::string& step) {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetLocation");
        return {};
    }
    const Location* location =
        content->GetLocation(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    if (location == nullptr) {
        engine::Log::Error("content error: tip \"{}\": no location \"{}\"", step,
                           GameManager::LocationId);
        return {};
    }
    // Read whatever kind the location is; unlike the dialog lookup, no flag is checked.
    const std::vector<std::string>& tips = location->cutsceneLocation.tips;
    // With 2 tips, indexes 0 and 1 pass; -1 and 2 are logged.
    if (index < 0 || static_cast<size_t>(index) >= tips.size()) {
        engine::Log::Error("content error: tip \"{}\" asks for tip {} of \"{}\", which has {}",
                           step, index, location->id, tips.size());
        return {};
    }
    return tips[static_cast<size_t>(index)];
}

}  // namespace

void PlayTipAction::Execute() {
    const std::string tipId = TipId(_tipIndex, gameObject()->name());
    if (engine::Text* label = _tipText.Get()) {
        if (LanguageManager* language = GameManager::LanguageManager.Get()) {
            label->SetText(language->GetLockit(tipId));
        } else {
            GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        }
    }
    // Called last, so the text is set before the wait for a tap begins.
    TapScreenAction::Execute();
}

}  // namespace game::Cutscene
