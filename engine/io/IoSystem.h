#pragma once

#include "engine/core/Signal.h"

#include <filesystem>
#include <memory>

namespace engine {

class BundleCache;
class DataFolder;
class Engine;
class Http;
class Prefs;
class Reachability;
class Resources;

// The running game's files and network: data folder, built-in resources,
// preferences, reachability, HTTP and the bundle cache. Steps its parts once
// a frame before Update and saves the preferences on pause and on quit. While
// the engine's work waits are on, a frame first lets the transfers in flight end.
class IoSystem {
public:
    IoSystem(Engine& engine, const std::filesystem::path& dataDir,
             const std::filesystem::path& assetDir);
    ~IoSystem();
    IoSystem(const IoSystem&) = delete;
    IoSystem& operator=(const IoSystem&) = delete;

    static IoSystem* Current();
    static IoSystem& Get();

    // The built-in asset folder of this build.
    static std::filesystem::path DefaultAssetDir();

    DataFolder& data() { return *data_; }
    Resources& resources() { return *resources_; }
    Prefs& prefs() { return *prefs_; }
    Reachability& reachability() { return *reachability_; }
    Http& http() { return *http_; }
    BundleCache& bundles() { return *bundles_; }

    void Step();

private:
    std::unique_ptr<DataFolder> data_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<BundleCache> bundles_;
    Subscription settleHook_;
    Subscription stepHook_;
    Subscription pauseHook_;
    Subscription quitHook_;
    IoSystem* previous_ = nullptr;
};

}  // namespace engine
