/*
 * Tests the rules for the gifts paid to a returning player. A table plants one fault at a time
 * into a pair of good gifts, and a helper wraps the list in the nesting the checker reads, so each
 * case runs on a whole map document. The checker only appends to a list of problems, and its exact
 * wording is part of what is tested.
 */
#include "tools/contentgen/ReturnGiftContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

Json Gift(const char* id, int resource) {
    return Json{{"giftId", id},
                {"resource", resource},
                {"numberOfResource", 300},
                {"timeToCollectGift", 7200}};
}

std::vector<std::string> CheckGifts(const Json& gifts) {
    std::vector<std::string> problems;
    contentgen::ReturnGiftContent::CheckGifts(
        Json{{"additionalFeature", {{"returnToGameGiftContainer", {{"gifts", gifts}}}}}}, problems);
    return problems;
}

// Gifts the window could not pay, or that would be due at every start, are
// named one line each; a map without gifts is no fault.
TEST(ReturnGiftContent, GiftsTheWindowCannotPayAreListed) {
    struct Case {
        const char* what;
        std::function<void(Json&)> plant;
        const char* expected;
    };
    // A null expected text marks the sound case. A resource given as text is reported as -1, so
    // the message for "MAIN_CURRENCY" names a number the content never held.
    const std::vector<Case> table = {
        {"no fault", [](Json&) {}, nullptr},
        {"a duplicate id", [](Json& g) { g.push_back(Gift("gift_coins", 2)); },
         "return gift \"gift_coins\": the id is used twice"},
        {"the editor's placeholder id", [](Json& g) { g[0]["giftId"] = "NONE"; },
         "return gift NONE: needs an id"},
        {"gems, which the window has no sparkles for", [](Json& g) { g[1]["resource"] = 3; },
         "return gift \"gift_coins\": resource 3 has no sparkles in the gift window (ENERGY 5 or "
         "MAIN_CURRENCY 2)"},
        {"a resource as text", [](Json& g) { g[1]["resource"] = "MAIN_CURRENCY"; },
         "return gift \"gift_coins\": resource -1 has no sparkles in the gift window (ENERGY 5 or "
         "MAIN_CURRENCY 2)"},
        {"nothing to pay", [](Json& g) { g[0]["numberOfResource"] = 0; },
         "return gift \"gift_energy\": numberOfResource must be above 0"},
        {"no absence", [](Json& g) { g[0]["timeToCollectGift"] = 0; },
         "return gift \"gift_energy\": timeToCollectGift must be above 0 (else every start pays "
         "it)"},
        {"an entry that is no object", [](Json& g) { g.push_back(7); },
         "return gift: an entry that is not an object"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since plant edits it in place. The cases rely on the order:
        // index 0 is the energy gift, index 1 the coins.
        Json gifts = Json::array({Gift("gift_energy", 5), Gift("gift_coins", 2)});
        c.plant(gifts);
        const std::vector<std::string> problems = CheckGifts(gifts);
        if (c.expected == nullptr) {
            // The streamed part runs only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Comparing whole lists means a second, unexpected problem fails the case too.
            EXPECT_EQ(problems, std::vector<std::string>{c.expected});
        }
    }
    // The container itself is absent here, not just its list, and that must pass silently as well.
    std::vector<std::string> none;
    contentgen::ReturnGiftContent::CheckGifts(Json{{"additionalFeature", Json::object()}}, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
