#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/PromotionWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/game/shop/ShopWorld.h"

#include <string>
#include <vector>

namespace game::promotiontest {

using Json = nlohmann::ordered_json;
using IdList = std::vector<std::string>;
using R = Config::Resources;
using namespace shoptest;
using launchtest::TapUi;

// Now in the booted game: 2026-01-01 00:00 UTC.
inline constexpr int64_t kNow = 1767225600;

inline Json Reward(int type, int behaviour, int value) {
    return {{"Type", type}, {"ItemBehaviour", behaviour}, {"Value", value}};
}

// A promotion paid with a currency: `price` normally, `bonusPrice` while it runs.
inline Json Sale(const std::string& id, int category, int currency, int price, int bonusPrice,
                 Json rewards, int64_t start, int64_t end) {
    Json r = Row(id, category, 0);
    r["price"] = price;
    r["currency"] = currency;
    r["bonusPrice"] = bonusPrice;
    r["bonusCurrency"] = currency;
    r["rewards"] = std::move(rewards);
    return Promoted(std::move(r), id, start, end);
}

// Four promotions running at the start, listed out of their ending order, and
// one that starts ten minutes in; a plain pack without a promotion.
inline Json Catalogue() {
    const int coins = static_cast<int>(R::MAIN_CURRENCY);
    const int crystals = static_cast<int>(R::SPECIAL_CURRENCY);
    return Json::array({
        Sale("p_late", 0, crystals, 20, 10, Json::array({Reward(2, 4, 500)}), kNow - 60,
             kNow + 3600),
        Sale("p_book", 3, crystals, 40, 25, Json::array({Reward(19, 3, 2)}), kNow - 60,
             kNow + 1800),
        Sale("p_tools", 5, coins, 200, 150, Json::array({Reward(8, 4, 10)}), kNow - 60,
             kNow + 900),
        Sale("p_new", 1, coins, 100, 80, Json::array({Reward(3, 4, 10)}), kNow + 600,
             kNow + 1500),
        Sale("p_energy", 2, crystals, 30, 20, Json::array({Reward(5, 1, 0)}), kNow - 60,
             kNow + 1200),
        Row("coins_plain", 0, 400),
    });
}

inline std::unique_ptr<testsupport::TestGame> BootWithPromotions(const testsupport::TempDir& dir,
                                                                 const std::string& save) {
    ServerWithShop(dir.path() / "server", Catalogue());
    BootOptions o;
    o.contentUrl = "file://" + (dir.path() / "server").string();
    o.saveFixture = save;
    auto game = BootShop(dir.path() / "data", o);
    // The map opens its promotions 0.2 s after its start.
    game->StepSeconds(0.5);
    return game;
}

inline PromotionWindow* Window() {
    UIController* ui = GameManager::UIController.Get();
    ShopWindowsCreator* creator = ui != nullptr ? ui->shopWindowsCreator.Get() : nullptr;
    return creator != nullptr ? dynamic_cast<PromotionWindow*>(creator->PromotionWindow())
                              : nullptr;
}

inline bool WindowOnTop() {
    PromotionWindow* w = Window();
    return w != nullptr && GameManager::WindowManager->IsLastWindow(w) &&
           w->gameObject()->activeInHierarchy();
}

// The card a slot shows, or null for a hidden slot.
inline StandardShopSlot* Card(MultiShopSlot* slot) {
    if (slot == nullptr || !slot->gameObject()->activeSelf()) {
        return nullptr;
    }
    for (StandardShopSlot* s : {slot->_standardShopSlot.Get(), slot->_toolShopSlot.Get()}) {
        if (s != nullptr && s->gameObject()->activeSelf()) {
            return s;
        }
    }
    return nullptr;
}

// The items of the shown cards, left to right.
inline IdList ShownIds() {
    IdList out;
    if (PromotionWindow* w = Window()) {
        for (const auto& ref : w->_slots) {
            if (StandardShopSlot* card = Card(ref.Get())) {
                out.push_back(card->Data().id);
            }
        }
    }
    return out;
}

inline IdList PromotionIds() {
    IdList out;
    if (PromotionWindow* w = Window()) {
        for (const ShopItem& item : w->Promotions()) {
            out.push_back(item.id);
        }
    }
    return out;
}

// The shop's running promotions by id, in the order given.
inline std::vector<ShopItem> Running(const IdList& ids) {
    std::vector<ShopItem> out;
    for (const std::string& id : ids) {
        for (const ShopItem* item : GameManager::ShopManager->ActivePromotionItems()) {
            if (item->id == id) {
                out.push_back(*item);
            }
        }
    }
    EXPECT_EQ(out.size(), ids.size());
    return out;
}

inline int Sounds(const char* name) {
    return engine::AudioSystem::Current().nullBackend()->StartCount(name);
}

// Time away from the app: every running countdown catches up on return.
inline void AwayFor(testsupport::TestGame& game, double seconds) {
    game.Pause();
    game.JumpWallClock(seconds);
    game.Resume();
    game.StepSeconds(2.0);
}

}  // namespace game::promotiontest
