#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;

// What the timed effects need from the content: definitions the game can
// run, and the map's effect icon.
struct EventContent {
    static constexpr const char* GAME_EFFECT_ICON = "game_effect_icon";
    // The promo-code window's texts.
    static constexpr const char* PROMO_CODE_LOCKITS[] = {
        "promo_code_title", "promo_code_desc", "promo_code_placeholder", "promo_code_confirm"};

    // The game-event window's button captions.
    static constexpr const char* GAME_EVENT_LOCKITS[] = {
        "event_button_next",  "event_button_ok",        "event_button_hangar",
        "event_button_share", "event_button_challenge", "event_button_promo_code"};

    // What the game events need besides their own records.
    struct GameEventNeeds {
        std::vector<std::string> sprites;  // in GAME_EVENTS
        std::vector<std::string> lockits;
    };

    // "game_effect_icon": a glowing badge with a bolt and a rising arrow.
    static void AddIconSprites(AtlasBuilder& ui);
    // Unique ids, decimal start and end values, and intervals above 0.
    static void CheckEffects(const nlohmann::ordered_json& map, std::vector<std::string>& problems);
    // The map's effects and game events as the game gets them:
    // - a dated effect the sources keep running for ever (from 0 to
    //   MonthlyRounds::RUNNING_UNTIL) goes out as its monthly rounds only, same
    //   contents under each round's id and dates. No long entry follows: two runs
    //   of one effect at once would pay its bonus twice;
    // - a game event longer than a month goes out as back-to-back rounds of its
    //   months under its own id (the hangar's objects, the challenges and the
    //   shown-once list name it), each round's countdown to the month's end.
    static void PublishRounds(nlohmann::ordered_json& map);
    // Ids that keep their countdown across scenes, at least one screen each,
    // known destinations, and share and promo-code screens that can work.
    static GameEventNeeds CheckGameEvents(const nlohmann::ordered_json& map,
                                          std::vector<std::string>& problems);
    // The event badges, screen backdrops and pictures the events name.
    static AtlasBuilder GameEventsAtlas(const nlohmann::ordered_json& map);
};

}  // namespace contentgen
