#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;
struct GeneratedArt;

// What the timed challenges need from the content: the remote challenge
// list, checked against the map it is played on, and the CHALLENGE sprites
// (stars, all-stars panels, trophies) it names.
struct ChallengeContent {
    static constexpr const char* REMOTE_CHALLENGES = "Challenge.json";

    static AtlasBuilder Atlas();
    // The reward pictures the challenge list names from the daily set.
    static void AddDailyRewardSprites(AtlasBuilder& daily);
    // Every problem of the remote list as one line: its format, its ids, its
    // locations (hidden-object locations of the map), thresholds and tiers in
    // ascending order, the rewards it names, the sprites and a running main
    // and event challenge for the player to reach.
    static void Validate(const ContentSources& src, const GeneratedArt& art,
                         std::vector<std::string>& problems);
    // The list as the content server publishes it: a challenge the sources keep
    // running for ever goes out as its monthly rounds (MonthlyRounds, same
    // contents under each round's id and dates), followed by the long entry
    // itself for the years outside them. A player's countdown then reads days,
    // not decades, and any clock still finds a challenge of each kind running.
    static std::string PublishRounds(std::string_view text, std::vector<std::string>& problems);
};

}  // namespace contentgen
