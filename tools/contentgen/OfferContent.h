#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;

// What the special offers need from the content: the remote offers file,
// whose windows are given relative to the moment the content is built, the
// store ids it sells, the map icon, the reward pictures and the book pictures.
struct OfferContent {
    static constexpr const char* REMOTE_OFFERS = "SpecialOffers_Orvo.json";
    // Source key of an offer: {"startSeconds": s, "endSeconds": e} from the build time.
    static constexpr const char* TIMED_KEY = "timedFromBuild";

    // The Google Play ids of the remote offers (the store must price them).
    static std::set<std::string> MoneyIds(const ContentSources& src,
                                          std::vector<std::string>& problems);
    // The offers file's text with each timed offer's window set from `buildTime`.
    static std::string StampOffers(std::string_view text, int64_t buildTime,
                                   std::vector<std::string>& problems);
    // "special_offer_icon" of the map overlay.
    static void AddIconSprites(AtlasBuilder& ui);
    // "normal_book" and "special_book" of the book popup.
    static void AddBookSprites(AtlasBuilder& other);
    // The reward pictures the offer rows name.
    static AtlasBuilder WheelOfFortuneAtlas();
};

}  // namespace contentgen
