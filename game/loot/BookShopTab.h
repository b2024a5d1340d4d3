#pragma once

namespace game {

// Where the book windows send a player who wants more books: the main shop's
// books tab once its tour has been seen, its coin tab before, with no minimum.
class BookShopTab {
public:
    static constexpr const char* MAIN_SHOP_TUTORIAL = "mainshoptrigger";

    // The tab the shop would open on now (a ShopItem::Category value).
    static int Tab();
    static void Open();
};

}  // namespace game
