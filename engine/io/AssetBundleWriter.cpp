/*
 * Collects named assets and packs them into a zip: Build lets libzip write into a memory buffer
 * and reads the result back, and Write passes those bytes to AtomicFile. Build leaves the
 * collected assets unchanged, so it can be called again after more are added. Ownership of each
 * libzip source passes to the archive on success, and the error paths free what was not handed
 * over.
 */
#include "engine/io/AssetBundleWriter.h"

#include "engine/io/AtomicFile.h"

#include <fmt/format.h>
#include <zip.h>

namespace engine {

void AssetBundleWriter::Add(std::string name, ByteView bytes) {
    // Copied, since the bytes are not read until Build and the caller's view may be gone by then.
    assets_.emplace_back(std::move(name), Bytes(bytes.begin(), bytes.end()));
}

std::optional<Bytes> AssetBundleWriter::Build(std::string* error) const {
    auto fail = [&](std::string message) -> std::optional<Bytes> {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (sink == nullptr) {
        std::string message = zip_error_strerror(&err);
        zip_error_fini(&err);
        return fail(message);
    }
    // Keep the sink alive past zip_close so its bytes can be read back.
    zip_source_keep(sink);
    zip_t* archive = zip_open_from_source(sink, ZIP_TRUNCATE, &err);
    if (archive == nullptr) {
        std::string message = zip_error_strerror(&err);
        zip_error_fini(&err);
        // Two references exist, one from creation and one from zip_source_keep; the failed open
        // took neither, so both are released.
        zip_source_free(sink);
        zip_source_free(sink);
        return fail(message);
    }
    zip_error_fini(&err);
    for (const auto& [name, bytes] : assets_) {
        // The buffer stays valid until zip_close, which reads it.
        zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // On success the archive owns `src`, so it is freed only on failure. With the overwrite
        // flag, a name added twice keeps the later bytes.
        if (src == nullptr ||
            zip_file_add(archive, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            std::string message =
                fmt::format("cannot add {}: {}", name, zip_error_strerror(zip_get_error(archive)));
            zip_source_free(src);
            zip_discard(archive);
            zip_source_free(sink);
            return fail(message);
        }
    }
    // The archive is really written here. When that fails the handle is still alive and has to be
    // discarded.
    if (zip_close(archive) != 0) {
        std::string message = zip_error_strerror(zip_get_error(archive));
        zip_discard(archive);
        zip_source_free(sink);
        return fail(message);
    }
    Bytes out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(sink, &st) == 0 && zip_source_open(sink) == 0) {
        out.resize(static_cast<size_t>(st.size));
        zip_int64_t got = out.empty() ? 0 : zip_source_read(sink, out.data(), out.size());
        zip_source_close(sink);
        // A short read counts as a failure, so a truncated archive is never returned.
        if (got < 0 || static_cast<size_t>(got) != out.size()) {
            zip_source_free(sink);
            return fail("cannot read the built archive");
        }
    } else {
        zip_source_free(sink);
        return fail("cannot read the built archive");
    }
    zip_source_free(sink);
    return out;
}

IoResult AssetBundleWriter::Write(const std::filesystem::path& path) const {
    std::string error;
    auto bytes = Build(&error);
    if (!bytes) {
        return IoResult::Fail(fmt::format("building {}: {}", path.string(), error));
    }
    return AtomicFile::Write(path, *bytes);
}

}  // namespace engine
