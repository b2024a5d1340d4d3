/*
 * Chooses a concrete backend by name and supplies defaults for backends that do not override them.
 * SaveScreenshot is shared: it goes through the virtual ReadPixels, so a backend that delivers
 * RGBA8 rows there can write PNG files without code of its own. Failures come back as false or
 * null, with the reason in the optional error string.
 */
#include "engine/render/RenderBackend.h"

#include "engine/io/Png.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlRenderBackend.h"

#include <fstream>

namespace engine {

bool RenderBackend::NeedsDrawing(const RenderFrame& /*frame*/) {
    return true;
}

bool RenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba,
                               std::string* error) {
    // Reset even on failure, so the caller is not left with the size or pixels of an earlier read.
    width = height = 0;
    rgba.clear();
    if (error != nullptr) {
        *error = std::string("the ") + std::string(name()) + " backend draws no pixels";
    }
    return false;
}

bool RenderBackend::SaveScreenshot(const std::string& path, std::string* error) {
    RgbaImage image;
    if (!ReadPixels(image.width, image.height, image.pixels, error)) {
        return false;
    }
    auto png = Png::Encode(image, error);
    if (!png) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()),
              static_cast<std::streamsize>(png->size()));
    out.close();
    // Tested after close, which flushes the buffer: a full disk may show only then, not at the
    // write.
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + path;
        }
        return false;
    }
    return true;
}

std::unique_ptr<RenderBackend> RenderBackend::Create(std::string_view name, int width, int height,
                                                     const std::string& title, std::string* error) {
    if (name == "null") {
        return std::make_unique<NullRenderBackend>();
    }
    if (name == "software") {
        return SdlRenderBackend::CreateSoftware(width, height, error);
    }
    if (name == "window") {
        return SdlRenderBackend::CreateWindow(title, width, height, error);
    }
    if (error != nullptr) {
        *error = "unknown video backend \"" + std::string(name) + "\" (null, window, software)";
    }
    return nullptr;
}

}  // namespace engine
