#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/io/IoResult.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A load from the built-in assets that completes on a later Resources::Step().
class ResourceLoad final : public AsyncOperation {
public:
    explicit ResourceLoad(std::string relative) : relative_(std::move(relative)) {}

    const std::string& RelativePath() const { return relative_; }
    bool Ok() const { return result_.ok; }
    const ReadResult& Result() const { return result_; }
    const Bytes& Data() const { return result_.bytes; }
    std::string Text() const { return result_.Text(); }

private:
    friend class Resources;
    void Complete(ReadResult result) {
        result_ = std::move(result);
        Finish();
    }

    std::string relative_;
    ReadResult result_;
};

// The game's built-in asset folder (fonts, sounds, embedded content).
class Resources {
public:
    Resources();  // the folder chosen at build time
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

    // A path that would leave the root reads as an error, never as a file.
    ReadResult LoadBytes(std::string_view relative) const;
    // The file `relative` names, or nothing when it would leave the root.
    std::optional<std::filesystem::path> PathOf(std::string_view relative) const;
    ReadResult LoadText(std::string_view relative) const { return LoadBytes(relative); }
    bool Exists(std::string_view relative) const;

    std::shared_ptr<ResourceLoad> LoadAsync(std::string_view relative);

    // Once a frame: completes the loads requested before this call.
    void Step();
    size_t PendingCount() const { return pending_.size(); }

private:
    std::filesystem::path root_;
    std::vector<std::shared_ptr<ResourceLoad>> pending_;
};

}  // namespace engine
