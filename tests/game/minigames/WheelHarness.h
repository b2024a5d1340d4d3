#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/ui/WindowManager.h"
#include "tests/game/shop/ui/MainShopHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The wheel of fortune opened in the booted game, and a finger to throw it.
namespace game::wheeltest {

using namespace mainshoptest;
using WOF::GameController;
using WOF::GameLoader;
using WOF::WheelSlot;
using WOF::WheelSpinner;

// The wheel's centre, in screen pixels at 1920x1080.
inline constexpr engine::Vec2 kCentre{960.0f, 540.0f};

inline GameLoader* Loader() {
    return GameManager::WheelOfFortuneGameLoader.Get();
}

inline GameController* Controller() {
    GameLoader* loader = Loader();
    return loader != nullptr && loader->Creator() != nullptr ? loader->Creator()->Controller()
                                                             : nullptr;
}

inline WheelSpinner* Spinner() {
    GameController* c = Controller();
    return c != nullptr ? c->Spinner() : nullptr;
}

inline WOF::ElementsHolder* Holder() {
    GameController* c = Controller();
    return c != nullptr ? c->Group() : nullptr;
}

inline const WheelOfFortune* Wheel(const std::string& id) {
    return GameManager::ContentManager->GetWheelOfFortune(GameManager::MapId, id);
}

inline int Sounds(const std::string& name) {
    return engine::AudioSystem::Current().nullBackend()->StartCount(name);
}

inline bool Shown(const engine::Ref<engine::CanvasGroup>& g) {
    return g && g->gameObject()->activeSelf();
}

// A point on the wheel at `degrees` (counter-clockwise from the right), `radius` out.
inline engine::Vec2 OnWheel(float degrees, float radius = 300.0f) {
    const float a = degrees * 3.14159265f / 180.0f;
    return {kCentre.x + radius * std::cos(a), kCentre.y + radius * std::sin(a)};
}

class WheelFixture : public ::testing::Test {
protected:
    void Boot(const std::string& fixture = "video_packs.json") {
        BootOptions o;
        o.saveFixture = fixture;
        game = BootShop(dir.path(), o);
        if (WindowManager* windows = GameManager::WindowManager.Get()) {
            while (windows->HasWindows()) {
                windows->RemoveWindow();
            }
        }
        game->StepFrames(2);
        Listen();
    }
    // Counts the prizes and the unloads from now on.
    void Listen() {
        rewards = GameManager::EventManager->OnWheelOfFortuneReward.Subscribe(
            [this](const WheelOfFortuneReward& r) { granted.push_back(r); });
        unloads = Loader()->OnGameUnloaded.Subscribe([this] { ++unloaded; });
    }
    void TearDown() override {
        rewards.Reset();
        unloads.Reset();
        game.reset();
        startup_test::ResetStatics();
    }
    // Loads the wheel and runs to its ready step.
    void Open(const std::string& id, int32_t repeats = 0, const std::string& adId = "test_ad") {
        ASSERT_NE(Wheel(id), nullptr) << id;
        Loader()->Load(Wheel(id), repeats, adId);
        ASSERT_TRUE(game->RunUntil([] { return Loader()->IsReady(); }, 300, "the wheel's opening"));
        game->StepFrames(2);
    }
    // A finger along an arc of the wheel, `degrees` turned (negative clockwise)
    // in `seconds`, lifted where it ends.
    void Drag(float fromDegrees, float degrees, double seconds, bool lift = true) {
        const int frames = std::max(1, static_cast<int>(seconds * 60.0));
        game->TouchDown(OnWheel(fromDegrees));
        game->Step();
        for (int i = 1; i <= frames; ++i) {
            game->TouchMove(OnWheel(fromDegrees + degrees * static_cast<float>(i) / frames));
            game->Step();
        }
        if (lift) {
            game->TouchUp(OnWheel(fromDegrees + degrees));
            game->Step();
        }
    }
    // Runs to the wheel's next stop.
    bool RunToStop(double seconds = 12.0) {
        int stops = 0;
        engine::Subscription s = Spinner()->OnSpinStop.Subscribe([&] { ++stops; });
        return game->RunUntil([&] { return stops > 0; }, static_cast<int>(seconds * 60.0),
                              "the wheel's stop");
    }
    // Stops the wheel at once on sector `i` (its middle under the pointer) and
    // runs past the prize wait.
    void StopOn(size_t i) {
        GameController* c = Controller();
        WheelSlot* s = c->Sectors()[i].Get();
        Spinner()->SetAngle(90.0f - (s->Rotation() + 180.0f - s->Spread() / 2.0f));
        c->OnSpinStart();
        c->OnSpinStop();
        game->StepSeconds(1.2);
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
    std::vector<WheelOfFortuneReward> granted;
    int unloaded = 0;
    engine::Subscription rewards;
    engine::Subscription unloads;
};

}  // namespace game::wheeltest
