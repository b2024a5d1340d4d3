#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

struct ContentSources;

// What the shop needs beyond its records: the store stand-in's price list
// (content/store/products.json -> built-in "Store/Products.json") and the
// timed rows of the remote "Shop.json", whose promotion window is given
// relative to the moment the content is built.
struct ShopContent {
    static constexpr const char* PRODUCTS_ASSET = "Store/Products.json";
    static constexpr const char* REMOTE_SHOP = "Shop.json";
    // Source key of a remote row: {"startSeconds": s, "endSeconds": e} from the build time.
    static constexpr const char* TIMED_KEY = "timedFromBuild";
    // A timed row that ends later than this after the build reads as broken.
    static constexpr int64_t MAX_TIMED_END_SECONDS = 365LL * 24 * 3600;

    ShopContent();
    ~ShopContent();
    ShopContent(ShopContent&&) noexcept;

    // {"products": [{"id", "price", "currency", "title"}]}
    std::unique_ptr<nlohmann::ordered_json> prices;

    static ShopContent Load(const std::filesystem::path& source,
                            std::vector<std::string>& problems);

    // The Google Play ids of a catalogue's items sold for money (all four
    // regular ids set, or all four bonus ids): regular and bonus ones.
    static std::set<std::string> MoneyIds(const nlohmann::ordered_json& shop);

    // Every money id of the content shop and the remote shop has a price;
    // every price row is a money id, named once; prices are 0 or more in a
    // three-letter currency. Timed remote rows carry a discount id and end
    // after they start; one that ends more than a year after the build is a
    // warning.
    void Validate(const ContentSources& src, std::vector<std::string>& problems,
                  std::vector<std::string>* warnings = nullptr) const;

    // The built-in price list as the stand-in reads it.
    std::string ProductsText() const;

    // The remote shop's text with each timed row's window set from
    // `buildTime` (UTC seconds) and its source key dropped.
    static std::string StampRemoteShop(std::string_view text, int64_t buildTime,
                                       std::vector<std::string>& problems);
};

}  // namespace contentgen
