/*
 * Reads assets out of zip archives through libzip and limits how far an entry may inflate.
 * StatEntry checks the sizes an entry claims, then InflateEntry holds the real byte count to that
 * claim; LoadBytes does this for one asset, IsValidArchive for a whole archive in memory. An open
 * bundle owns its libzip handle in archive_ from Open until Unload, and a null handle means
 * unloaded, which the lookups test first. Failures come back as an empty result, with the reason
 * in the caller's string or the log.
 */
#include "engine/io/AssetBundle.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {

void SetError(std::string* error, std::string message) {
    // Callers that do not want the reason pass null.
    if (error != nullptr) {
        *error = std::move(message);
    }
}

std::string ZipOpenError(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    // Copied into a string before zip_error_fini, which may free the text.
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}

bool IsFolderEntry(const char* name) {
    std::string_view n(name);
    // Zip archives mark a folder by a trailing slash: "ui/" is a folder, "ui/a.json" is not.
    return !n.empty() && n.back() == '/';
}

// The claims of the central directory, checked before anything is inflated.
bool StatEntry(zip_t* archive, zip_uint64_t index, zip_stat_t& st, std::string* error) {
    zip_stat_init(&st);
    // libzip can succeed without knowing every field; the `valid` bits tell which were filled in,
    // and an entry without a known size is refused.
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        SetError(error, fmt::format("cannot stat entry {}: {}", index,
                                    zip_error_strerror(zip_get_error(archive))));
        return false;
    }
    if (st.size > AssetBundle::kMaxEntryBytes) {
        SetError(error, fmt::format("entry {} is too large: {} bytes", index, st.size));
        return false;
    }
    // An entry of 2,097,152 bytes packed into 10,000 gives 209, above the limit of 100, and is
    // refused. The division drops the fraction, and max() keeps a packed size of 0 from dividing
    // by zero. With no packed size known, only the size limits apply.
    if (st.size > AssetBundle::kRatioFloorBytes && (st.valid & ZIP_STAT_COMP_SIZE) != 0 &&
        st.size / std::max<zip_uint64_t>(st.comp_size, 1) > AssetBundle::kMaxRatio) {
        SetError(error, fmt::format("entry {} inflates {} bytes to {}: refused", index,
                                    st.comp_size, st.size));
        return false;
    }
    return true;
}

// Inflates one entry piece by piece; `sink` gets each piece. libzip checks the
// CRC at the end. More bytes than the entry claims, or than the limit, stop it.
template <typename Sink>
bool InflateEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, Sink&& sink,
                  std::string* error) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        SetError(error, fmt::format("cannot open entry {}: {}", index,
                                    zip_error_strerror(zip_get_error(archive))));
        return false;
    }
    // One fixed buffer is reused for each piece, so checking a large entry takes no more memory
    // than a small one.
    std::uint8_t piece[64 * 1024];
    zip_uint64_t total = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, piece, sizeof(piece));
        if (got < 0) {
            SetError(error, fmt::format("cannot read entry {}: {}", index,
                                        zip_error_strerror(zip_file_get_error(file))));
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<zip_uint64_t>(got);
        // Tested before the sink is called, so a sink receives at most st.size bytes: if an entry
        // claims 100 and the first read brings 101, that piece is never handed over.
        if (total > st.size || total > AssetBundle::kMaxEntryBytes) {
            SetError(error,
                     fmt::format("entry {} inflates past its {} bytes: refused", index, st.size));
            ok = false;
            break;
        }
        sink(piece, static_cast<size_t>(got));
    }
    // The loop leaves by break alone, so the file is closed on failures too.
    zip_fclose(file);
    // Too few bytes is also a failure. `ok` is tested first so that an earlier error message is
    // not overwritten.
    if (ok && total != st.size) {
        SetError(error, fmt::format("entry {} ended after {} of {} bytes", index, total, st.size));
        ok = false;
    }
    return ok;
}

std::optional<Bytes> ReadEntry(zip_t* archive, zip_uint64_t index, std::string* error) {
    zip_stat_t st;
    if (!StatEntry(archive, index, st, error)) {
        return std::nullopt;
    }
    Bytes out;
    // StatEntry has already refused claims above kMaxEntryBytes, which bounds this reservation.
    out.reserve(static_cast<size_t>(st.size));
    bool ok = InflateEntry(
        archive, index, st,
        [&](const std::uint8_t* data, size_t n) { out.insert(out.end(), data, data + n); }, error);
    if (!ok) {
        // Bytes gathered before the failure are dropped; callers get the whole entry or nothing.
        return std::nullopt;
    }
    return out;
}

bool CheckAll(zip_t* archive, std::string* error) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    zip_uint64_t total = 0;
    std::vector<zip_stat_t> stats;
    // A negative count would become a huge size_t, hence the clamp to 0.
    stats.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
    // The claimed sizes first: a bomb is refused before a byte is inflated.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            SetError(error, fmt::format("entry {} has no name", i));
            return false;
        }
        zip_stat_t st;
        if (!StatEntry(archive, static_cast<zip_uint64_t>(i), st, error)) {
            return false;
        }
        // Entries can pass one by one and still be too much together: five of 60 MB are each under
        // 64 MB, but the fifth brings the sum to 300 MB, past 256 MB.
        total += st.size;
        if (total > AssetBundle::kMaxTotalBytes) {
            SetError(error, fmt::format("the entries inflate to more than {} bytes: refused",
                                        AssetBundle::kMaxTotalBytes));
            return false;
        }
        // Folders are recorded too, so that stats[i] belongs to entry i in the second pass.
        stats.push_back(st);
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        // The first pass has returned already if any name was null.
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (IsFolderEntry(name)) {
            continue;
        }
        // The sink throws the bytes away; reading to the end is what makes libzip compare the CRC.
        if (!InflateEntry(
                archive, static_cast<zip_uint64_t>(i), stats[static_cast<size_t>(i)],
                [](const std::uint8_t*, size_t) {}, error)) {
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
    // This checks the archive's structure only. Entries are not inflated here, so a damaged one
    // shows up when it is loaded.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        SetError(error,
                 fmt::format("cannot open bundle {}: {}", path.string(), ZipOpenError(code)));
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared. Once archive_ is set, the
    // bundle's destructor closes the handle.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->path_ = path;
    // A path of "data/main.zip" with no name given yields "main".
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
    // The 0 tells libzip not to free the buffer. It reads the caller's bytes in place, so they
    // must stay valid until zip_discard below.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (source == nullptr) {
        SetError(error, zip_error_strerror(&err));
        zip_error_fini(&err);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (archive == nullptr) {
        SetError(error, fmt::format("not a zip archive: {}", zip_error_strerror(&err)));
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and zip_discard releases it.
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
    // A string_view need not end in a null character, which libzip's C string argument requires.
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
    // A missing asset returns nothing without a log line; a read that fails is logged as an error
    // below.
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
        // The archive was opened only for reading, so it is discarded, not closed with a write.
        // Clearing the pointer makes a second call, such as the destructor's, do nothing.
        zip_discard(static_cast<zip_t*>(archive_));
        archive_ = nullptr;
    }
}

}  // namespace engine
