/*
 * Builds the io services, ties them to the engine's frame and lifecycle hooks, and keeps a global
 * pointer to the newest instance. The Settle hook moves transfers on, the Input hook steps the
 * services, and preferences are saved on pause, on quit and in the destructor.
 */
#include "engine/io/IoSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/BundleCache.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/Prefs.h"
#include "engine/io/Reachability.h"
#include "engine/io/Resources.h"

#include <cassert>

namespace engine {
namespace {
IoSystem* g_current = nullptr;

void SavePrefs(Prefs& prefs) {
    // Pause, quit and destruction may follow one another; unchanged preferences are not written
    // again. A failed save is only logged.
    if (!prefs.IsDirty()) {
        return;
    }
    IoResult r = prefs.Save();
    if (!r.ok) {
        Log::Error("preferences not saved: {}", r.error);
    }
}
}  // namespace

IoSystem::IoSystem(Engine& engine, const std::filesystem::path& dataDir,
                   const std::filesystem::path& assetDir)
    : data_(std::make_unique<DataFolder>(dataDir)),
      resources_(std::make_unique<Resources>(assetDir)),
      prefs_(std::make_unique<Prefs>(dataDir / Prefs::kFileName)),
      reachability_(std::make_unique<Reachability>()),
      http_(std::make_unique<Http>(reachability_.get())),
      bundles_(std::make_unique<BundleCache>(dataDir, *http_)) {
    // Leftovers of writes a kill interrupted would pile up run after run.
    data_->RemoveLeftoverTemporaryFiles();
    // Instances nest like a stack: the destructor puts the previous one back, but only if this one
    // is still current.
    previous_ = g_current;
    g_current = this;
    settleHook_ = engine.Hook(FramePhase::Settle).Subscribe([this, &engine] {
        // The wait is scaled from seconds to whole milliseconds: 0.25 becomes 250.
        http_->Settle(static_cast<int>(engine.workWait() * 1000.0));
    });
    stepHook_ = engine.Hook(FramePhase::Input).Subscribe([this] { Step(); });
    pauseHook_ = engine.applicationPause.Subscribe([this](bool paused) {
        if (paused) {
            SavePrefs(*prefs_);
        }
    });
    quitHook_ = engine.applicationQuit.Subscribe([this] { SavePrefs(*prefs_); });
}

IoSystem::~IoSystem() {
    SavePrefs(*prefs_);
    if (g_current == this) {
        g_current = previous_;
    }
}

IoSystem* IoSystem::Current() { return g_current; }

IoSystem& IoSystem::Get() {
    assert(g_current != nullptr && "no IoSystem is running");
    return *g_current;
}

std::filesystem::path IoSystem::DefaultAssetDir() { return LANTERNHALL_DEFAULT_ASSET_DIR; }

void IoSystem::Step() {
    // Http goes first, so requests that end in this frame are already done when the bundle cache
    // steps.
    http_->Step();
    bundles_->Step();
    resources_->Step();
}

}  // namespace engine
