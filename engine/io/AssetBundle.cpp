#include "engine/io/AssetBundle.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <zip.h>

#include <limits>

namespace engine {

namespace {

constexpr zip_uint64_t kMaxAssetBytes = 512ull * 1024 * 1024;

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

std::string ZipOpenError(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}

bool IsFolderEntry(const char* name) {
    std::string_view n(name);
    return !n.empty() && n.back() == '/';
}

// Reads one entry fully; libzip checks its CRC at the end.
std::optional<Bytes> ReadEntry(zip_t* archive, zip_uint64_t index, std::string* error) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        SetError(error, fmt::format("cannot stat entry {}: {}", index,
                                    zip_error_strerror(zip_get_error(archive))));
        return std::nullopt;
    }
    if (st.size > kMaxAssetBytes) {
        SetError(error, fmt::format("entry {} is too large: {} bytes", index, st.size));
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        SetError(error, fmt::format("cannot open entry {}: {}", index,
                                    zip_error_strerror(zip_get_error(archive))));
        return std::nullopt;
    }
    Bytes out(static_cast<size_t>(st.size));
    zip_int64_t got = out.empty() ? 0 : zip_fread(file, out.data(), out.size());
    // A further read must report the end: this is where a bad CRC shows up.
    std::uint8_t extra = 0;
    zip_int64_t tail = zip_fread(file, &extra, 1);
    std::string fileError = zip_error_strerror(zip_file_get_error(file));
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size || tail != 0) {
        SetError(error, fmt::format("cannot read entry {}: {}", index, fileError));
        return std::nullopt;
    }
    return out;
}

bool CheckAll(zip_t* archive, std::string* error) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            SetError(error, fmt::format("entry {} has no name", i));
            return false;
        }
        if (IsFolderEntry(name)) {
            continue;
        }
        if (!ReadEntry(archive, static_cast<zip_uint64_t>(i), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

AssetBundle::~AssetBundle() {
    Unload();
}

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::filesystem::path& path,
                                               std::string* error, std::string name) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        SetError(error,
                 fmt::format("cannot open bundle {}: {}", path.string(), ZipOpenError(code)));
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->path_ = path;
    bundle->name_ = name.empty() ? path.stem().string() : std::move(name);
    bundle->archive_ = archive;
    return bundle;
}

bool AssetBundle::IsValidArchive(ByteView bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "empty archive");
        return false;
    }
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (source == nullptr) {
        SetError(error, zip_error_strerror(&err));
        zip_error_fini(&err);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (archive == nullptr) {
        SetError(error, fmt::format("not a zip archive: {}", zip_error_strerror(&err)));
        zip_source_free(source);
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);
    bool ok = CheckAll(archive, error);
    zip_discard(archive);
    return ok;
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    if (archive_ == nullptr) {
        return names;
    }
    auto* archive = static_cast<zip_t*>(archive_);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr && !IsFolderEntry(name)) {
            names.emplace_back(name);
        }
    }
    return names;
}

bool AssetBundle::Contains(std::string_view asset) const {
    if (archive_ == nullptr) {
        return false;
    }
    std::string name(asset);
    return zip_name_locate(static_cast<zip_t*>(archive_), name.c_str(), 0) >= 0;
}

std::optional<Bytes> AssetBundle::LoadBytes(std::string_view asset) const {
    if (archive_ == nullptr) {
        Log::Warn("bundle {}: asset {} requested after unload", name_, asset);
        return std::nullopt;
    }
    auto* archive = static_cast<zip_t*>(archive_);
    std::string name(asset);
    zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) {
        return std::nullopt;
    }
    std::string error;
    auto bytes = ReadEntry(archive, static_cast<zip_uint64_t>(index), &error);
    if (!bytes) {
        Log::Error("bundle {}: asset {}: {}", name_, asset, error);
    }
    return bytes;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view asset) const {
    auto bytes = LoadBytes(asset);
    if (!bytes) {
        return std::nullopt;
    }
    return AsText(*bytes);
}

void AssetBundle::Unload() {
    if (archive_ != nullptr) {
        zip_discard(static_cast<zip_t*>(archive_));
        archive_ = nullptr;
    }
}

}  // namespace engine
