/*
 * Tests how shop rows get their sale window, which ids count as sold for money, and whether those
 * ids and the store prices agree. Some tests call the shop functions on small hand-written JSON.
 * Others copy the real content sources to a temporary directory, change one value, run the whole
 * generator there and search its report. The last test reads what the build already generated, so
 * it needs that output in place and compares it with the current clock.
 */
#include "tools/contentgen/ContentGen.h"
#include "tools/contentgen/ShopContent.h"

#include "engine/io/FileUtil.h"
#include "engine/io/IoSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A failed read gives an empty string, which ReadJson then hands to the parser. That throws, so a
// missing file ends the test instead of passing as empty content.
std::string ReadText(const fs::path& path) {
    auto r = engine::FileUtil::ReadBytes(path);
    return r ? r.Text() : std::string();
}

// Drops a leading UTF-8 byte order mark, three bytes long, before parsing. The mark is not kept,
// so a file read here and dumped again is written without it.
Json ReadJson(const fs::path& path) {
    std::string text = ReadText(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text = text.substr(3);
    }
    return Json::parse(text);
}

fs::path GeneratedServer() {
    std::string url = LANTERNHALL_DEFAULT_CONTENT_URL;
    return fs::path(url.substr(std::string("file://").size()));
}

TEST(ShopContent, TimedRowsGetTheirWindowFromTheBuildTime) {
    const std::string source =
        "\xEF\xBB\xBF"
        R"({"items":[{"id":"a","discountId":"d","timedFromBuild":{"startSeconds":-60,"endSeconds":600}},)"
        R"({"id":"b","startTimestamp":5}]})";
    std::vector<std::string> problems;
    // With a build time of 1000, the offsets -60 and 600 become 940 and 1600. The offset block is
    // removed from the row, and a row without one keeps the timestamp it came with.
    std::string out = contentgen::ShopContent::StampRemoteShop(source, 1000, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(out.rfind("\xEF\xBB\xBF", 0), 0u) << "the mark stays";
    Json j = Json::parse(out.substr(3));
    EXPECT_EQ(j["items"][0]["startTimestamp"], 940);
    EXPECT_EQ(j["items"][0]["endTimestamp"], 1600);
    EXPECT_FALSE(j["items"][0].contains("timedFromBuild"));
    EXPECT_EQ(j["items"][1]["startTimestamp"], 5);

    // Text that cannot be parsed comes back unchanged and adds one problem. The list was still
    // empty from the first call, so the count of 1 belongs to this call alone.
    std::string broken = contentgen::ShopContent::StampRemoteShop("{oops", 1000, problems);
    EXPECT_EQ(broken, "{oops");
    EXPECT_EQ(problems.size(), 1u);
}

TEST(ShopContent, MoneyIdsAreTheGooglePlayIdsOfItemsSoldForMoney) {
    Json shop = {{"items", Json::array()}};
    auto item = [](const std::string& id, bool steam) {
        Json r = {{"id", id}};
        for (const char* k : {"googlePlayPackageId", "appStorePackageId", "amazonStorePackageId"}) {
            r[k] = id;
        }
        // A blank Steam id is the only difference between "no_steam" and "full", so it alone
        // explains why "no_steam" is left out of the expected set.
        r["steamStorePackageId"] = steam ? id : "";
        return r;
    };
    shop["items"].push_back(item("full", true));
    shop["items"].push_back(item("no_steam", false));
    Json sale = item("sale", true);
    sale["bonusGooglePlayPackageId"] = "sale_cheap";
    shop["items"].push_back(sale);
    // The sale row yields two ids, its normal one and its bonus one, so both need a price.
    EXPECT_EQ(contentgen::ShopContent::MoneyIds(shop),
              (std::set<std::string>{"full", "sale", "sale_cheap"}));
}

// One planted fault: plant edits the parsed file in place, and expected is a fragment that some
// problem line must contain. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct PriceFault {
    const char* name;
    const char* file;  // below content/
    std::function<void(Json&)> plant;
    const char* expected;
};

class ShopContentFaults : public ::testing::TestWithParam<PriceFault> {};

// Returns a reference into the list so that a caller can change the row in place. It throws when
// the id is absent, so a renamed sample row stops the test instead of leaving the fault unplanted.
Json& ById(Json& list, const std::string& id) {
    for (auto& e : list) {
        if (e["id"] == id) {
            return e;
        }
    }
    throw std::runtime_error("no " + id);
}

TEST_P(ShopContentFaults, AreListed) {
    const PriceFault& fault = GetParam();
    std::random_device rd;
    // The random suffix keeps runs going on side by side from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("shopcontent_" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    const fs::path file = dir / "src" / fault.file;
    Json j = ReadJson(file);
    fault.plant(j);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the generator opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << j.dump(1);
    auto report = contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    // One matching line is enough. A planted fault may cause further problems, and these do not
    // fail the test.
    bool listed = std::any_of(
        report.problems.begin(), report.problems.end(),
        [&](const std::string& p) { return p.find(fault.expected) != std::string::npos; });
    // The full report is joined so that a failed expectation shows what was said instead.
    std::string all;
    for (const auto& p : report.problems) {
        all += "  " + p + "\n";
    }
    EXPECT_TRUE(listed) << all;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    RealSources, ShopContentFaults,
    ::testing::Values(
        PriceFault{"unpriced_pack", "store/products.json",
                   [](Json& p) { p["products"].erase(p["products"].begin()); },
                   "shop money id \"coins_small\": no store price"},
        PriceFault{"stray_price", "store/products.json",
                   [](Json& p) {
                       // The price row is complete, so what singles it out is the id that no shop
                       // item uses.
                       p["products"].push_back(
                           {{"id", "nowhere"}, {"price", 1}, {"currency", "USD"}, {"title", "x"}});
                   },
                   "store price \"nowhere\": no shop item is sold under that id"},
        PriceFault{"unpriced_list", "store/products.json",
                   [](Json& p) { p["unpriced"] = Json::array({"coins_small"}); },
                   "\"unpriced\" is not allowed"},
        PriceFault{"bad_currency", "store/products.json",
                   [](Json& p) { p["products"][0]["currency"] = "dollars"; },
                   "store price \"coins_small\": currency must be three capital letters"},
        PriceFault{"timed_without_discount", "remote/Shop.json",
                   [](Json& s) { ById(s["items"], "coins_big")["discountId"] = ""; },
                   "remote shop item \"coins_big\": a timed row needs a discountId"}),
    [](const auto& info) { return std::string(info.param.name); });

// A timed row ending more than a year after the build is said, and the
// content still builds; one within the year is not.
TEST(ShopContent, ATimedRowEndingPastAYearIsAWarning) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("shopwarn_" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    const fs::path file = dir / "src" / "remote" / "Shop.json";
    // Both rounds use the same copy. The second overwrites the end set by the first, so 300 days
    // replaces 400 and nothing else differs between the two runs.
    for (const auto& [days, warned] : {std::pair{400, true}, std::pair{300, false}}) {
        Json shop = ReadJson(file);
        // The end is an offset in seconds from the build: 400 days is 34,560,000, 300 days is
        // 25,920,000.
        ById(shop["items"], "coins_big")["timedFromBuild"]["endSeconds"] = days * 86400;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << shop.dump(1);
        auto report =
            contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
        EXPECT_TRUE(report.ok) << days;
        const bool said =
            std::any_of(report.warnings.begin(), report.warnings.end(), [&](const std::string& w) {
                // The warning must name both the row and its length in days, so one about another
                // row does not count.
                return w.find("\"coins_big\"") != std::string::npos &&
                       w.find(std::to_string(days) + " days") != std::string::npos;
            });
        EXPECT_EQ(said, warned) << days;
    }
    fs::remove_all(dir);
}

// What this build generated.
TEST(ShopContent, TheBuildPricesEveryMoneyIdAndRunsItsPromotionsForWeeks) {
    Json prices = ReadJson(engine::IoSystem::DefaultAssetDir() / "Store" / "Products.json");
    std::set<std::string> priced;
    for (const auto& p : prices["products"]) {
        priced.insert(p["id"].get<std::string>());
        if (p["id"] == "coins_small") {
            EXPECT_EQ(p["price"], 1.99);
            EXPECT_EQ(p["currency"], "USD");
            EXPECT_FALSE(p["title"].get<std::string>().empty());
        }
    }
    EXPECT_EQ(priced.count("coins_small"), 1u);
    Json remote = ReadJson(GeneratedServer() / "lanternhall" / "Shop.json");
    std::set<std::string> money = contentgen::ShopContent::MoneyIds(remote);
    std::vector<std::string> unpriced;
    for (const auto& id : money) {
        if (priced.count(id) == 0) {
            unpriced.push_back(id);
        }
    }
    // Comparing with an empty list, rather than checking a count, makes a failure print the ids
    // that lack a price.
    EXPECT_EQ(unpriced, std::vector<std::string>{});

    // This is the time of the test run, while the windows were stamped at the build. Generated
    // content left until a week or less remains on a promotion therefore fails below and has to be
    // built again.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    int timed = 0;
    for (const auto& item : remote["items"]) {
        // A filled discountId is what marks a row as a promotion here; the other rows carry no
        // window to check.
        if (item.value("discountId", std::string()).empty()) {
            continue;
        }
        ++timed;
        // A promotion sold for money runs under its bonus id.
        if (!item.value("googlePlayPackageId", std::string()).empty()) {
            EXPECT_FALSE(item.value("bonusGooglePlayPackageId", std::string()).empty());
        }
        EXPECT_LT(item["startTimestamp"].get<int64_t>(), now);
        // Weeks to go, never a countdown of years.
        EXPECT_GT(item["endTimestamp"].get<int64_t>(), now + 7LL * 86400);
        // The end was counted from a build that lies before now, so a row at the very limit still
        // passes.
        EXPECT_LE(item["endTimestamp"].get<int64_t>(),
                  now + contentgen::ShopContent::MAX_TIMED_END_SECONDS);
    }
    // Enough for the promotion window's fan and one more.
    EXPECT_EQ(timed, 4);
}

}  // namespace
