/*
 * Loads the store's price list, checks it against the ids sold for money, and writes both the
 * price list and the remote shop in their final form. Validate gathers ids from the map's shop,
 * the offers, the safes, the promotions and the remote shop, then compares them with the price
 * rows in both directions. Faults in the data are appended to a list of problems so that one run
 * can show many of them. StampRemoteShop works on raw text and needs no loaded price list.
 */
#include "tools/contentgen/ShopContent.h"

#include "engine/io/FileUtil.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/OfferContent.h"
#include "tools/contentgen/PromotionContent.h"
#include "tools/contentgen/SafeContent.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

// The UTF-8 byte-order mark, three bytes long.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

const Json& Empty() {
    // Static, so the returned reference stays valid after the call.
    static const Json empty = Json::object();
    return empty;
}

// An absent key, a value that is not a string and a non-object all give an empty string, so
// callers need only one test and can use this in messages without checking first.
std::string Text(const Json& j, const char* key) {
    if (!j.is_object()) {
        return {};
    }
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The result refers into the given shop, which must outlive it; the fallback is static for the
// same reason.
const Json& Items(const Json& shop) {
    static const Json none = Json::array();
    if (!shop.is_object()) {
        return none;
    }
    auto it = shop.find("items");
    return it != shop.end() && it->is_array() ? *it : none;
}

bool AllSet(const Json& item, const char* a, const char* b, const char* c, const char* d) {
    return !Text(item, a).empty() && !Text(item, b).empty() && !Text(item, c).empty() &&
           !Text(item, d).empty();
}

// The remote shop as the game reads it: byte-order mark dropped.
std::optional<Json> RemoteShop(const ContentSources& src, std::vector<std::string>& problems) {
    // The first file with the shop's path decides. A missing remote shop is no problem, while
    // malformed JSON is reported; both return nullopt, and Validate then skips the remote checks.
    for (const auto& [path, text] : src.remoteFiles) {
        if (path != ShopContent::REMOTE_SHOP) {
            continue;
        }
        std::string_view body = text;
        // A substring from position 0 is cut to the available length, so text shorter than the
        // mark simply does not match.
        if (body.substr(0, kBom.size()) == kBom) {
            body.remove_prefix(kBom.size());
        }
        try {
            return Json::parse(body);
        } catch (const nlohmann::json::exception& e) {
            problems.push_back(fmt::format("remote {}: malformed JSON: {}", path, e.what()));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Checks only the form: "USD" passes, while "usd", "US" and an empty string do not.
bool IsCurrencyCode(const std::string& s) {
    return s.size() == 3 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// Defined here, where the full JSON header is included, because destroying the object held by
// prices needs the complete type.
ShopContent::ShopContent() = default;
ShopContent::~ShopContent() = default;
ShopContent::ShopContent(ShopContent&&) noexcept = default;

// Every return leaves prices pointing at a JSON value, an empty object if the file is missing,
// unreadable or malformed. Validate and ProductsText rely on this and dereference it unchecked.
ShopContent ShopContent::Load(const std::filesystem::path& source,
                              std::vector<std::string>& problems) {
    ShopContent s;
    const auto file = source / "store" / "products.json";
    auto read = engine::FileUtil::ReadBytes(file);
    if (!read) {
        // Without a price list the store stand-in sells nothing; Validate says
        // which money ids that leaves unpriced.
        if (!read.missing) {
            problems.push_back("cannot read " + file.string() + ": " + read.error);
        }
        s.prices = std::make_unique<Json>(Json::object());
        return s;
    }
    try {
        s.prices = std::make_unique<Json>(Json::parse(read.Text()));
    } catch (const nlohmann::json::exception& e) {
        problems.push_back("malformed JSON in " + file.string() + ": " + e.what());
        s.prices = std::make_unique<Json>(Json::object());
    }
    return s;
}

// An item counts as sold for money when its regular or its bonus set has all four store ids. Three
// regular ids and no bonus ids add nothing. The result holds Google Play ids only, and these are
// what the price list is matched against.
std::set<std::string> ShopContent::MoneyIds(const Json& shop) {
    std::set<std::string> ids;
    for (const Json& item : Items(shop)) {
        bool regular = AllSet(item, "googlePlayPackageId", "appStorePackageId",
                              "amazonStorePackageId", "steamStorePackageId");
        bool bonus = AllSet(item, "bonusGooglePlayPackageId", "bonusAppStorePackageId",
                            "bonusAmazonStorePackageId", "bonusSteamStorePackageId");
        if (!regular && !bonus) {
            continue;
        }
        for (const char* key : {"googlePlayPackageId", "bonusGooglePlayPackageId"}) {
            std::string id = Text(item, key);
            if (!id.empty()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

// Appends to problems and goes on after each finding. The warnings pointer may be null, in which
// case the long countdown is not mentioned.
void ShopContent::Validate(const ContentSources& src, std::vector<std::string>& problems,
                           std::vector<std::string>* warnings) const {
    const Json& contentShop =
        src.map != nullptr && src.map->contains("shop") ? (*src.map)["shop"] : Empty();
    std::optional<Json> remote = RemoteShop(src, problems);
    std::set<std::string> money = MoneyIds(contentShop);
    std::set<std::string> offers = OfferContent::MoneyIds(src, problems);
    money.insert(offers.begin(), offers.end());
    std::set<std::string> safes = SafeContent::MoneyIds(src);
    money.insert(safes.begin(), safes.end());
    std::set<std::string> promotions = PromotionContent::MoneyIds(src, problems);
    money.insert(promotions.begin(), promotions.end());
    if (remote) {
        std::set<std::string> more = MoneyIds(*remote);
        money.insert(more.begin(), more.end());
        for (const Json& item : Items(*remote)) {
            if (!item.is_object() || !item.contains(TIMED_KEY)) {
                continue;
            }
            const Json& t = item[TIMED_KEY];
            // The tests rely on short-circuit order: type and presence come before the reads.
            // Start must be strictly less than end, so 0 and 0 fails, and so does a fractional
            // 1.5.
            bool ok = t.is_object() && t.contains("startSeconds") &&
                      t["startSeconds"].is_number_integer() && t.contains("endSeconds") &&
                      t["endSeconds"].is_number_integer() &&
                      t["startSeconds"].get<int64_t>() < t["endSeconds"].get<int64_t>();
            if (!ok) {
                problems.push_back(fmt::format(
                    "remote shop item \"{}\": {} needs whole startSeconds before endSeconds",
                    Text(item, "id"), TIMED_KEY));
            } else if (warnings != nullptr &&
                       t["endSeconds"].get<int64_t>() > MAX_TIMED_END_SECONDS) {
                // Days are rounded down: 40000000 seconds is reported as 462.
                warnings->push_back(fmt::format(
                    "remote shop item \"{}\": {} ends {} days after the build; its countdown "
                    "reads as broken past a year",
                    Text(item, "id"), TIMED_KEY, t["endSeconds"].get<int64_t>() / 86400));
            }
            // Checked apart from the times, so one row can produce two problems.
            if (Text(item, "discountId").empty()) {
                problems.push_back(fmt::format(
                    "remote shop item \"{}\": a timed row needs a discountId", Text(item, "id")));
            }
        }
    }

    std::map<std::string, int> priced;
    // One branch is a temporary, so the whole expression yields a temporary that this reference
    // keeps alive until the end of the method.
    const Json& rows =
        prices->is_object() && prices->contains("products") && (*prices)["products"].is_array()
            ? (*prices)["products"]
            : Json::array();
    for (const Json& row : rows) {
        std::string id = Text(row, "id");
        // Testing for exactly 2 reports a repeated id once, even if it has three rows. The counts
        // are used again below to find ids without a price.
        if (++priced[id] == 2) {
            problems.push_back(fmt::format("store price \"{}\": priced twice", id));
        }
        if (money.count(id) == 0) {
            problems.push_back(
                fmt::format("store price \"{}\": no shop item is sold under that id", id));
        }
        // The price is read as a number only after its type is known; 0 is accepted.
        bool priceOk = row.is_object() && row.contains("price") && row["price"].is_number() &&
                       row["price"].get<double>() >= 0.0;
        if (!priceOk) {
            problems.push_back(fmt::format("store price \"{}\": needs a price of 0 or more", id));
        }
        if (!IsCurrencyCode(Text(row, "currency"))) {
            problems.push_back(
                fmt::format("store price \"{}\": currency must be three capital letters", id));
        }
        if (Text(row, "title").empty()) {
            problems.push_back(fmt::format("store price \"{}\": needs a title", id));
        }
    }
    // A pack the store cannot price shows "[price not found]" to the player.
    if (prices->is_object() && prices->contains("unpriced")) {
        problems.push_back(
            "store/products.json: \"unpriced\" is not allowed; every pack "
            "sold for money needs a store price");
    }
    // The opposite direction to the row checks above. A row counts as a price here even if its
    // other fields were reported.
    for (const std::string& id : money) {
        if (priced.count(id) == 0) {
            problems.push_back(fmt::format("shop money id \"{}\": no store price", id));
        }
    }
}

// Copies four fields and drops the rest of each row. Expects rows that Validate accepts, because
// value() throws if the row is not an object or the price has another type.
std::string ShopContent::ProductsText() const {
    Json out = {{"products", Json::array()}};
    if (prices->is_object() && prices->contains("products") && (*prices)["products"].is_array()) {
        for (const Json& row : (*prices)["products"]) {
            out["products"].push_back({{"id", Text(row, "id")},
                                       {"price", row.value("price", 0.0)},
                                       {"currency", Text(row, "currency")},
                                       {"title", Text(row, "title")}});
        }
    }
    return out.dump(1);
}

// Turns offsets relative to the build into absolute times. With buildTime 1000000, offsets 3600
// and 7200 become 1003600 and 1007200. Malformed text is reported and returned unchanged.
std::string ShopContent::StampRemoteShop(std::string_view text, int64_t buildTime,
                                         std::vector<std::string>& problems) {
    std::string_view body = text;
    bool bom = body.substr(0, kBom.size()) == kBom;
    if (bom) {
        body.remove_prefix(kBom.size());
    }
    Json shop;
    try {
        shop = Json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        problems.push_back(fmt::format("remote {}: malformed JSON: {}", REMOTE_SHOP, e.what()));
        return std::string(text);
    }
    if (shop.is_object() && shop.contains("items") && shop["items"].is_array()) {
        for (Json& item : shop["items"]) {
            if (!item.is_object() || !item.contains(TIMED_KEY)) {
                continue;
            }
            // A copy, because the erase on the next line would leave a reference dangling.
            const Json t = item[TIMED_KEY];
            item.erase(TIMED_KEY);
            if (t.is_object()) {
                // The 64-bit default also sets the type value() returns, so large offsets are not
                // narrowed to int. An absent offset means the build time itself.
                item["startTimestamp"] = buildTime + t.value("startSeconds", int64_t{0});
                item["endTimestamp"] = buildTime + t.value("endSeconds", int64_t{0});
            }
        }
    }
    // The text is written anew with one-space indentation even if no row was timed, and the
    // byte-order mark is restored if it was there.
    return (bom ? std::string(kBom) : std::string()) + shop.dump(1);
}

}  // namespace contentgen
