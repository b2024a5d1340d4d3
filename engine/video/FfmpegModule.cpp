/*
 * Finds the FFmpeg module, loads it with dlopen and hands out its function table. Get triggers the
 * one load attempt through Module, and later calls reuse its outcome, good or bad. A candidate
 * counts only if it exports the entry point and reports the expected version.
 */
#include "engine/video/FfmpegModule.h"

#include "engine/core/Log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Loaded {
    const FfmpegModuleApi* api = nullptr;
    std::string error;
};

// The module built with this engine; next to the program when it was moved.
std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> out{LANTERNHALL_FFMPEG_MODULE};
    // With an error code an unreadable link just leaves out the second candidate instead of
    // throwing.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        out.push_back(self.parent_path() /
                      std::filesystem::path(LANTERNHALL_FFMPEG_MODULE).filename());
    }
    return out;
}

Loaded Load() {
    Loaded result;
    for (const std::filesystem::path& path : Candidates()) {
        // RTLD_NOW makes unresolved symbols fail here, where the next path can be tried, not at a
        // later call. RTLD_LOCAL keeps the module's symbols from libraries loaded afterwards.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            result.error = why != nullptr ? why : "cannot load " + path.string();
            continue;
        }
        using Entry = const FfmpegModuleApi* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, "lanternhall_ffmpeg_module"));
        const FfmpegModuleApi* api = entry != nullptr ? entry() : nullptr;
        // Checked before any function pointer in the table is used, since another version may lay
        // the table out differently.
        if (api == nullptr || api->version != FfmpegModule::kVersion) {
            result.error = path.string() + " is not this build's video module";
            ::dlclose(handle);
            continue;
        }
        // Stays loaded for the rest of the run.
        result.api = api;
        // An earlier candidate may have left its reason here.
        result.error.clear();
        Log::Debug("video: FFmpeg loaded from {}", path.string());
        return result;
    }
    Log::Warn("video: FFmpeg is not available ({}); clips will not play", result.error);
    return result;
}

const Loaded& Module() {
    // Initialised once, even with several threads calling. A failure is kept too, so a module
    // installed later is not noticed until restart.
    static const Loaded loaded = Load();
    return loaded;
}

// Set by Get, so IsLoaded can answer without causing a load.
bool g_loaded = false;

}  // namespace

const FfmpegModuleApi* FfmpegModule::Get(std::string* error) {
    const Loaded& m = Module();
    g_loaded = m.api != nullptr;
    if (m.api == nullptr && error != nullptr) {
        *error = "video decoding is not available: " + m.error;
    }
    return m.api;
}

bool FfmpegModule::IsLoaded() {
    return g_loaded;
}

}  // namespace engine
