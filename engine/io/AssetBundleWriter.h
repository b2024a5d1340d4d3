#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Builds a bundle (zip of named assets), for the content tools and tests.
class AssetBundleWriter {
public:
    void Add(std::string name, ByteView bytes);
    void Add(std::string name, std::string_view text) { Add(std::move(name), AsBytes(text)); }
    size_t Count() const { return assets_.size(); }

    // The archive in memory; nothing (with `error`) when libzip fails.
    std::optional<Bytes> Build(std::string* error = nullptr) const;
    // Build() written through the atomic writer.
    IoResult Write(const std::filesystem::path& path) const;

private:
    std::vector<std::pair<std::string, Bytes>> assets_;
};

}  // namespace engine
