/*
 * Boots a game on a small catalogue of its own and gives tests access to the main shop it shows.
 * Catalogue and Prices describe the same items from two sides, the content server and the store,
 * and BootMainShop feeds both in before the game starts. After that, OpenMainShop shows a tab and
 * RowIds, RowIndex and RowOf read the list of the current tab. Ids, values and orders here are
 * what the tests' expected rows rest on, so changing one means checking those tests.
 */
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/ExternalShopCategoryTab.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ExternalToolsShopScrollView.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/ShopResourceSlot.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/game/shop/ShopWorld.h"

#include <string>
#include <vector>

namespace game::mainshoptest {

using Json = nlohmann::ordered_json;
using R = Config::Resources;
using C = ShopItem::Category;
using namespace shoptest;
using launchtest::TapUi;

inline PlayerManager* Player() {
    return GameManager::PlayerManager.Get();
}

// Now in the booted game: 2026-01-01 00:00 UTC.
inline constexpr int64_t kNow = 1767225600;

// Starts from a money row and replaces the type of its first reward, so one helper makes coin,
// crystal and object packs. The order decides the pack's place within its tab.
inline Json Pack(const std::string& id, int category, int type, int value, int order) {
    Json r = MoneyRow(id, category, value);
    r["rewards"][0]["Type"] = type;
    r["order"] = order;
    return r;
}

// An item paid with a game currency instead of store money. The base row's rewards are replaced
// completely by the ones given.
inline Json Priced(const std::string& id, int category, int price, int currency, Json rewards,
                   int order) {
    Json r = Row(id, category, 0);
    r["price"] = price;
    r["currency"] = currency;
    r["rewards"] = std::move(rewards);
    r["order"] = order;
    return r;
}

inline Json Reward(int type, int behaviour, int value) {
    return {{"Type", type}, {"ItemBehaviour", behaviour}, {"Value", value}};
}

// Coin and crystal packs of several sizes, a hidden pack, items paid with
// coins and crystals, a crystal item in promotion, a store item in
// promotion, a tools item and an object.
inline Json Catalogue() {
    // Its order of 2 and value of 9000 would put it right after coins_1000 under any minimum used
    // in the tests. Only the visible flag keeps it out.
    Json hidden = Pack("coins_hidden", 0, 2, 9000, 2);
    hidden["visible"] = false;
    Json sale = Pack("gems_sale", 1, 3, 2000, 13);
    // All four stores get the same bonus product, so the result does not depend on which store the
    // game runs with.
    for (const char* k : {"bonusGooglePlayPackageId", "bonusAppStorePackageId",
                          "bonusAmazonStorePackageId", "bonusSteamStorePackageId"}) {
        sale[k] = "gems_sale_bonus";
    }
    // Started a minute before the game's clock and ends 3540 seconds after it, an hour in all, so
    // it is running from the boot on.
    sale = Promoted(sale, "sale_promo", kNow - 60, kNow + 3540);
    Json promo = Priced("energy_promo", 2, 200, 3, Json::array({Reward(2, 4, 20000)}), 21);
    // While the promotion runs the price falls from 200 to 150 in the same currency.
    promo["bonusPrice"] = 150;
    promo["bonusCurrency"] = 3;
    promo = Promoted(promo, "energy_promo", kNow - 60, kNow + 3540);
    return Json::array({
        Pack("coins_400", 0, 2, 400, 0),
        Pack("coins_1000", 0, 2, 1000, 1),
        hidden,
        Pack("gems_100", 1, 3, 100, 10),
        Pack("gems_500", 1, 3, 500, 11),
        Pack("gems_1200", 1, 3, 1200, 12),
        sale,
        Priced("energy_crystal", 2, 100, 3, Json::array({Reward(5, 1, 0)}), 20),
        promo,
        Priced("tools_coins", 5, 500, 2, Json::array({Reward(8, 4, 5), Reward(11, 4, 5)}), 30),
        Pack("object_row", 4, 2, 10, 40),
    });
}

// Store prices for the packs sold for money, including the sale's second product: 8.00 normally
// and 6.00 as the bonus. Items paid with coins or crystals have no entry, since the store does not
// sell them.
inline std::vector<engine::StoreProduct> Prices() {
    std::vector<engine::StoreProduct> out;
    // The number and its text are passed separately and must agree, and the id also fills a second
    // text field of the product.
    auto add = [&](const char* id, double price, const char* text) {
        out.push_back({id, engine::ProductType::Consumable, price, "USD", text, id, true});
    };
    add("coins_400", 0.99, "$0.99");
    add("coins_1000", 1.99, "$1.99");
    add("coins_hidden", 9.99, "$9.99");
    add("gems_100", 1.99, "$1.99");
    add("gems_500", 4.99, "$4.99");
    add("gems_1200", 9.99, "$9.99");
    add("gems_sale", 8.00, "$8.00");
    add("gems_sale_bonus", 6.00, "$6.00");
    add("object_row", 0.99, "$0.99");
    return out;
}

inline std::unique_ptr<testsupport::TestGame> BootMainShop(const testsupport::TempDir& dir) {
    // The catalogue is written before the boot because the content address points at it. Server
    // files and game data lie in separate folders of the same directory, which must outlive the
    // game.
    ServerWithShop(dir.path() / "server", Catalogue());
    BootOptions o;
    o.contentUrl = "file://" + (dir.path() / "server").string();
    o.prices = Prices();
    return BootShop(dir.path() / "data", o);
}

inline ExternalShopWindow* MainShop() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr && ui->shopWindowsCreator ? ui->shopWindowsCreator->ExternalShopWindow()
                                                   : nullptr;
}

// A minValue of -1 or 0 lists every visible item. The result can be null, so callers that go on to
// use it should check.
inline ExternalShopWindow* OpenMainShop(testsupport::TestGame& game, C tab, int32_t minValue) {
    GameManager::UIController->ShowMainShopWindow(static_cast<int32_t>(tab), minValue);
    game.StepSeconds(0.5);
    return MainShop();
}

// Lists the current tab only. It is also empty when there is no window or no list, so an empty
// result alone does not show that the shop is open.
inline std::vector<std::string> RowIds() {
    std::vector<std::string> out;
    if (ExternalShopWindow* w = MainShop()) {
        if (ExternalShopScrollView* list = w->CurrentList()) {
            for (const MultiShopModel& m : list->Items()) {
                // The tab's video and wheel rows carry no catalogue item.
                if (m.SlotType == MultiShopModel::Type::SHOP) {
                    out.push_back(m.ShopItemData.id);
                }
            }
        }
    }
    return out;
}

// The index counts every row, including those that RowIds leaves out. With one video row in front,
// coins_400 has index 1 here but stands first in RowIds. Returns -1 if the item is not listed.
inline int RowIndex(const std::string& id) {
    ExternalShopWindow* w = MainShop();
    ExternalShopScrollView* list = w != nullptr ? w->CurrentList() : nullptr;
    if (list == nullptr) {
        return -1;
    }
    const std::vector<MultiShopModel>& items = list->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].SlotType == MultiShopModel::Type::SHOP && items[i].ShopItemData.id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The shown catalogue row of that item, or null.
inline StandardShopSlot* RowOf(const std::string& id) {
    ExternalShopWindow* w = MainShop();
    const int index = RowIndex(id);
    if (w == nullptr || index < 0) {
        return nullptr;
    }
    // The index comes from the full list, which is what GetSlot expects. A listed row may still
    // have no slot.
    MultiShopSlot* row = w->CurrentList()->GetSlot(index);
    if (row == nullptr) {
        return nullptr;
    }
    // The tools tab draws its items with a different part of the row than the other tabs, so the
    // part is chosen by the current tab.
    StandardShopSlot* s = w->CurrentTab() == C::TOOLS ? row->_toolShopSlot.Get()
                                                      : row->_standardShopSlot.Get();
    // Inactive parts count as absent, so callers never get a slot that is switched off.
    return s != nullptr && s->gameObject()->activeSelf() ? s : nullptr;
}

// A missing text reads as empty, so a comparison fails instead of crashing.
inline std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string();
}

// Looks at the whole hierarchy: an active object under an inactive parent is not shown.
inline bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace game::mainshoptest
