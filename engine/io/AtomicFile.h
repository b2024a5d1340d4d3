#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>
#include <string_view>

namespace engine {

// The one writer for every file the game writes: a temporary file in the same
// folder is written and synced, then renamed over the old file, then the folder
// is synced. Any failure leaves the old file as it was.
class AtomicFile {
public:
    enum class Step { None, Create, Write, Sync, Rename, SyncFolder };

    // Creates missing parent folders.
    static IoResult Write(const std::filesystem::path& path, ByteView bytes);
    static IoResult Write(const std::filesystem::path& path, std::string_view text) {
        return Write(path, AsBytes(text));
    }

    // Renames `from` over `to` in one step, then syncs the folder of `to` so the
    // new name is durable; for a file written elsewhere first (a save through its
    // temporary file). On failure `to` is as it was.
    static IoResult Replace(const std::filesystem::path& from, const std::filesystem::path& to);

    // Test hook: the next writes and replaces fail at `step` as if the system call had failed.
    // Step::None turns it off. Main thread only.
    static void InjectFailure(Step step);

    // Suffix of the temporary files, so folders can sweep leftovers of a crash.
    static constexpr std::string_view kTempMarker = ".tmp-";
};

}  // namespace engine
