#include "engine/io/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <cstring>
#include <limits>
#include <memory>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

// An SDL_RWops that writes into a byte vector.
struct MemorySink {
    Bytes* out = nullptr;
    size_t pos = 0;
};
MemorySink& SinkOf(SDL_RWops* rw) {
    return *static_cast<MemorySink*>(rw->hidden.unknown.data1);
}
Sint64 SinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(SinkOf(rw).out->size());
}
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemorySink& sink = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.pos)
                                          : SinkSize(rw);
    Sint64 next = base + offset;
    if (next < 0) {
        return -1;
    }
    if (static_cast<size_t>(next) > sink.out->size()) {
        sink.out->resize(static_cast<size_t>(next));
    }
    sink.pos = static_cast<size_t>(next);
    return next;
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemorySink& sink = SinkOf(rw);
    size_t n = size * count;
    if (sink.pos + n > sink.out->size()) {
        sink.out->resize(sink.pos + n);
    }
    std::memcpy(sink.out->data() + sink.pos, data, n);
    sink.pos += n;
    return count;
}
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

void EnsurePngLoader() {
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

// The kind and size a picture's header claims; `type` null when it is neither
// PNG nor JPEG (or too short to tell).
struct PictureHeader {
    const char* type = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string problem;
};

std::uint32_t Be32(ByteView b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

std::uint32_t Be16(ByteView b, size_t at) {
    return (std::uint32_t{b[at]} << 8) | std::uint32_t{b[at + 1]};
}

PictureHeader ReadHeader(ByteView b) {
    PictureHeader h;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
        // The first chunk is IHDR: width and height right after its type.
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
            h.problem = "PNG without its header chunk";
            return h;
        }
        h.type = "PNG";
        h.width = Be32(b, 16);
        h.height = Be32(b, 20);
        return h;
    }
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        // Walk the segments to the first start of frame, which holds the size.
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (b[at] != 0xFF) {
                break;
            }
            const std::uint8_t marker = b[at + 1];
            if (marker == 0xFF) {
                ++at;  // fill byte
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;  // markers without a length
                continue;
            }
            const std::uint32_t length = Be16(b, at + 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (length < 7 || at + 9 > b.size()) {
                    break;
                }
                h.type = "JPG";
                h.height = Be16(b, at + 5);
                h.width = Be16(b, at + 7);
                return h;
            }
            if (marker == 0xD9 || marker == 0xDA || length < 2) {
                break;  // the picture data or its end came before any frame
            }
            at += 2 + length;
        }
        h.problem = "JPEG without a frame header";
        return h;
    }
    return h;
}

}  // namespace

std::optional<RgbaImage> Png::Decode(ByteView bytes, std::string* error) {
    EnsurePngLoader();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        SetError(error, "no image data");
        return std::nullopt;
    }
    // Refuse absurd sizes before the decoder allocates them.
    const PictureHeader header = ReadHeader(bytes);
    if (header.type == nullptr) {
        SetError(error, header.problem.empty() ? "not a PNG or JPEG picture" : header.problem);
        return std::nullopt;
    }
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide ||
        header.height > kMaxSide ||
        std::uint64_t{header.width} * std::uint64_t{header.height} > kMaxPixels) {
        SetError(error, fmt::format("image too large: {}x{}", header.width, header.height));
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, header.type));
    if (!loaded) {
        SetError(error, fmt::format("cannot decode image: {}", IMG_GetError()));
        return std::nullopt;
    }
    if (static_cast<std::uint32_t>(loaded->w) != header.width ||
        static_cast<std::uint32_t>(loaded->h) != header.height) {
        SetError(error, fmt::format("image is {}x{}, its header said {}x{}", loaded->w, loaded->h,
                                    header.width, header.height));
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        SetError(error, fmt::format("cannot convert image: {}", SDL_GetError()));
        return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    image.pixels.resize(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixels.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

std::optional<Bytes> Png::Encode(const RgbaImage& image, std::string* error) {
    EnsurePngLoader();
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        SetError(error, fmt::format("bad image: {}x{} with {} bytes", image.width, image.height,
                                    image.pixels.size()));
        return std::nullopt;
    }
    // SDL only reads from the surface here; the cast does not lead to a write.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        SetError(error, fmt::format("cannot wrap pixels: {}", SDL_GetError()));
        return std::nullopt;
    }
    Bytes out;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    MemorySink sink{&out, 0};
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) {
        SetError(error, fmt::format("cannot encode PNG: {}", IMG_GetError()));
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
