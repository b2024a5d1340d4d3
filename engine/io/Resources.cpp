/*
 * Resolves asset names below a root folder and reads them, at once or on a later Step. Both routes
 * end in LoadBytes, so queued loads get the same path check, and they use the root in force when
 * Step runs.
 */
#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtil.h"
#include "engine/io/SafePath.h"

#include <fmt/format.h>

#ifndef LANTERNHALL_DEFAULT_ASSET_DIR
#define LANTERNHALL_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {

Resources::Resources() : root_(LANTERNHALL_DEFAULT_ASSET_DIR) {}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view relative) const {
    return SafePath::Join(root_, relative);
}

ReadResult Resources::LoadBytes(std::string_view relative) const {
    auto path = PathOf(relative);
    if (!path) {
        Log::Warn("resources: refused path \"{}\"", relative);
        ReadResult r;
        r.error = fmt::format("refused resource path \"{}\"", relative);
        return r;
    }
    return FileUtil::ReadBytes(*path);
}

bool Resources::Exists(std::string_view relative) const {
    auto path = PathOf(relative);
    return path && FileUtil::Exists(*path);
}

std::shared_ptr<ResourceLoad> Resources::LoadAsync(std::string_view relative) {
    // The queue shares ownership, so the load still completes if the caller drops its pointer.
    auto load = std::make_shared<ResourceLoad>(std::string(relative));
    pending_.push_back(load);
    return load;
}

void Resources::Step() {
    // Listeners may queue new loads; those wait for the next frame.
    std::vector<std::shared_ptr<ResourceLoad>> batch;
    batch.swap(pending_);
    for (auto& load : batch) {
        // A refused or failed read also completes the load; its listeners must check Ok().
        load->Complete(LoadBytes(load->RelativePath()));
    }
}

}  // namespace engine
