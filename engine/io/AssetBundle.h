#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A zip file of named assets (layouts, JSON, atlases, templates). Everything
// taken from it is an owned copy, so it survives Unload().
class AssetBundle {
public:
    // What an archive may inflate to. Far above any real bundle, low enough that
    // a crafted one (a few MB inflating to hundreds) is refused before it is
    // cached or loaded. The ratio applies to entries above the floor only.
    static constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxTotalBytes = 256ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxRatio = 100;
    static constexpr std::uint64_t kRatioFloorBytes = 1024ull * 1024;

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Nothing (with `error` set) when the file is missing or not a sound zip.
    // `name` defaults to the file name without its extension.
    static std::shared_ptr<AssetBundle> Open(const std::filesystem::path& path,
                                             std::string* error = nullptr, std::string name = {});
    // The same check without keeping the archive: used before caching a download.
    // Every entry is inflated (in small pieces, nothing kept) to check its CRC and
    // the size limits above; the sizes the archive claims are not trusted.
    static bool IsValidArchive(ByteView bytes, std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Path() const { return path_; }
    bool IsLoaded() const { return archive_ != nullptr; }

    // Names of the assets (zip entries that are not folders), in archive order.
    std::vector<std::string> AssetNames() const;
    bool Contains(std::string_view asset) const;
    // Nothing when unloaded, missing or damaged (logged).
    std::optional<Bytes> LoadBytes(std::string_view asset) const;
    std::optional<std::string> LoadText(std::string_view asset) const;

    // Closes the archive; data already taken stays valid.
    void Unload();

private:
    AssetBundle() = default;

    std::string name_;
    std::filesystem::path path_;
    void* archive_ = nullptr;
};

}  // namespace engine
