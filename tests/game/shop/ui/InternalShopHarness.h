/*
 * Gives tests short paths into the internal shop of a booted game: opening it at a tab, reading
 * its row models, reaching the slot that draws a row, and changing the content behind it. The
 * window is looked up through the global managers on every call and nothing is cached, so the
 * helpers follow a reboot. Where the window is missing, the row helpers return null or an empty
 * list instead of crashing. A small log collector lets tests count the lines that an action
 * writes.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/map/shop/NewStatueShopSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "game/map/MapCamera.h"
#include "game/map/MapSector.h"
#include "game/map/shop/SectorResourceSlot.h"
#include "game/map/shop/SectorShopSlot.h"
#include "game/map/shop/SectorViewShop.h"
#include "game/shop/ui/InternalShopCategoryTab.h"
#include "game/shop/ui/InternalShopScrollView.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "tests/game/map/SectorHarness.h"

#include <mutex>
#include <string>
#include <vector>

namespace game::shoptest {

using namespace sectortest;
using Category = InternalShopWindow::Category;

// Null without a UI controller or a shop creator, and the row helpers below pass that on.
inline InternalShopWindow* ShopWindow() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr && ui->shopWindowsCreator ? ui->shopWindowsCreator->InternalShopWindow()
                                                   : nullptr;
}

inline MapDecorationManager* Statues() {
    return GameManager::MapDecorationManager.Get();
}

// Opens the internal shop at a tab and waits for its rows.
inline InternalShopWindow* OpenShop(testsupport::TestGame& game, Category tab) {
    // Unlike the lookups, this needs a running UI controller, so the game must be booted first.
    GameManager::UIController->ShowInternalShopWindow(tab);
    game.StepSeconds(0.5);
    return ShopWindow();
}

// Returns a copy. A result kept across a tab switch still shows the old rows, so call it again
// after each change.
inline std::vector<MultiShopModel> Rows() {
    InternalShopWindow* w = ShopWindow();
    return w != nullptr ? w->_internalShopScrollView->Items() : std::vector<MultiShopModel>{};
}

inline MultiShopSlot* RowSlot(int index) {
    InternalShopWindow* w = ShopWindow();
    return w != nullptr ? w->_internalShopScrollView->GetSlot(index) : nullptr;
}

// One row slot holds parts for several kinds of row. This returns the sector part whether or not
// it is the one shown, so a non-null result does not prove that the row is a sector.
inline SectorShopSlot* SectorRow(int index) {
    MultiShopSlot* row = RowSlot(index);
    return row != nullptr ? row->_sectorShopSlot.Get() : nullptr;
}

inline NewStatueShopSlot* StatueRow(int index) {
    MultiShopSlot* row = RowSlot(index);
    return row != nullptr ? row->_statueShopSlot.Get() : nullptr;
}

inline engine::Prefs& Prefs() {
    return engine::IoSystem::Current()->prefs();
}

// The live statue records, for a test to reshape.
inline MapDecoration& ContentStatue(const std::string& id) {
    // Iterates by reference, so a change to the returned record reaches the content the game
    // reads.
    for (MapDecoration& d : GameManager::ContentManager->maps.at("orvo")->mapDecorations.Data) {
        if (d.Id == id) {
            return d;
        }
    }
    // Marks the test as failed but still returns a valid reference, so the caller can run on. That
    // dummy record is static and keeps whatever callers write to it.
    ADD_FAILURE() << "no statue " << id;
    static MapDecoration none;
    return none;
}

// Collects the log lines written while it lives.
class ShopLog {
public:
    // The old level is saved before Debug is set, so the destructor can restore it.
    ShopLog() : level_(engine::Log::Level()) {
        engine::Log::SetLevel(engine::LogLevel::Debug);
        id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
            // Guards the lines in case something logs from another thread while Count reads them.
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~ShopLog() {
        // The sink captures this object, so it must be gone before the object is.
        engine::Log::RemoveSink(id_);
        engine::Log::SetLevel(level_);
    }
    int Count(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const std::string& l : lines_) {
            // Counts lines, not occurrences: a line that holds the part twice adds 1.
            n += l.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    engine::LogLevel level_;
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The main shop's show call: the line it logs with its tab and shortfall.
inline std::string MainShopCall(int tab, int lacking) {
    // The wording must match the logged line exactly. MainShopCall(1, 30) gives
    // "ExternalShopWindow opens at tab 1, lacking 30".
    return "ExternalShopWindow opens at tab " + std::to_string(tab) + ", lacking " +
           std::to_string(lacking);
}

}  // namespace game::shoptest
